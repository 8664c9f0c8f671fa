#include "codepage/typed_text.h"

#include <gtest/gtest.h>

TEST(TypedText, TypedTextReachesTheProgramInCodePage437) {
  struct Case {
    const char* Utf8;
    const char* Cp437;
  };
  const Case cases[] = {
      {"Font 1.GLY", "Font 1.GLY"},
      {"\xC3\xA9t\xC3\xA9", "\x82t\x82"},                  // été
      {"\xC2\xBD \xCE\xB1\xE2\x96\x88", "\xAB \xE0\xDB"},  // ½ α█
      {"\xC2\xA0", "\xFF"},                                // no-break space
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", "x"},              // € and an emoji have no code
      {"\xE2\x99\xAA\xE2\x86\x90\x7F", ""},                // ♪ ← DEL would read as keys
      {"\xE2\x8C\x82", "\x7F"},                            // the house sign, code 127
      {"a\xC3(b\xE2\x82", "a(b"},                          // broken sequences
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437(c.Utf8), c.Cp437) << "typed: " << c.Utf8;
}
