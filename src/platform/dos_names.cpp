#include "dos_names.h"

#include <algorithm>
#include <set>

namespace {

// Unicode of the code page 437 characters 80h to FFh.
constexpr char16_t UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

uint8_t CodePageOf(char32_t code) {
  if (code < 0x80) return static_cast<uint8_t>(code);
  for (int i = 0; i < 128; ++i)
    if (UpperHalf[i] == code) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

// One character of UTF-8 at text[at]; its length, or 0 when the bytes are
// not valid UTF-8 (overlong, surrogate, cut short).
size_t DecodeUtf8(std::string_view text, size_t at, char32_t& code) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  return length;
}

bool IsNameChar(uint8_t c) {
  if (c >= 0x80) return true;
  if (c <= 0x20 || c == 0x7F) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) == std::string_view::npos;
}

bool IsDeviceName(std::string_view base) {
  static const char* const Devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
  for (const char* device : Devices)
    if (base == device) return true;
  return base.size() == 4 && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT") && base[3] >= '1' &&
         base[3] <= '9';
}

// The characters of part that an alias keeps: spaces and dots dropped,
// characters DOS refuses replaced.
std::string AliasPart(std::string_view part) {
  std::string kept;
  for (char c : part) {
    if (c == ' ' || c == '.') continue;
    kept += IsNameChar(static_cast<uint8_t>(c)) ? static_cast<char>(UpperCodePage(static_cast<uint8_t>(c))) : '_';
  }
  return kept;
}

std::string MakeAlias(std::string_view name, std::set<std::string>& taken) {
  name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
  size_t dot = name.rfind('.');
  std::string base = AliasPart(name.substr(0, dot));
  std::string extension = dot == std::string_view::npos ? "" : AliasPart(name.substr(dot + 1)).substr(0, 3);
  if (base.empty()) base = "_";
  for (int number = 1;; ++number) {
    std::string tail = "~" + std::to_string(number);
    std::string alias = base.substr(0, 8 - tail.size()) + tail;
    if (!extension.empty()) alias += "." + extension;
    if (taken.insert(alias).second) return alias;
  }
}

// The 11 characters of a name or pattern as DOS compares them: base and
// extension filled with spaces, a "*" turned into "?" to the end of its part.
std::string ExpandedName(std::string_view name) {
  size_t dot = name == "." || name == ".." ? std::string_view::npos : name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  // A pattern without a dot that ends in "*" means any extension too.
  if (dot == std::string_view::npos && !base.empty() && base.back() == '*') extension = "*";
  std::string expanded;
  auto expand = [&expanded](std::string_view part, size_t width) {
    size_t start = expanded.size();
    for (char c : part) {
      if (expanded.size() - start == width) break;
      if (c == '*') break;
      expanded += static_cast<char>(UpperCodePage(static_cast<uint8_t>(c)));
    }
    char filler = part.find('*') != std::string_view::npos ? '?' : ' ';
    expanded.resize(start + width, filler);
  };
  expand(base, 8);
  expand(extension, 3);
  return expanded;
}

}  // namespace

std::string CodePageFromHost(std::string_view hostName) {
  std::string name;
  for (size_t at = 0; at < hostName.size();) {
    char32_t code = 0;
    size_t length = DecodeUtf8(hostName, at, code);
    name += static_cast<char>(length == 0 ? 0 : CodePageOf(code));
    at += length == 0 ? 1 : length;
  }
  return name;
}

std::string HostFromCodePage(std::string_view dosName) {
  std::string host;
  for (char c : dosName) {
    uint8_t byte = static_cast<uint8_t>(c);
    char32_t code = byte < 0x80 ? byte : UpperHalf[byte - 0x80];
    if (code < 0x80) {
      host += static_cast<char>(code);
    } else if (code < 0x800) {
      host += static_cast<char>(0xC0 | (code >> 6));
      host += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      host += static_cast<char>(0xE0 | (code >> 12));
      host += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      host += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return host;
}

uint8_t UpperCodePage(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  // The small letters of code page 437 that have a capital in it.
  switch (c) {
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0x84: return 0x8E;  // a umlaut
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    case 0x91: return 0x92;  // ae
    case 0x94: return 0x99;  // o umlaut
    case 0xA4: return 0xA5;  // n tilde
    default: return c;
  }
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(UpperCodePage(static_cast<uint8_t>(c)));
  return upper;
}

uint16_t CheckDosName(std::string_view name) {
  if (name.find_first_of("/\\:") != std::string_view::npos || name == "." || name == "..") return 3;
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (IsDeviceName(UpperName(base))) return 5;
  if (base.empty() || base.size() > 8 || extension.size() > 3) return 3;
  if (dot != std::string_view::npos && extension.empty()) return 3;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!IsNameChar(static_cast<uint8_t>(c))) return 3;
  return 0;
}

std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames) {
  std::vector<std::string> dosNames(hostNames.size());
  std::vector<std::string> pageNames;
  std::set<std::string> taken;
  for (size_t i = 0; i < hostNames.size(); ++i) {
    pageNames.push_back(CodePageFromHost(hostNames[i]));
    std::string upper = UpperName(pageNames[i]);
    if (CheckDosName(upper) == 0 && taken.insert(upper).second) dosNames[i] = upper;
  }
  for (size_t i = 0; i < hostNames.size(); ++i)
    if (dosNames[i].empty()) dosNames[i] = MakeAlias(pageNames[i], taken);
  return dosNames;
}

bool MatchesPattern(std::string_view pattern, std::string_view dosName) {
  std::string wanted = ExpandedName(pattern);
  std::string name = ExpandedName(dosName);
  for (size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] != '?' && wanted[i] != name[i]) return false;
  return true;
}
