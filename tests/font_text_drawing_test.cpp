/*
 * Draws text on a screen filled with one known colour and compares it with a picture built
 * independently. PaintCell applies a CellRule to each character's cell of that picture, and pixels
 * outside the cells keep the fill, so stray drawing shows up as well. The last test instead counts
 * the video BIOS calls of one drawing, because the order of plotting does not show in a finished
 * picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "font/active_font.h"
#include "font/builtin_font.h"
#include "font/text_drawing.h"
#include "font_test_support.h"
#include "screen/video_modes.h"

namespace {

// Differs from Fg, Bg and the pixel values 0 to 15, so a skipped pixel cannot pass for a drawn
// one.
constexpr uint8_t Untouched = 200;  // the screen before drawing
constexpr uint8_t Fg = 64, Bg = 16;

// What a cell at (x, y) should show, pixel by pixel; nullopt leaves the pixel as it was.
using CellRule = std::function<std::optional<uint8_t>(int row, int column)>;

// Nothing is clipped: the cell must lie inside the 320 x 200 picture, as a column past 319 would
// land on the next row.
void PaintCell(Picture& picture, int x, int y, const CellRule& rule) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (auto colour = rule(r, c)) picture[(y + r) * 320 + x + c] = *colour;
}

Picture UntouchedScreen() { return Picture(64000, Untouched); }

// The character must be 33 or above, since glyph 0 is code 33: 'A' (65) is glyph 32. Blank
// characters need BlankCell. The rule captures by value because it is used after this function
// returns.
CellRule BuiltInCell(char character, bool opaque) {
  int g = character - 33;
  return [=](int r, int c) -> std::optional<uint8_t> {
    if (BuiltInInk(g, r, c)) return Fg;
    if (opaque) return Bg;
    return std::nullopt;
  };
}

CellRule BlankCell(bool opaque) {
  return [=](int, int) -> std::optional<uint8_t> {
    if (opaque) return Bg;
    return std::nullopt;
  };
}

// Refilling first lets a test draw several times on one PC without seeing the previous pass.
void DrawOn(LibraryPc& library, uint8_t opaque, std::string_view text, int16_t x, int16_t y) {
  library.Fill(Untouched);
  DrawText(opaque, text, x, y, Fg, Bg);
}

}  // namespace

TEST(DrawText, EmptyTextPlotsNothing) {
  LibraryPc library;
  SelectMemoryFont(BuiltInFont);
  for (uint8_t opaque : {uint8_t{0}, uint8_t{7}}) {  // any flag but 0 is opaque
    DrawOn(library, opaque, "", 10, 20);
    ExpectSamePicture(library.Screen(), UntouchedScreen(), "empty-text-" + std::to_string(opaque));
  }
}

// Opaque, every cell is plotted and the space all in background; transparent, only ink.
TEST(DrawText, ASpaceBAt10And20) {
  LibraryPc library;
  SelectMemoryFont(BuiltInFont);
  for (uint8_t opaque : {uint8_t{0}, uint8_t{1}}) {
    DrawOn(library, opaque, "A B", 10, 20);
    Picture expected = UntouchedScreen();
    PaintCell(expected, 10, 20, BuiltInCell('A', opaque));
    PaintCell(expected, 18, 20, BlankCell(opaque));
    PaintCell(expected, 26, 20, BuiltInCell('B', opaque));
    ExpectSamePicture(library.Screen(), expected, "a-space-b-" + std::to_string(opaque));
  }
}

// Glyph "A" holds every value 0 to 15; how each is drawn depends on the mode
// byte and the opaque flag.
TEST(DrawText, PixelValuesByModeAndOpacity) {
  // Even rows hold 0 to 7 and odd rows 8 to 15, so each value occurs four times in the glyph.
  auto value = [](int r, int c) { return static_cast<uint8_t>((r * 8 + c) % 16); };
  struct Case {
    FontMode Mode;
    uint8_t Opaque;
    std::function<std::optional<uint8_t>(uint8_t)> Shows;
    const char* Name;
  };
  // In Mono only the value 1 is ink; 2 to 15 count as ground. In the other modes a pixel shows its
  // own value, and the opaque flag matters just for 0: it becomes Bg when opaque, but is plotted
  // as colour 0 when transparent.
  const Case cases[] = {
      {Mono, 1, [](uint8_t v) -> std::optional<uint8_t> { return v == 1 ? Fg : Bg; }, "mono-opaque"},
      {Mono, 0,
       [](uint8_t v) -> std::optional<uint8_t> {
         if (v == 1) return Fg;
         return std::nullopt;
       },
       "mono-transparent"},
      {Colour, 1, [](uint8_t v) -> std::optional<uint8_t> { return v != 0 ? v : Bg; }, "colour-opaque"},
      {Colour, 0, [](uint8_t v) -> std::optional<uint8_t> { return v; }, "colour-transparent"},
      {2, 1, [](uint8_t v) -> std::optional<uint8_t> { return v != 0 ? v : Bg; }, "mode2-opaque"},
      {2, 0, [](uint8_t v) -> std::optional<uint8_t> { return v; }, "mode2-transparent"},
  };
  for (const Case& test : cases) {
    LibraryPc library;
    ActiveFont.Mode = test.Mode;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) ActiveFont.Glyphs[32 * 64 + r * 8 + c] = value(r, c);
    DrawOn(library, test.Opaque, "A", 100, 50);
    Picture expected = UntouchedScreen();
    PaintCell(expected, 100, 50, [&](int r, int c) { return test.Shows(value(r, c)); });
    ExpectSamePicture(library.Screen(), expected, test.Name);
  }
}

TEST(DrawText, CodesOutsideTheFontAreBlankCellsAndCodes127To132AreGlyphs) {
  LibraryPc library;
  // The dots run down the diagonal, so a wrong glyph is noticed: code 130 is glyph 97, with its
  // dot at pixel 27, row 3, column 3.
  for (int g = 94; g <= LastGlyph; ++g) ActiveFont.Glyphs[g * 64 + (g - 94) * 9] = 1;  // one dot each
  // Built from a list of characters because a string literal would end at the leading zero.
  const std::string text = {'\x00', ' ', '\x7f', '\x80', '\x81', '\x82', '\x83', '\x84', '\x85', '\xff'};
  for (uint8_t opaque : {uint8_t{0}, uint8_t{7}}) {  // any flag but 0 is opaque
    DrawOn(library, opaque, text, 0, 0);
    Picture expected = UntouchedScreen();
    for (size_t i = 0; i < text.size(); ++i) {
      // Goes through uint8_t because char may be signed, which would turn '\x80' into -128 instead
      // of 128.
      int code = static_cast<uint8_t>(text[i]);
      bool glyph = code >= 127 && code <= 132;
      PaintCell(expected, static_cast<int>(i) * 8, 0, [&](int r, int c) -> std::optional<uint8_t> {
        // Fg is expected for the stored value 1, which is how Mono draws it; this test sets no
        // mode itself.
        if (glyph && r * 8 + c == (code - 127) * 9) return Fg;
        if (opaque) return Bg;
        return std::nullopt;
      });
    }
    ExpectSamePicture(library.Screen(), expected, "codes-outside-" + std::to_string(opaque));
  }
}

// The description field: 22 cells from x = 128 to 303, blank cells included.
TEST(DrawText, TwentyTwoCharactersAt128EndAtColumn303) {
  LibraryPc library;
  SelectMemoryFont(BuiltInFont);
  // The text has 21 characters; the zero added here is the 22nd, whose blank cell covers columns
  // 296 to 303.
  const std::string text = std::string("Created by Glyfo V5.0") + '\0';
  DrawOn(library, 1, text, 128, 19);
  Picture expected = UntouchedScreen();
  for (size_t i = 0; i < text.size(); ++i) {
    int x = 128 + static_cast<int>(i) * 8;
    bool glyph = text[i] > 32;
    PaintCell(expected, x, 19, glyph ? BuiltInCell(text[i], true) : BlankCell(true));
  }
  ExpectSamePicture(library.Screen(), expected, "twenty-two-characters");
  EXPECT_EQ(library.Screen()[19 * 320 + 303], Bg);
  EXPECT_EQ(library.Screen()[19 * 320 + 304], Untouched);
}

// In a 640-pixel mode the first bank ends inside row 102 at column 256: a
// cell drawn row by row, left to right, moves the window there once only.
TEST(DrawText, PlotsRowByRowThroughPutPixel) {
  LibraryPc library;
  SetVideoMode(VideoModeTable[2]);  // 640 x 400
  SelectMemoryFont(BuiltInFont);
  // Drops the calls made while setting the mode, so that only the drawing's window moves are
  // counted.
  library.Pc.Video.Log.clear();
  // Row 102 starts at 102 * 640 = 65280, so column 256 is byte 65536, the first of the next bank.
  // The cell spans columns 252 to 259 and crosses there in its row 2. Drawn column by column, it
  // would need the window moved back and forth.
  DrawText(1, "A", 252, 100, Fg, Bg);
  int windowMoves = 0;
  for (const host::BiosCall& call : library.Pc.Video.Log)
    windowMoves += call.AX == FunctionNumber(VideoFunction::VesaWindow);
  EXPECT_EQ(windowMoves, 1);
  // One pixel on each side of the bank boundary: column 252 is the cell's column 0, in the first
  // bank, and column 258 its column 6, in the second.
  EXPECT_EQ(library.Pc.Video.Memory[102 * 640 + 252], BuiltInInk(32, 2, 0) ? Fg : Bg);
  EXPECT_EQ(library.Pc.Video.Memory[102 * 640 + 258], BuiltInInk(32, 2, 6) ? Fg : Bg);
}
