#include "compose.h"

#include <langinfo.h>
#include <locale.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "codepage/code_page_437.h"
#include "codepage/typed_text.h"

namespace host {
namespace {

constexpr int IncludeDepth = 8;

// A file's bytes, mapped rather than read: the locale's compose table is
// half a megabyte, read at every start before the window can open.
struct MappedFile {
  const char* Bytes = nullptr;
  size_t Size = 0;
  explicit MappedFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat about {};
    if (fstat(fd, &about) == 0 && about.st_size > 0) {
      void* map = mmap(nullptr, static_cast<size_t>(about.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        Bytes = static_cast<const char*>(map);
        Size = static_cast<size_t>(about.st_size);
      }
    }
    close(fd);
  }
  ~MappedFile() {
    if (Bytes != nullptr) munmap(const_cast<char*>(Bytes), Size);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  std::string_view Text() const { return {Bytes, Size}; }
};

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The string that starts at the quote text[at], its escapes resolved; false
// when it does not close.
bool ReadQuoted(std::string_view text, size_t at, std::string& out) {
  for (size_t i = at + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return true;
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    char next = text[++i];
    if (next == 'n') {
      out.push_back('\n');
    } else if (next == 'r') {
      out.push_back('\r');
    } else if (next == 't') {
      out.push_back('\t');
    } else if (next == 'x' || next == 'X' || (next >= '0' && next <= '7')) {
      bool hex = next == 'x' || next == 'X';
      size_t start = hex ? i + 1 : i;
      size_t end = start;
      while (end < text.size() && end - start < (hex ? 2u : 3u) &&
             std::strchr(hex ? "0123456789abcdefABCDEF" : "01234567", text[end]) != nullptr && text[end] != 0)
        ++end;
      out.push_back(
          static_cast<char>(std::strtol(std::string(text.substr(start, end - start)).c_str(), nullptr, hex ? 16 : 8)));
      i = end - 1;
    } else {
      out.push_back(next);
    }
  }
  return false;
}

// The result string of a sequence line: after the colon that ends the keys.
bool SequenceResult(std::string_view line, std::string& result) {
  size_t close = line.rfind('>');
  if (line.empty() || line[0] != '<' || close == std::string_view::npos) return false;
  size_t colon = line.find(':', close);
  if (colon == std::string_view::npos) return false;
  size_t quote = line.find('"', colon);
  size_t hash = line.find('#', colon);
  if (quote == std::string_view::npos || (hash != std::string_view::npos && hash < quote)) return false;
  return ReadQuoted(line, quote, result);
}

bool TypeableInCodePage(const std::string& utf8) {
  char32_t character = 0;
  size_t length = DecodeUtf8(utf8, 0, character);
  return length != 0 && length == utf8.size() && TypedCodeOf(character) >= 0;
}

std::string IncludedPath(std::string_view pattern, const std::string& localeFile, const std::string& systemDirectory,
                         const std::string& home) {
  std::string path;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      path.push_back(pattern[i]);
      continue;
    }
    char what = pattern[++i];
    if (what == 'L') path += localeFile;
    else if (what == 'S') path += systemDirectory;
    else if (what == 'H') path += home;
    else path.push_back(what);
  }
  return path;
}

void FilterInto(std::string& out, const std::string& path, const std::string& localeFile,
                const std::string& systemDirectory, const std::string& home, int depth) {
  if (depth > IncludeDepth) return;
  MappedFile file(path);
  std::string_view rest = file.Text();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = Trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.rfind("include", 0) == 0) {
      std::string pattern;
      size_t quote = line.find('"');
      if (quote != std::string_view::npos && ReadQuoted(line, quote, pattern))
        FilterInto(out, IncludedPath(pattern, localeFile, systemDirectory, home), localeFile, systemDirectory, home,
                   depth + 1);
      continue;
    }
    std::string result;
    if (SequenceResult(line, result) && TypeableInCodePage(result)) {
      out.append(line);
      out.push_back('\n');
    }
  }
}

// The second column of the first line of a table whose first column is name
// (compose.dir and locale.alias put a name and its file or alias so).
std::string LookUp(const std::string& table, const std::string& name, bool nameFirst) {
  MappedFile file(table);
  std::string_view rest = file.Text();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    std::string_view fields[2];
    for (std::string_view& field : fields) {
      size_t from = line.find_first_not_of(" \t\r\f\v");
      line = from == std::string_view::npos ? std::string_view{} : line.substr(from);
      size_t to = line.find_first_of(" \t\r\f\v");
      field = line.substr(0, to);
      line = to == std::string_view::npos ? std::string_view{} : line.substr(to);
    }
    if (fields[1].empty() || fields[0][0] == '#') continue;
    for (std::string_view& field : fields)
      if (field.back() == ':') field.remove_suffix(1);
    if ((nameFirst ? fields[0] : fields[1]) == name) return std::string(nameFirst ? fields[1] : fields[0]);
  }
  return {};
}

std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != 0) return value;
  }
  return "C";
}

bool LocaleIsUtf8(const std::string& name) {
  locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return false;
  bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

}  // namespace

std::string CodePageComposeTable(const std::string& path, const std::string& localeFile,
                                 const std::string& systemDirectory, const std::string& home) {
  std::string out;
  FilterInto(out, path, localeFile, systemDirectory, home, 0);
  return out;
}

std::string LocaleComposeFile(const std::string& systemDirectory, const std::string& locale) {
  std::string directory = systemDirectory + "/compose.dir";
  std::string file = LookUp(directory, locale, false);
  if (file.empty()) {
    std::string alias = LookUp(systemDirectory + "/locale.alias", locale, true);
    if (!alias.empty()) file = LookUp(directory, alias, false);
  }
  return file.empty() ? std::string{} : systemDirectory + "/" + file;
}

void UseCodePageComposeTable() {
  const char* own = std::getenv("XCOMPOSEFILE");
  if (own != nullptr && *own != 0) return;
  const char* homeVariable = std::getenv("HOME");
  std::string home = homeVariable != nullptr ? homeVariable : "";
  if (!home.empty() && access((home + "/.XCompose").c_str(), F_OK) == 0) return;
  std::string locale = LocaleName();
  if (!LocaleIsUtf8(locale)) return;
  const char* localeDirectory = std::getenv("XLOCALEDIR");
  std::string system = localeDirectory != nullptr && *localeDirectory != 0 ? localeDirectory : "/usr/share/X11/locale";
  std::string file = LocaleComposeFile(system, locale);
  if (file.empty()) return;
  std::string table = CodePageComposeTable(file, file, system, home);
  if (table.empty()) return;
  int fd = memfd_create("glyfo-compose", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, table.data(), table.size()) != static_cast<ssize_t>(table.size())) {
    close(fd);
    return;
  }
  setenv("XCOMPOSEFILE", ("/proc/self/fd/" + std::to_string(fd)).c_str(), 1);
}

}  // namespace host
