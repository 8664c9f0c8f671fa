#include "dos_names.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "../codepage/code_page_437.h"
#include "dos_errors.h"

namespace {

bool IsNameChar(uint8_t c) {
  if (c >= 0x80) return true;
  if (c <= 0x20 || c == 0x7F) return false;
  switch (c) {
    case '"':
    case '*':
    case '+':
    case ',':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '?':
    case '[':
    case '\\':
    case ']':
    case '|':
      return false;
    default:
      return true;
  }
}

// Whether the name, in any case, begins with the capitals of prefix.
bool BeginsAs(std::string_view name, std::string_view prefix) {
  if (name.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (UpperCodePage(static_cast<uint8_t>(name[i])) != static_cast<uint8_t>(prefix[i])) return false;
  return true;
}

// Whether the base, in any case, names a device.
bool IsDeviceName(std::string_view base) {
  static constexpr std::string_view Devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  if (base.size() == 4) return (BeginsAs(base, "COM") || BeginsAs(base, "LPT")) && base[3] >= '1' && base[3] <= '9';
  for (std::string_view device : Devices)
    if (base.size() == device.size() && BeginsAs(base, device)) return true;
  return false;
}

// A character of a name that DOS takes and the built-in font draws: not "~",
// the house or the letters past 7Fh, which it leaves empty.
bool IsShownNameChar(uint8_t c) { return IsNameChar(c) && c < '~'; }

// The characters of part that an alias keeps: spaces and dots dropped, and
// "_" in place of one that is no shown name character, so that the list
// shows every character of an alias.
std::string AliasPart(std::string_view part) {
  std::string kept;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    uint8_t upper = UpperCodePage(static_cast<uint8_t>(c));
    kept += IsShownNameChar(upper) ? static_cast<char>(upper) : '_';
  }
  return kept;
}

// FNV-1a: a hash that is the same on every machine and in every run.
uint64_t HashOf(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return hash;
}

// The 11 characters of a name or pattern as DOS compares them: base and
// extension filled with spaces, a "*" turned into "?" to the end of its part.
// Made in place: a whole directory's names are matched this way.
using Expanded = std::array<char, 11>;

Expanded ExpandedName(std::string_view name) {
  size_t dot = name == "." || name == ".." ? std::string_view::npos : name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  // A pattern without a dot that ends in "*" means any extension too.
  if (dot == std::string_view::npos && !base.empty() && base.back() == '*') extension = "*";
  Expanded expanded;
  auto expand = [&expanded](std::string_view part, size_t start, size_t width) {
    size_t length = 0;
    for (char c : part) {
      if (length == width || c == '*') break;
      expanded[start + length++] = static_cast<char>(UpperCodePage(static_cast<uint8_t>(c)));
    }
    char filler = part.find('*') != std::string_view::npos ? '?' : ' ';
    std::fill(expanded.begin() + static_cast<std::ptrdiff_t>(start + length),
              expanded.begin() + static_cast<std::ptrdiff_t>(start + width), filler);
  };
  expand(base, 0, 8);
  expand(extension, 8, 3);
  return expanded;
}

}  // namespace

std::string CodePageFromHost(std::string_view hostName) {
  // ASCII is the same in both, and most names are ASCII.
  if (std::all_of(hostName.begin(), hostName.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return std::string(hostName);
  std::string name;
  name.reserve(hostName.size());
  for (char32_t character : CharactersOfUtf8(hostName)) {  // a broken sequence is U+FFFD, which 437 lacks
    int code = CodePageOfUnicode(character);
    name += static_cast<char>(code < 0 ? 0 : code);
  }
  return name;
}

std::string HostFromCodePage(std::string_view dosName) {
  std::string hostName;
  for (char c : dosName) AppendUtf8(hostName, UnicodeOfCodePage(static_cast<uint8_t>(c)));
  return hostName;
}

uint8_t UpperCodePage(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  // The small letters of code page 437 that have a capital in it.
  switch (c) {
    case 0x81:
      return 0x9A;  // u umlaut
    case 0x82:
      return 0x90;  // e acute
    case 0x84:
      return 0x8E;  // a umlaut
    case 0x86:
      return 0x8F;  // a ring
    case 0x87:
      return 0x80;  // c cedilla
    case 0x91:
      return 0x92;  // ae
    case 0x94:
      return 0x99;  // o umlaut
    case 0xA4:
      return 0xA5;  // n tilde
    default:
      return c;
  }
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(UpperCodePage(static_cast<uint8_t>(c)));
  return upper;
}

uint16_t CheckDosName(std::string_view name) {
  // Every name of a directory comes this way: nothing is copied, no set of characters searched.
  if (std::any_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }) || name == "." ||
      name == "..")
    return PathNotFound;
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (IsDeviceName(base)) return AccessDenied;
  if (base.empty() || base.size() > 8 || extension.size() > 3) return PathNotFound;
  if (dot != std::string_view::npos && extension.empty()) return PathNotFound;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!IsNameChar(static_cast<uint8_t>(c))) return PathNotFound;
  return 0;
}

namespace {

// The name in capitals, when it is one DOS accepts as it is; else empty.
std::string PlainDosNameOfPage(const std::string& codePageName) {
  std::string upper = UpperName(codePageName);
  return CheckDosName(upper) == 0 ? upper : std::string();
}

// The same for a name the list shows: one with a character the list would
// leave blank (\x9AMLAUT.GLY shown as " MLAUT.GLY") is shown by its alias.
std::string ShownDosNameOfPage(const std::string& codePageName) {
  std::string upper = PlainDosNameOfPage(codePageName);
  bool shown = std::all_of(upper.begin(), upper.end(),
                           [](char c) { return c == '.' || IsShownNameChar(static_cast<uint8_t>(c)); });
  return shown ? upper : std::string();
}

// The alias of a host name, from the host name (for the hash) and its code
// page 437 form (for the characters kept).
std::string AliasFromCodePage(std::string_view hostName, std::string_view name) {
  name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
  size_t dot = name.rfind('.');
  std::string alias = AliasPart(name.substr(0, dot)).substr(0, AliasBaseLength) + AliasMark;
  constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  uint64_t hash = HashOf(hostName);
  std::string tail(AliasHashLength, '0');
  for (size_t i = AliasHashLength; i-- > 0; hash /= 36) tail[i] = Digits[hash % 36];
  alias += tail;
  std::string extension = dot == std::string_view::npos ? "" : AliasPart(name.substr(dot + 1)).substr(0, 3);
  if (!extension.empty()) alias += "." + extension;
  return alias;
}

}  // namespace

std::string AliasOf(std::string_view hostName) { return AliasFromCodePage(hostName, CodePageFromHost(hostName)); }

std::string PlainDosName(std::string_view hostName) {
  // No character takes less than a byte: a name of more than 12 bytes of
  // ASCII cannot fit, and most long names are such.
  if (hostName.size() > 12 &&
      std::all_of(hostName.begin(), hostName.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))
    return {};
  return ShownDosNameOfPage(CodePageFromHost(hostName));
}

bool NamesHostFile(std::string_view hostName, std::string_view upperDosName) {
  std::string page = CodePageFromHost(hostName);
  if (PlainDosNameOfPage(page) == upperDosName) return true;
  return upperDosName.find(AliasMark) != std::string_view::npos && AliasFromCodePage(hostName, page) == upperDosName;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames) {
  std::vector<std::string> pages(hostNames.size()), plain(hostNames.size());
  for (size_t i = 0; i < hostNames.size(); ++i) {
    pages[i] = CodePageFromHost(hostNames[i]);
    plain[i] = ShownDosNameOfPage(pages[i]);
  }
  std::vector<std::string_view> sorted(plain.begin(), plain.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> dosNames(hostNames.size());
  for (size_t i = 0; i < hostNames.size(); ++i) {
    auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), std::string_view(plain[i]));
    dosNames[i] = plain[i].empty() || last - first > 1 ? AliasFromCodePage(hostNames[i], pages[i]) : plain[i];
  }
  return dosNames;
}

std::string ExpandPattern(std::string_view pattern) {
  Expanded expanded = ExpandedName(pattern);
  return {expanded.begin(), expanded.end()};
}

bool MatchesExpanded(std::string_view expandedPattern, std::string_view dosName) {
  if (expandedPattern.find_first_not_of('?') == std::string_view::npos) return true;
  Expanded name = ExpandedName(dosName);
  for (size_t i = 0; i < std::min(expandedPattern.size(), name.size()); ++i)
    if (expandedPattern[i] != '?' && expandedPattern[i] != name[i]) return false;
  return true;
}

bool MatchesPattern(std::string_view pattern, std::string_view dosName) {
  return MatchesExpanded(ExpandPattern(pattern), dosName);
}
