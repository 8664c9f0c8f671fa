#include "desktop_text.h"

#include <cstdint>

#include "codepage/code_page_437.h"

namespace host {

namespace {

bool IsLayout(uint8_t code) { return code == '\n' || code == '\r' || code == '\t'; }

}  // namespace

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char character : text) {
    auto code = static_cast<uint8_t>(character);
    AppendUtf8(out, IsLayout(code) || code < 0x80 ? code : UnicodeOfCodePage(code));
  }
  return out;
}

std::string Utf8ToText(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8)) {
    int code = character < 0x80 ? static_cast<int>(character) : CodePageOfUnicode(character);
    if (code == 0) break;  // the program's text ends at a 0
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

}  // namespace host
