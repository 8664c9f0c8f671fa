#include <gtest/gtest.h>

#include <string>

#include "codepage/code_page_437.h"

namespace {

TEST(CodePage437, EveryCodeHasOneCharacterAndComesBackFromIt) {
  for (int code = 1; code < 256; ++code) {
    char32_t character = UnicodeOfCodePage(static_cast<uint8_t>(code));
    EXPECT_EQ(CodePageOfUnicode(character), code) << std::hex << code;
    std::string utf8;
    AppendUtf8(utf8, character);
    char32_t decoded = 0;
    EXPECT_EQ(DecodeUtf8(utf8, 0, decoded), utf8.size()) << std::hex << code;
    EXPECT_EQ(decoded, character) << std::hex << code;
  }
  const std::pair<int, char32_t> known[] = {{0x00, 0x0000}, {0x01, 0x263A}, {0x41, 'A'},    {0x7F, 0x2302},
                                            {0x80, 0x00C7}, {0x9E, 0x20A7}, {0xB0, 0x2591}, {0xE1, 0x00DF},
                                            {0xFE, 0x25A0}, {0xFF, 0x00A0}};
  for (auto [code, character] : known) EXPECT_EQ(UnicodeOfCodePage(static_cast<uint8_t>(code)), character) << code;
}

TEST(CodePage437, ControlsStandForThemselvesAndCharactersItLacksHaveNoCode) {
  EXPECT_EQ(CodePageOfUnicode(U'\r'), 13);
  EXPECT_EQ(CodePageOfUnicode(0x7F), 0x7F);
  for (char32_t lacking : {char32_t{0x20AC}, char32_t{0x1F600}, char32_t{0x00C0}, char32_t{0x0100}, char32_t{0xFFFD}})
    EXPECT_EQ(CodePageOfUnicode(lacking), -1) << std::hex << uint32_t{lacking};
}

TEST(CodePage437, Utf8DecodingRefusesWhatIsNoUtf8) {
  struct Case {
    std::string Bytes;
    size_t Length;
    char32_t Character;
  };
  const Case cases[] = {
      {"A", 1, 'A'},
      {"\xC3\xA9", 2, 0xE9},
      {"\xE2\x96\x88", 3, 0x2588},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xC3", 0, 0},              // cut short
      {"\xC3(", 0, 0},             // no continuation
      {"\x80", 0, 0},              // a stray continuation
      {"\xC0\xAF", 0, 0},          // overlong
      {"\xE0\x80\xAF", 0, 0},      // overlong
      {"\xED\xA0\x80", 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xFF", 0, 0},
  };
  for (const Case& c : cases) {
    char32_t character = 0;
    EXPECT_EQ(DecodeUtf8(c.Bytes, 0, character), c.Length) << ::testing::PrintToString(c.Bytes);
    if (c.Length != 0) {
      EXPECT_EQ(character, c.Character) << ::testing::PrintToString(c.Bytes);
    }
  }
}

// A broken byte becomes the stand-in and reading resumes at the next byte,
// so a good character right after a broken one is kept.
TEST(CodePage437, Utf8TextKeepsWhatFollowsABrokenByte) {
  EXPECT_EQ(CharactersOfUtf8("a\xC3\xA9z"), U"a\u00E9z");
  EXPECT_EQ(CharactersOfUtf8("\xC3(\xE2\x96\x88"), U"\uFFFD(\u2588");
  EXPECT_EQ(CharactersOfUtf8("\xE2\x96", U'?'), U"??");
  EXPECT_EQ(CharactersOfUtf8(""), U"");
}

}  // namespace
