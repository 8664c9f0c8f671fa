/*
 * Starts a headless PC and checks both the pixels it shows and what it leaves in the global font
 * variables. Expected ink comes straight from the built-in font's image, one 8 x 8 cell at a time.
 * The font variables outlive a PC object, so a second start in the same process has to restore
 * them itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "font/active_font.h"
#include "font_test_support.h"
#include "host/headless/headless_pc.h"

namespace {

// The built-in glyph of character drawn at (x, y) with ink 64; opaque cells
// show their background too.
void ExpectBuiltInCell(host::HeadlessPc& pc, char character, int x, int y, std::optional<uint8_t> bg) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      // The comparison with 32 comes first so that a space, which would be glyph -1, never indexes
      // the font image.
      bool ink = character > 32 && BuiltInInk(character - 33, r, c);
      std::optional<uint8_t> shown = ink ? 64 : bg;
      if (shown) {
        EXPECT_EQ(pc.Pixel(x + c, y + r), *shown) << character << " at " << x + c << ", " << y + r;
      }
    }
}

}  // namespace

TEST(FontStartUp, DrawsTheSliderLabelsAndTheDescriptionInTheBuiltInFont) {
  host::HeadlessPc pc;
  pc.Start();
  ExpectBuiltInCell(pc, 'R', 105, 159, std::nullopt);
  ExpectBuiltInCell(pc, 'G', 105, 172, std::nullopt);
  ExpectBuiltInCell(pc, 'B', 105, 185, std::nullopt);
  constexpr std::string_view description = "Created by Glyfo V5.0";
  for (size_t i = 0; i < description.size(); ++i)
    ExpectBuiltInCell(pc, description[i], 128 + static_cast<int>(i) * 8, 19, 16);
  EXPECT_EQ(ActiveFont.Description.View(), description);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
}

// One process, two runs: the second starts from the font variables' start values.
TEST(FontStartUp, EveryRunStartsWithTheDefaultDescription) {
  {
    host::HeadlessPc first;
    first.Start();
  }
  // The first PC is gone by now, so only the second start can undo these two changes.
  StoreText(DefaultDescription, "Left by an earlier run");
  WorkGlyphs.fill(3);
  host::HeadlessPc second;
  second.Start();
  EXPECT_EQ(ActiveFont.Description.View(), "Created by Glyfo V5.0");
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
  ExpectBuiltInCell(second, 'C', 128, 19, 16);
}
