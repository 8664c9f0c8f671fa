#include "cp437.h"

#include "codepage/code_page_437.h"

namespace host {

int TypedCodeOf(char32_t character) {
  int code = CodePageOfUnicode(character);
  return code >= 0x20 && code != 0x7F ? code : -1;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8))  // a broken sequence is U+FFFD, which 437 lacks
    if (int code = TypedCodeOf(character); code >= 0) out.push_back(static_cast<char>(code));
  return out;
}

}  // namespace host
