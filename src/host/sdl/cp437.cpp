#include "cp437.h"

#include "codepage/code_page_437.h"

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    char32_t character = 0;
    size_t length = DecodeUtf8(utf8, at, character);
    at += length == 0 ? 1 : length;  // a broken sequence is dropped, and reading goes on after its first byte
    // Control codes would read as keys (Enter, Backspace); the house sign
    // shares its code with DEL, but only DEL itself is a control character.
    int code = length == 0 || character == 0x7F ? -1 : CodePageOfUnicode(character);
    if (code >= 0x20) out.push_back(static_cast<char>(code));
  }
  return out;
}
