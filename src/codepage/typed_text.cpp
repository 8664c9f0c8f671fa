#include "typed_text.h"

#include "code_page_437.h"

int TypedCodeOf(char32_t character) {
  // The house sign shares code 7Fh with DEL, but only DEL is a control.
  int code = character == 0x7F ? -1 : CodePageOfUnicode(character);
  return code >= 0x20 ? code : -1;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8))  // a broken sequence is U+FFFD, which 437 lacks
    if (int code = TypedCodeOf(character); code >= 0) out.push_back(static_cast<char>(code));
  return out;
}
