#include "cp437.h"

#include "codepage/code_page_437.h"

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8)) {  // a broken sequence is U+FFFD, which 437 lacks
    // Control codes would read as keys (Enter, Backspace); the house sign
    // shares its code with DEL, but only DEL itself is a control character.
    int code = character == 0x7F ? -1 : CodePageOfUnicode(character);
    if (code >= 0x20) out.push_back(static_cast<char>(code));
  }
  return out;
}
