#include "cp437.h"

#include "codepage/code_page_437.h"

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  for (char32_t character : CharactersOfUtf8(utf8)) {  // a broken sequence is U+FFFD, which 437 lacks
    int code = CodePageOfUnicode(character);
    if (code >= 0x20 && code != 0x7F) out.push_back(static_cast<char>(code));
  }
  return out;
}
