#pragma once
#include <cstdint>

// The editor screen's colours and the places on it that the program, the
// picture's generator (tools/make_editor_screen) and the tests share. The
// colours are entries of the editor screen picture's palette; entries 0 to 15
// belong to the font. Places are screen pixels.

constexpr uint8_t TextColour = 64;       // white: all interface text
constexpr uint8_t FieldColour = 16;      // black: grid, preview, description, name field, list
constexpr uint8_t PanelColour = 55;      // the blue panel
constexpr uint8_t LightEdgeColour = 40;  // bevels: raised above and left, sunken below and right
constexpr uint8_t DarkEdgeColour = 63;
constexpr uint8_t SoftEdgeColour = 48;   // the soft edge of the drawn letters

// Where a text starts (its first cell's top left corner).
struct ScreenPlace {
  int16_t X;
  int16_t Y;
};

constexpr ScreenPlace GlyphCharacterPlace = {5, 15};
constexpr ScreenPlace GlyphNumberPlace = {15, 15};
constexpr ScreenPlace PreviewPlace = {107, 64};
constexpr ScreenPlace DescriptionPlace = {128, 19};
constexpr ScreenPlace NameFieldPlace = {188, 80};
constexpr ScreenPlace FirstListLinePlace = {188, 94};
constexpr int16_t ListLinePitch = 10;
constexpr int16_t SliderLabelX = 105;  // "R", "G", "B"
constexpr int16_t SliderValueX = 115;
constexpr int16_t SliderTextRow[3] = {159, 172, 185};  // red, green, blue

// A rectangle, both corners included.
struct ScreenBox {
  int16_t X1, Y1, X2, Y2;
};

constexpr ScreenBox CheckMarkBox = {17, 118, 21, 122};  // the 5 x 5 mark of the mode check box
constexpr ScreenBox SelectedColourBox = {107, 130, 116, 139};
constexpr ScreenPlace StatusFacePlace = {310, 2};  // the 5 x 6 face right of the title buttons

// Square cells in rows and columns, Pitch apart, on the black of their field.
struct CellArray {
  int16_t X, Y;  // top left of the first cell
  int16_t Size, Pitch, Columns, Rows;
};

constexpr CellArray GlyphGridCells = {15, 25, 10, 11, 8, 8};  // one cell a pixel of the glyph
constexpr CellArray SwatchCells = {14, 130, 10, 11, 8, 2};    // swatch k shows entry k

constexpr int16_t CellX(const CellArray& cells, int column) {
  return static_cast<int16_t>(cells.X + cells.Pitch * column);
}
constexpr int16_t CellY(const CellArray& cells, int row) {
  return static_cast<int16_t>(cells.Y + cells.Pitch * row);
}
