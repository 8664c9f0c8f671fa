#pragma once
// What the editor's whole-program tests share: pointing in MouseState
// coordinates, the pointer's visibility, and expected pictures painted from
// the built-in font's image and the places of the editor screen.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/screen_layout.h"
#include "font_test_support.h"
#include "host/headless/headless_pc.h"
#include "input/mouse.h"
#include "pcx_test_support.h"
#include "screen_images/small_images.h"

// Screen pixel that puts MouseState at (x, y): MouseState is one less than the pixel.
inline void PointAt(host::HeadlessPc& pc, int x, int y) { pc.MoveTo(x + 1, y + 1); }

inline bool PointerShown(host::HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return host::MousePointerShown(pc.Pc().Mouse);
}

// The program has ended with code, in text mode, with the tick hook out and
// the BIOS's handler back in vector 1Ch.
inline void ExpectEndedCleanly(host::HeadlessPc& pc, int code) {
  ASSERT_TRUE(pc.Ended());
  EXPECT_EQ(pc.ExitCode(), code);
  EXPECT_EQ(pc.VideoMode(), 0x03);
  EXPECT_FALSE(TickHookInstalled());
  EXPECT_EQ(pc.Pc().Vectors.Entries[TimerTickVector].load(), &host::BiosTickHandler);
}

// The pointer is held to the editor's normal limits, the driver's columns
// 2..636 and rows 0..197: a point past them stops at MouseState (317, 196).
inline void ExpectNormalMouseLimits(host::HeadlessPc& pc) {
  PointAt(pc, 400, 400);
  pc.Tick();
  EXPECT_EQ(MouseState.X.load(), 317);
  EXPECT_EQ(MouseState.Y.load(), 196);
}

// A press of the left button at MouseState (x, y) and its release there,
// with a tick after each so the program sees both.
inline void ClickAt(host::HeadlessPc& pc, int x, int y) { pc.Click(x + 1, y + 1); }

// Text as the built-in font draws it: ink in fg, the rest in bg when opaque.
// Codes outside 33..132 are blank cells.
inline void PaintText(Picture& picture, std::string_view text, int x, int y, uint8_t fg, uint8_t bg,
                      bool opaque = true) {
  for (char ch : text) {
    auto code = static_cast<uint8_t>(ch);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        bool ink = code >= 33 && code <= 132 && BuiltInInk(code - 33, r, c);
        if (ink || opaque) picture[static_cast<size_t>((y + r) * 320 + x + c)] = ink ? fg : bg;
      }
    x += 8;
  }
}

// The editor screen picture as start-up must show it, with its palette.
struct ShownPicture {
  Picture Screen;
  Bytes Palette8;
  uint8_t Levels[256][3];  // the registers: the file's levels divided by 4
};

// As PIL, a reader independent of ours, decodes the picture; nullopt (and the
// test skips) without a python3 that has PIL.
inline std::optional<ShownPicture> EditorScreenPictureAsPilReadsIt() {
  std::string python = PythonWithPil();
  if (python.empty()) return std::nullopt;
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  Decoded pil = PilIndices(python, SourcePath("assets/editor_screen.pcx"), name);
  EXPECT_EQ(pil.Width, 320);
  EXPECT_EQ(pil.Height, 200);
  if (pil.Pixels.size() != static_cast<size_t>(ScreenPixels) || pil.Palette.size() != 768) return std::nullopt;
  ShownPicture shown{pil.Pixels, pil.Palette, {}};
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) shown.Levels[i][c] = static_cast<uint8_t>(pil.Palette[i * 3 + c] >> 2);
  return shown;
}

// Places of the editor screen, in screen pixels.
constexpr int GridCellX(int column) { return 15 + 11 * column; }
constexpr int GridCellY(int row) { return 25 + 11 * row; }
constexpr int SliderValueRow[3] = {159, 172, 185};  // red, green, blue; text at x 115
constexpr int KnobTop[3] = {160, 173, 186};

// Where to point, in MouseState coordinates (a screen pixel less one), to
// press a control: the middle of what the screen shows of it, as a user would.
struct Point {
  int X, Y;
};
constexpr Point MiddleOf(const ScreenBox& box) { return {(box.X1 + box.X2) / 2 - 1, (box.Y1 + box.Y2) / 2 - 1}; }
constexpr Point MiddleOf(const ScreenElement& element) { return MiddleOf(element.Frame); }
constexpr Point MiddleOfCell(const CellArray& cells, int row, int column) {
  return {CellX(cells, column) + cells.Size / 2 - 1, CellY(cells, row) + cells.Size / 2 - 1};
}
constexpr Point PreviousGlyphPoint = MiddleOf(PreviousGlyphElement);
constexpr Point NextGlyphPoint = MiddleOf(NextGlyphElement);
constexpr Point CheckBoxPoint = MiddleOf(CheckBoxElement);
constexpr Point ExitPoint = MiddleOf(ExitElement);
constexpr Point SavePoint = MiddleOf(SaveElement);
constexpr Point NewFontPoint = MiddleOf(NewFontElement);
constexpr Point LetterPoint = MiddleOf(LetterButton);
constexpr Point DescriptionPoint = MiddleOf(DescriptionElement);
constexpr Point OpenPoint = MiddleOf(OpenElement);
constexpr Point ListUpPoint = MiddleOf(ListUpElement);
constexpr Point ListDownPoint = MiddleOf(ListDownElement);
constexpr Point CellPoint(int row, int column) { return MiddleOfCell(GlyphGridCells, row, column); }
constexpr Point SwatchPoint(int colour) { return MiddleOfCell(SwatchCells, colour / 8, colour % 8); }
constexpr bool OnAControl(Point at) {
  for (const HitRegion& region : HitRegions)
    if (at.X >= region.XFrom && at.X <= region.XTo && at.Y >= region.YFrom && at.Y <= region.YTo) return true;
  return false;
}
// On the panel, clear of every control.
constexpr Point PanelPoint = MiddleOf(MainPanel);
static_assert(!OnAControl(PanelPoint));
// On the knob's rows of a slider, at x.
constexpr Point SliderPoint(int channel, int x) { return {x, KnobTopRow(channel) + KnobSize / 2 - 1}; }

inline void ClickAt(host::HeadlessPc& pc, Point at) { ClickAt(pc, at.X, at.Y); }
inline void PointAt(host::HeadlessPc& pc, Point at) { PointAt(pc, at.X, at.Y); }

// Clicks at a point until holds() is true, at most limit clicks.
[[nodiscard]] inline bool ClickUntil(host::HeadlessPc& pc, Point at, const std::function<bool()>& holds, int limit,
                                     std::string_view what) {
  return StepUntil(
      holds, [&] { ClickAt(pc, at); }, limit, what);
}

// Holds the left button down at a point, with a tick so the program sees it.
inline void PressAt(host::HeadlessPc& pc, Point at) {
  PointAt(pc, at.X, at.Y);
  pc.Press(host::Button::Left);
  pc.Tick();
}

// One cell of the glyph grid, all its 10 x 10 pixels.
inline void PaintGridCell(Picture& picture, int row, int column, uint8_t colour) {
  FillPicture(picture, GridCellX(column), GridCellY(row), GridCellX(column) + 9, GridCellY(row) + 9, colour);
}

// Glyph g of glyphs as the grid and the preview show it under mode.
inline void PaintGlyph(Picture& picture, const GlyphTable& glyphs, int g, uint8_t mode) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t v = glyphs[static_cast<size_t>(g * 64 + r * 8 + c)];
      uint8_t cell = mode == 1 ? v : (v == 1 ? TextColour : FieldColour);
      PaintGridCell(picture, r, c, cell);
      uint8_t preview = mode == 0 ? (v == 1 ? TextColour : FieldColour) : (v == 0 ? FieldColour : v);
      picture[static_cast<size_t>((64 + r) * 320 + 107 + c)] = preview;
    }
}

// The title bar's face (SmileyImage or FrownImage of screen_images/small_images.h).
inline void PaintFace(Picture& picture, const uint8_t* face) {
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) picture[static_cast<size_t>((2 + r) * 320 + 310 + c)] = face[r * 5 + c];
}

// Text filled with spaces to width, as a field shows it; the list's lines are 12.
inline std::string Padded(std::string_view text, size_t width = 12) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

// The file list's buttons: the check (open the selected entry), up and down.
inline void PressSelect(host::HeadlessPc& pc) { ClickAt(pc, OpenPoint); }
inline void PressUp(host::HeadlessPc& pc) { ClickAt(pc, ListUpPoint); }
inline void PressDown(host::HeadlessPc& pc) { ClickAt(pc, ListDownPoint); }
inline void PressSave(host::HeadlessPc& pc) { ClickAt(pc, SavePoint); }

// The slot listed as name; 0 when it is not listed.
int SlotOf(std::string_view name);
// Steps the list to slot with its arrows.
void Select(host::HeadlessPc& pc, int slot);
// Steps the list to the entry listed as name, and opens it with the check.
void SelectSlotOf(host::HeadlessPc& pc, std::string_view name);
void SelectNamed(host::HeadlessPc& pc, std::string_view name);

// Whether the description field shows message beside the frown.
inline bool Shows(host::HeadlessPc& pc, std::string_view message) {
  Picture shown = pc.Screen();
  Picture expected = shown;
  PaintText(expected, message, 128, 19, 64, 16);
  PaintFace(expected, FrownImage);
  return shown == expected;
}

// The description field shows the font's own description and the face smiles.
inline bool ShowsSaved(host::HeadlessPc& pc) {
  Picture shown = pc.Screen();
  Picture expected = shown;
  std::string description(ActiveFont.Description.View());
  description.resize(22, ' ');
  PaintText(expected, description, 128, 19, 64, 16);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) expected[static_cast<size_t>((2 + r) * 320 + 310 + c)] = SmileyImage[r * 5 + c];
  return shown == expected;
}

// Whether the description field says the font was saved but its .BAK was
// left as it was, beside the smile.
inline bool ShowsSavedWithout(host::HeadlessPc& pc) {
  Picture shown = pc.Screen();
  Picture expected = shown;
  PaintText(expected, "Saved, .BAK Unchanged ", 128, 19, 64, 16);
  PaintFace(expected, SmileyImage);
  return shown == expected;
}

// A press on a control that acts without waiting for the release: the field
// opens at the press and then waits for keys while the button comes up.
inline void PressAndLetGo(host::HeadlessPc& pc, Point at) {
  PointAt(pc, at);
  pc.Press(host::Button::Left);
  pc.Tick();
  pc.Release();
  pc.Tick();
}

// The new-font button opens the name field for the new font's name.
inline void OpenNameField(host::HeadlessPc& pc) { PressAndLetGo(pc, NewFontPoint); }
inline void OpenDescriptionField(host::HeadlessPc& pc) { PressAndLetGo(pc, DescriptionPoint); }
