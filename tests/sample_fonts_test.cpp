// The sample fonts in fonts/: each is what the generator makes of its
// drawing, and each is a whole font worth opening.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../tools/font_drawing.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

struct Sample {
  std::string Drawing;
  std::string Font;
  FontMode Mode;
  std::string Description;
};

const Sample Samples[] = {
    {"assets/fonts/light.txt", "fonts/LIGHT.GLY", Mono, "Glyfo Light (Mono)"},
    {"assets/fonts/ember.txt", "fonts/EMBER.GLY", Colour, "Glyfo Ember (Colour)"},
};

FontImage Committed(const Sample& sample) {
  std::string bytes = ReadHostFile(GLYFO_SOURCE_DIR "/" + sample.Font);
  FontImage font;
  EXPECT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font), FontImageCheck::Whole)
      << sample.Font;
  EXPECT_EQ(bytes.size(), static_cast<size_t>(FontImageSize(sample.Mode))) << sample.Font;
  return font;
}

TEST(SampleFonts, EachIsWhatTheGeneratorMakesOfItsDrawing) {
  for (const Sample& sample : Samples) {
    FontImage font;
    std::string error;
    ASSERT_TRUE(font_drawing::ParseFontDrawing(ReadHostFile(GLYFO_SOURCE_DIR "/" + sample.Drawing), font, error))
        << sample.Drawing << ": " << error;
    EXPECT_TRUE(ReadHostFile(GLYFO_SOURCE_DIR "/" + sample.Font) == font_drawing::FontFileBytes(font))
        << sample.Font << " is stale: run tools/make-assets";
  }
}

TEST(SampleFonts, EveryGlyphFrom33To132IsDrawnAndTheColourFontUsesItsPalette) {
  for (const Sample& sample : Samples) {
    FontImage font = Committed(sample);
    EXPECT_EQ(font.Mode, sample.Mode);
    EXPECT_EQ(std::string(font.Description.begin(), font.Description.begin() + sample.Description.size()),
              sample.Description);
    std::set<uint8_t> used;
    for (int g = 0; g <= LastGlyph; ++g) {
      bool inked = false;
      for (int i = 0; i < 64; ++i) {
        uint8_t pixel = font.Glyphs[static_cast<size_t>(g * 64 + i)];
        inked = inked || pixel != 0;
        used.insert(pixel);
      }
      EXPECT_TRUE(inked) << sample.Font << ": code " << g + 33 << " is empty";
    }
    if (sample.Mode != Colour) continue;
    EXPECT_GE(used.size(), 10u) << "colours drawn";
    std::set<std::array<uint8_t, 3>> entries;
    for (size_t i = 0; i < 16; ++i)
      entries.insert({font.Palette[3 * i], font.Palette[3 * i + 1], font.Palette[3 * i + 2]});
    EXPECT_EQ(entries.size(), 16u) << "palette entries that differ";
  }
}

}  // namespace
