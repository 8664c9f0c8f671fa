// The font codec's layout against the .GLY format's own numbers, spelled here
// once: every other test and tool takes the layout from the codec's names.
#include <gtest/gtest.h>

#include "expected_numbers.h"
#include "font_codec/font_codec.h"

namespace {

TEST(FontCodec, TheLayoutIsTheFormats) {
  ExpectNumbers({
      {"description offset", DescriptionOffset, 0},
      {"description size", DescriptionSize, 22},
      {"magic offset", MagicOffset, 22},
      {"magic size", MagicSize, 3},
      {"mode offset", ModeOffset, 25},
      {"glyph data offset", GlyphDataOffset, 26},
      {"Mono glyph data", MonoGlyphDataSize, 800},
      {"Colour record", ColourRecordSize, 16},
      {"Colour glyph data", ColourGlyphDataSize, 12800},
      {"palette offset", PaletteOffset, 12826},
      {"palette size", PaletteSize, 48},
      {"Mono image", MonoImageSize, 826},
      {"Colour image", ColourImageSize, 12874},
      {"image of mode 0", FontImageSize(Mono), 826},
      {"image of mode 1", FontImageSize(Colour), 12874},
      {"image of mode 2", FontImageSize(2), 826},
  });
  EXPECT_STREQ(FontMagic, "FNT");
}

}  // namespace
