// The TrueType and colour OpenType fonts, read by FreeType and fontTools.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H
#include FT_SFNT_NAMES_H

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "format_test_support.h"
#include "formats/colr.h"
#include "formats/png_file.h"

namespace {

// The glyph as FreeType drew it, placed in its cell of 8 x scale pixels a
// side: 0 for nothing drawn, else the pixel's value (1 for a monochrome bitmap,
// the palette index whose colour it has for a colour one, 99 for a colour
// that is none of the palette's).
std::vector<int> DrawnCell(FT_GlyphSlot slot, int scale, const FontImage& font) {
  int side = 8 * scale;
  std::vector<int> cell(static_cast<size_t>(side * side), 0);
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned i = 0; i < bitmap.rows; ++i)
    for (unsigned j = 0; j < bitmap.width; ++j) {
      int value = 0;
      const uint8_t* row = bitmap.buffer + static_cast<long>(i) * bitmap.pitch;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        value = (row[j / 8] >> (7 - j % 8)) & 1;
      } else {
        const uint8_t* bgra = row + 4 * j;
        if (bgra[3] == 0) continue;
        value = 99;
        for (int index = 0; index < 16; ++index) {
          PaletteColour c = FontColour(font, index);
          if (bgra[3] == 255 && bgra[0] == c.Blue && bgra[1] == c.Green && bgra[2] == c.Red) value = index;
        }
      }
      if (!value) continue;
      int y = 7 * scale - slot->bitmap_top + static_cast<int>(i), x = slot->bitmap_left + static_cast<int>(j);
      if (y < 0 || y >= side || x < 0 || x >= side) {
        ADD_FAILURE() << "ink outside the cell at " << x << ", " << y;
        continue;
      }
      cell[static_cast<size_t>(y * side + x)] = value;
    }
  return cell;
}

std::vector<int> ExpectedCell(const FontImage& font, int code, int scale, bool colour) {
  int side = 8 * scale;
  std::vector<int> cell(static_cast<size_t>(side * side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      uint8_t pixel = PixelAt(font, code, y / scale, x / scale);
      cell[static_cast<size_t>(y * side + x)] = colour ? pixel : pixel != 0;
    }
  return cell;
}

TEST(OutlineFonts, FreeTypeDrawsEveryGlyphAsItsPixelsAtOneTwoAndThreeTimesTheSize) {
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    for (bool colourFont : {false, true}) {
      if (colourFont && !IsColourImage(font.Mode)) continue;
      SCOPED_TRACE(colourFont ? "colr" : IsColourImage(font.Mode) ? "ttf of a Colour font" : "ttf");
      FreeTypeFace face(colourFont ? ExportColr(font) : ExportTtf(font));
      ASSERT_NE(face.Face, nullptr);
      EXPECT_TRUE(FT_IS_SCALABLE(face.Face));
      EXPECT_TRUE(FT_IS_FIXED_WIDTH(face.Face));
      for (FT_Int32 hinting : {FT_Int32{FT_LOAD_NO_HINTING}, FT_Int32{FT_LOAD_DEFAULT}})
        for (int scale : {1, 2, 3}) {
          ASSERT_EQ(FT_Set_Pixel_Sizes(face.Face, 0, static_cast<FT_UInt>(8 * scale)), 0);
          for (int code = 32; code <= LastCode; ++code) {
            FT_UInt glyph = FT_Get_Char_Index(face.Face, UnicodeOfCode(code));
            ASSERT_EQ(glyph, static_cast<FT_UInt>(code - 31)) << code;
            ASSERT_EQ(FT_Load_Glyph(face.Face, glyph, hinting | FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
            EXPECT_EQ(face.Face->glyph->advance.x, 8 * scale * 64);
            std::vector<int> expected = code == 32 ? std::vector<int>(64 * scale * scale, 0)
                                                   : ExpectedCell(font, code, scale, false);
            ASSERT_EQ(DrawnCell(face.Face->glyph, scale, font), expected)
                << "code " << code << " at " << 8 * scale << " ppem";
          }
        }
    }
  }
}

void ExpectColourLayersDrawn(const FontImage& font) {
  SCOPED_TRACE(DescriptionText(font));
  FreeTypeFace face(ExportColr(font));
  ASSERT_NE(face.Face, nullptr);
  EXPECT_TRUE(FT_HAS_COLOR(face.Face));
  FT_Palette_Data palettes;
  ASSERT_EQ(FT_Palette_Data_Get(face.Face, &palettes), 0);
  EXPECT_EQ(palettes.num_palettes, 1);
  EXPECT_EQ(palettes.num_palette_entries, 16);
  FT_Color* colours = nullptr;
  ASSERT_EQ(FT_Palette_Select(face.Face, 0, &colours), 0);
  for (int i = 0; i < 16; ++i) {
    PaletteColour c = FontColour(font, i);
    EXPECT_EQ((PaletteColour{colours[i].red, colours[i].green, colours[i].blue, colours[i].alpha}), c) << i;
  }
  for (int scale : {1, 2}) {
    ASSERT_EQ(FT_Set_Pixel_Sizes(face.Face, 0, static_cast<FT_UInt>(8 * scale)), 0);
    for (int code = FirstCode; code <= LastCode; ++code) {
      FT_UInt glyph = FT_Get_Char_Index(face.Face, UnicodeOfCode(code));
      ASSERT_EQ(FT_Load_Glyph(face.Face, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER | FT_LOAD_NO_HINTING), 0);
      if (!GlyphInUse(font, code)) continue;
      ASSERT_EQ(face.Face->glyph->bitmap.pixel_mode, FT_PIXEL_MODE_BGRA) << code;
      ASSERT_EQ(DrawnCell(face.Face->glyph, scale, font), ExpectedCell(font, code, scale, true))
          << "code " << code << " at " << 8 * scale << " ppem";
    }
  }
}

TEST(OutlineFonts, FreeTypeDrawsTheColourLayersInThePalettesColours) {
  ExpectColourLayersDrawn(SampleColourFont());
  Bytes ember = ReadBytes(std::string(GLYFO_SOURCE_DIR) + "/fonts/EMBER.GLY");
  FontImage bundled;
  ASSERT_EQ(DecodeFontImage(ember.data(), ember.size(), bundled), FontImageCheck::Whole);
  ExpectColourLayersDrawn(bundled);
}

// How often the contours wind around the centre of pixel (row, column), as
// the font draws them with y up: clockwise counts 1.
int WindingAt(const std::vector<PixelContour>& contours, int row, int column) {
  int winding = 0;
  for (const PixelContour& contour : contours)
    for (size_t i = 0; i < contour.size(); ++i) {
      PixelCorner a = contour[i], b = contour[(i + 1) % contour.size()];
      // A ray from the centre to the right crosses the upright sides beyond
      // it: one going down the page, as a clockwise contour's right side does, counts 1.
      if (a.X == b.X && a.X > column && std::min(a.Y, b.Y) <= row && std::max(a.Y, b.Y) > row)
        winding += b.Y < a.Y ? -1 : 1;
    }
  return winding;
}

// The names FreeType reads: family, full (name 4) and PostScript.
std::vector<std::string> FontNames(const FreeTypeFace& face) {
  std::vector<std::string> names = {face.Face->family_name, "", FT_Get_Postscript_Name(face.Face)};
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face.Face); ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face.Face, i, &name) || name.name_id != 4) continue;
    for (FT_UInt k = 1; k < name.string_len; k += 2) names[1] += static_cast<char>(name.string[k]);  // UTF-16 of ASCII
  }
  return names;
}

TEST(OutlineFonts, TheColourFontHasItsOwnNamesAndTheUnderlineFillsTheBottomRow) {
  FontImage font = SampleColourFont();
  FreeTypeFace plain(ExportTtf(font)), colour(ExportColr(font));
  ASSERT_NE(plain.Face, nullptr);
  ASSERT_NE(colour.Face, nullptr);
  EXPECT_EQ(FontNames(plain), (std::vector<std::string>{"Sample Colour", "Sample Colour", "SampleColour"}));
  EXPECT_EQ(FontNames(colour),
            (std::vector<std::string>{"Sample Colour Color", "Sample Colour Color", "SampleColourColor"}));
  for (const FreeTypeFace* face : {&plain, &colour}) {
    // FreeType gives the stroke's centre: half a pixel below the baseline, a pixel thick.
    EXPECT_EQ(face->Face->underline_position, -PixelUnits / 2);
    EXPECT_EQ(face->Face->underline_thickness, PixelUnits);
  }
}

TEST(OutlineFonts, InkBecomesTheBoundariesOfItsRegionsAndHoles) {
  struct Drawing {
    const char* Pixels;
    size_t Contours;
    int CornerContacts;  // corners where two ink pixels meet diagonally
  };
  const Drawing drawings[] = {
      {"########"
       "#......#"
       "#.####.#"
       "#.#..#.#"
       "#.####.#"
       "#......#"
       "########"
       "........",
       4, 0},  // rings inside rings: two outsides, two holes
      {"#.#.#.#."
       ".#.#.#.#"
       "#.#.#.#."
       ".#.#.#.#"
       "#.#.#.#."
       ".#.#.#.#"
       "#.#.#.#."
       ".#.#.#.#",
       32, 49},  // pixels touching only at corners: each its own square
      {"##....##"
       "##....##"
       "########"
       "##....##"
       "##....##"
       "........"
       "..####.."
       "..####..",
       2, 0},  // an H, and a block that starts lower
      {"###....."
       "#.#....."
       "##......"
       "........"
       "........"
       "........"
       "........"
       "........",
       1, 1},  // a ring whose hole meets the outside at a corner: one pinched contour
      {"........"
       "........"
       "........"
       "........"
       "........"
       "........"
       "........"
       "........",
       0, 0},
  };
  for (const Drawing& drawing : drawings) {
    SCOPED_TRACE(drawing.Pixels);
    PixelMask mask;
    for (int i = 0; i < 64; ++i) mask[i] = drawing.Pixels[i] == '#';
    std::vector<PixelContour> contours = InkContours(mask);
    EXPECT_EQ(contours.size(), drawing.Contours);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(WindingAt(contours, i / 8, i % 8), mask[i] ? 1 : 0) << "pixel " << i;
    // Each side between ink and no ink is drawn once; every corner is a turn.
    std::map<std::pair<PixelCorner, PixelCorner>, int, decltype([](auto a, auto b) {
               return std::tie(a.first.X, a.first.Y, a.second.X, a.second.Y) <
                      std::tie(b.first.X, b.first.Y, b.second.X, b.second.Y);
             })>
        sides;
    std::map<std::pair<int, int>, int> visits;
    for (const PixelContour& contour : contours)
      for (size_t i = 0; i < contour.size(); ++i) {
        PixelCorner a = contour[i], b = contour[(i + 1) % contour.size()], c = contour[(i + 2) % contour.size()];
        ++visits[{b.X, b.Y}];
        EXPECT_TRUE((a.X == b.X) != (a.Y == b.Y)) << "a side that is not straight across or down";
        EXPECT_FALSE((a.X == b.X && b.X == c.X) || (a.Y == b.Y && b.Y == c.Y)) << "a corner where nothing turns";
        for (int step = 0; step < std::abs(b.X - a.X) + std::abs(b.Y - a.Y); ++step) {
          int dx = (b.X > a.X) - (b.X < a.X), dy = (b.Y > a.Y) - (b.Y < a.Y);
          PixelCorner from = {a.X + dx * step, a.Y + dy * step}, to = {from.X + dx, from.Y + dy};
          ++sides[{std::min(from, to, [](auto p, auto q) { return std::tie(p.X, p.Y) < std::tie(q.X, q.Y); }),
                   std::max(from, to, [](auto p, auto q) { return std::tie(p.X, p.Y) < std::tie(q.X, q.Y); })}];
        }
      }
    size_t boundarySides = 0;
    for (int r = 0; r <= 8; ++r)
      for (int c = 0; c <= 8; ++c) {
        auto ink = [&](int rr, int cc) { return rr >= 0 && rr < 8 && cc >= 0 && cc < 8 && mask[rr * 8 + cc]; };
        boundarySides += (c < 8 && ink(r - 1, c) != ink(r, c)) + (r < 8 && ink(r, c - 1) != ink(r, c));
      }
    EXPECT_EQ(sides.size(), boundarySides);
    for (const auto& [side, count] : sides) EXPECT_EQ(count, 1) << "a side drawn twice";
    int touching = 0;
    for (const auto& [corner, count] : visits) {
      EXPECT_LE(count, 2);
      touching += count == 2;
    }
    EXPECT_EQ(touching, drawing.CornerContacts) << "the outline touches itself only where pixels meet at a corner";
  }
}

TEST(OutlineFonts, FontToolsFindsEveryTableConsistentAndTheOutlinesPixelBoundaries) {
  ScratchDirectory scratch;
  FontImage colour = SampleColourFont();
  WriteBytes(scratch / "mono.ttf", ExportTtf(SampleMonoFont()));
  WriteBytes(scratch / "colour.ttf", ExportColr(colour));
  std::string script = ShellQuote(std::string(GLYFO_SOURCE_DIR) + "/tests/formats/outline_fonts_test.py");
  for (const std::string& name : {std::string("mono.ttf"), std::string("colour.ttf")}) {
    ASSERT_EQ(RunShell(Python() + " " + script + " " + ShellQuote(scratch / name) + " > " +
                       ShellQuote(scratch / "said") + " 2>&1"),
              0);
    Bytes said = ReadBytes(scratch / "said");
    int layers = 0;
    for (int code = FirstCode; code <= LastCode; ++code)
      for (int index = 1; index < 16; ++index) {
        bool used = false;
        for (int i = 0; i < 64; ++i) used |= PixelAt(colour, code, i / 8, i % 8) == index;
        layers += used;
      }
    std::string expected = scratch / name + ": " +
                           (name == "mono.ttf" ? "consistent\n"
                                               : "layers " + std::to_string(layers) + " palette 16 consistent\n");
    EXPECT_EQ(std::string(said.begin(), said.end()), expected) << name;
  }
}

}  // namespace

namespace {

// The TrueType font carries the glyphs as strikes at 8 to 32 pixels an em,
// which FreeType draws in place of the outlines even with its auto-hinter
// forced on and no antialiasing; the colour font carries none, so that its
// colours are drawn.
TEST(OutlineFonts, TheTrueTypeFontHasStrikesThatTheForcedAutoHinterDrawsExactly) {
  FontImage font = SampleColourFont();
  FreeTypeFace plain(ExportTtf(font)), colour(ExportColr(font));
  EXPECT_EQ(colour.Face->num_fixed_sizes, 0);
  ASSERT_EQ(plain.Face->num_fixed_sizes, 4);
  for (int strike = 0; strike < 4; ++strike) {
    int ppem = 8 * (strike + 1);
    EXPECT_EQ(plain.Face->available_sizes[strike].y_ppem, ppem * 64);
    ASSERT_EQ(FT_Set_Pixel_Sizes(plain.Face, 0, static_cast<FT_UInt>(ppem)), 0);
    ASSERT_EQ(FT_Load_Char(plain.Face, 'A', FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO | FT_LOAD_RENDER), 0);
    FT_GlyphSlot slot = plain.Face->glyph;
    EXPECT_EQ(slot->format, FT_GLYPH_FORMAT_BITMAP);
    ASSERT_EQ(slot->bitmap.rows, static_cast<unsigned>(ppem));
    for (int y = 0; y < ppem; ++y)
      for (int x = 0; x < ppem; ++x) {
        bool ink = slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] & (0x80 >> (x % 8));
        EXPECT_EQ(ink, IsInk(font, 'A', y * 8 / ppem, x * 8 / ppem)) << ppem << " ppem, " << y << ", " << x;
      }
  }
}

}  // namespace
