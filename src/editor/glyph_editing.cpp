#include "glyph_editing.h"

#include <string_view>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/main_loop.h"
#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

namespace {

// The one-character text that shows glyph g: its entry of the code table.
std::string_view CharacterOf(uint8_t glyph) { return {reinterpret_cast<const char*>(&GlyphCodeTable[glyph]), 1}; }

void DrawGlyphCharacter() {
  DrawText(1, CharacterOf(EditorState.CurrentGlyph), GlyphCharacterPlace.X, GlyphCharacterPlace.Y, TextColour,
           PanelColour);
}

}  // namespace

// What the previous and the next glyph share once CurrentGlyph has moved.
void ShowCurrentGlyph() {
  ShowPreviewChar();
  EnterInterfaceFont();
  ShowGlyphNumber();
  LeaveInterfaceFont();
  DrawGlyphGrid(EditorState.CurrentGlyph);
  MouseShow();
}

void ShowEditedGlyph() {
  ActiveFont.Glyphs = WorkGlyphs;
  ShowPreviewChar();
  DrawGlyphGrid(EditorState.CurrentGlyph);
}

void DrawGlyphGrid(uint8_t glyph) {
  if (glyph > LastGlyph) return;
  MouseHide();
  for (int r = 0; r < 8; ++r)
    for (int c = 7; c >= 0; --c) {
      uint8_t v = WorkGlyphs[glyph * 64 + r * 8 + c];
      uint8_t colour = ActiveFont.Mode == Colour ? v : (v == 1 ? TextColour : FieldColour);
      auto x = static_cast<uint16_t>(CellX(GlyphGridCells, c));
      auto y = static_cast<uint16_t>(CellY(GlyphGridCells, r));
      uint16_t last = GlyphGridCells.Size - 1;
      FillRect(x, y, static_cast<uint16_t>(x + last), static_cast<uint16_t>(y + last), colour);
    }
  MouseShow();
}

void ShowPreviewChar() {
  DrawText(1, CharacterOf(EditorState.CurrentGlyph), PreviewPlace.X, PreviewPlace.Y, TextColour, FieldColour);
}

void ShowGlyphNumber() {
  StoreFilledNumber(EditorState.TextScratch, EditorState.CurrentGlyph, 3);
  DrawText(1, EditorState.TextScratch.View(), GlyphNumberPlace.X, GlyphNumberPlace.Y, TextColour, PanelColour);
  DrawGlyphCharacter();
}

void ShowPreviousGlyph() {
  uint8_t& glyph = EditorState.CurrentGlyph;
  glyph = glyph == 0 || glyph > LastGlyph ? LastGlyph : static_cast<uint8_t>(glyph - 1);
  ShowCurrentGlyph();
}

void ShowNextGlyph() {
  uint8_t& glyph = EditorState.CurrentGlyph;
  glyph = glyph >= LastGlyph ? 0 : static_cast<uint8_t>(glyph + 1);
  ShowCurrentGlyph();
}

// As the arrows step there: the arrow's press hides the pointer, and showing
// the glyph shows it again.
void ShowChosenGlyph(uint8_t glyph) {
  if (glyph > LastGlyph) return;
  MouseHide();
  EditorState.CurrentGlyph = glyph;
  ShowCurrentGlyph();
}

// The cell under the release point. A press that slid off the grid before
// its release is dropped, as the exit button drops one: the row and column
// of a point outside would land on another cell, or in another glyph.
void EditGlyphCell() {
  auto x = static_cast<uint16_t>(MouseState.X.load());
  auto y = static_cast<uint16_t>(MouseState.Y.load());
  if (!RegionHolds(GlyphGrid, x, y) || EditorState.CurrentGlyph > LastGlyph) return;
  int column = GlyphGridColumnAt(x);
  int row = GlyphGridRowAt(y);
  GlyphPixels before = PixelsOf(EditorState.CurrentGlyph);
  uint8_t& pixel = WorkGlyphs[EditorState.CurrentGlyph * 64 + row * 8 + column];
  if (ActiveFont.Mode == Mono) pixel = pixel == 1 ? 0 : 1;
  else pixel = EditorState.SelectedColour;
  RecordGlyphChange(EditorState.CurrentGlyph, before);
  ShowEditedGlyph();
}

void SwitchFontMode() {
  RecordModeSwitch();
  ToggleFontMode();
}

// No pixel is converted: the same values show under the other mode's rules.
void ToggleFontMode() {
  if (ActiveFont.Mode == Colour) {
    ActiveFont.Mode = Mono;
    FillRect(CheckMarkBox.X1, CheckMarkBox.Y1, CheckMarkBox.X2, CheckMarkBox.Y2, FieldColour);
  } else {
    ActiveFont.Mode = Colour;
    DrawSmallImage(EditorState.SavedCheckMark, CheckMarkBox.X1, CheckMarkBox.Y1, 5);
  }
  EnterInterfaceFont();
  DrawGlyphCharacter();
  LeaveInterfaceFont();
  ShowPreviewChar();
  MouseShow();
  DrawGlyphGrid(EditorState.CurrentGlyph);
}
