#pragma once
#include <cstdint>
#include <string_view>

#include "screen/video_modes.h"

// The editor screen's colours and the places on it that the program, the
// picture's generator (tools/make_editor_screen) and the tests share. The
// colours are entries of the editor screen picture's palette; entries 0 to 15
// belong to the font. Places are screen pixels.

constexpr uint8_t TextColour = 64;       // white: all interface text
constexpr uint8_t FieldColour = 16;      // black: grid, preview, description, name field, list
constexpr uint8_t PanelColour = 55;      // the blue panel
constexpr uint8_t LightEdgeColour = 40;  // bevels: raised above and left, sunken below and right
constexpr uint8_t DarkEdgeColour = 63;
constexpr uint8_t SoftEdgeColour = 48;  // the soft edge of the drawn letters

constexpr int16_t ScreenColumns = EditorScreenWidth;
constexpr int16_t ScreenRows = EditorScreenHeight;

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

// A rectangle, both corners included.
struct ScreenBox {
  int16_t X1, Y1, X2, Y2;
};

constexpr ScreenPlace StatusFacePlace = {310, 2};  // the 5 x 6 face right of the title buttons

// Square cells in rows and columns, Pitch apart, on the black of their field.
struct CellArray {
  int16_t X, Y;  // top left of the first cell
  int16_t Size, Pitch, Columns, Rows;
};

// ---- the picture's framed elements -------------------------------------------

// Raised: light above and left, dark below and right; sunken the other way
// round; a flat element is filled whole.
enum class Bevel : uint8_t { Raised, Sunken, Flat };

// A frame rectangle, its bevel and the entry of its interior.
struct ScreenElement {
  std::string_view Name;
  ScreenBox Frame;
  Bevel Edge;
  uint8_t Inside;
};

constexpr int16_t RightEdge = ScreenColumns - 1;
constexpr int16_t BottomEdge = ScreenRows - 1;

constexpr ScreenElement TitleBar = {"title bar", {0, 0, RightEdge, 11}, Bevel::Raised, PanelColour};
constexpr ScreenElement LetterButton = {"title button 1 (letter A)", {261, 2, 268, 9}, Bevel::Raised, PanelColour};
constexpr ScreenElement NewFontElement = {"title button 2 (new font)", {271, 2, 278, 9}, Bevel::Raised, PanelColour};
constexpr ScreenElement SaveElement = {"title button 3 (save)", {281, 2, 288, 9}, Bevel::Raised, PanelColour};
constexpr ScreenElement ExitElement = {"title button 4 (exit)", {291, 2, 298, 9}, Bevel::Raised, PanelColour};
constexpr ScreenElement Separator = {"separator", {0, 12, RightEdge, 12}, Bevel::Flat, FieldColour};
constexpr ScreenElement MainPanel = {"main panel", {0, 13, RightEdge, BottomEdge}, Bevel::Raised, PanelColour};
constexpr ScreenElement DescriptionElement = {"description field", {126, 17, 314, 28}, Bevel::Sunken, FieldColour};
constexpr ScreenElement GlyphGridElement = {"glyph grid", {14, 24, 102, 112}, Bevel::Sunken, FieldColour};
constexpr ScreenElement PreviousGlyphElement = {
    "previous-glyph button", {106, 24, 115, 33}, Bevel::Raised, PanelColour};
constexpr ScreenElement PreviewBox = {"preview box", {105, 62, 116, 73}, Bevel::Sunken, 0};
constexpr ScreenElement NextGlyphElement = {"next-glyph button", {106, 103, 115, 112}, Bevel::Raised, PanelColour};
constexpr ScreenElement CheckBoxElement = {"colour-font check box", {16, 117, 22, 123}, Bevel::Sunken, FieldColour};
constexpr ScreenElement SwatchPanel = {"swatch panel", {13, 129, 101, 151}, Bevel::Sunken, FieldColour};
constexpr ScreenElement SelectedColourElement = {"selected-colour box", {106, 129, 117, 140}, Bevel::Sunken, 0};
constexpr ScreenElement SliderTroughs[3] = {
    // red, green, blue
    {"red slider", {13, 158, 102, 167}, Bevel::Sunken, FieldColour},
    {"green slider", {13, 171, 102, 180}, Bevel::Sunken, FieldColour},
    {"blue slider", {13, 184, 102, 193}, Bevel::Sunken, FieldColour},
};
constexpr ScreenElement OpenElement = {"open button", {169, 78, 178, 87}, Bevel::Raised, PanelColour};
constexpr ScreenElement NameFieldElement = {"file-name field", {185, 78, 308, 89}, Bevel::Sunken, FieldColour};
constexpr ScreenElement ListUpElement = {"list-up button", {169, 92, 178, 101}, Bevel::Raised, PanelColour};
constexpr ScreenElement FileListPanel = {"file list panel", {185, 92, 308, 193}, Bevel::Sunken, FieldColour};
constexpr ScreenElement ListDownElement = {"list-down button", {169, 184, 178, 193}, Bevel::Raised, PanelColour};

// What lies within the frame.
constexpr ScreenBox InteriorOf(const ScreenElement& element) {
  const ScreenBox& f = element.Frame;
  return {static_cast<int16_t>(f.X1 + 1), static_cast<int16_t>(f.Y1 + 1), static_cast<int16_t>(f.X2 - 1),
          static_cast<int16_t>(f.Y2 - 1)};
}

constexpr ScreenBox CheckMarkBox = InteriorOf(CheckBoxElement);  // the 5 x 5 mark of the mode check box
constexpr ScreenBox SelectedColourBox = InteriorOf(SelectedColourElement);

// In drawing order: what lies inside another element comes after it.
constexpr ScreenElement ScreenElements[] = {
    TitleBar,         LetterButton,     NewFontElement,     SaveElement,      ExitElement,
    Separator,        MainPanel,        DescriptionElement, GlyphGridElement, PreviousGlyphElement,
    PreviewBox,       NextGlyphElement, CheckBoxElement,    SwatchPanel,      SelectedColourElement,
    SliderTroughs[0], SliderTroughs[1], SliderTroughs[2],   OpenElement,      NameFieldElement,
    ListUpElement,    FileListPanel,    ListDownElement,
};

// ---- the sliders ----------------------------------------------------------------

// A knob is 6 x 6 and runs in its trough from KnobXFirst to KnobXLast; its
// top row is the trough's second row inside the frame, and the R, G, B
// labels and the values stand on the trough's first inside row.
constexpr int16_t KnobSize = 6;
constexpr uint8_t KnobXFirst = SliderTroughs[0].Frame.X1 + 2;
constexpr uint8_t KnobXLast = 95;
constexpr int16_t KnobTopRow(int channel) { return static_cast<int16_t>(SliderTroughs[channel].Frame.Y1 + 2); }

constexpr int16_t SliderTextRow[3] = {  // red, green, blue
    SliderTroughs[0].Frame.Y1 + 1, SliderTroughs[1].Frame.Y1 + 1, SliderTroughs[2].Frame.Y1 + 1};

// ---- the mouse limits, in driver units ----------------------------------------

struct MouseRange {
  uint16_t From, To;
};

constexpr MouseRange NormalMouseRows = {0, 197};
constexpr MouseRange NormalMouseColumns = {2, 636};
// While a knob is dragged the pointer stays on its rows, and MouseState.X (the
// driver's x halved, minus 1) on the knob's columns.
constexpr MouseRange DragMouseRows(int channel) {
  return {static_cast<uint16_t>(KnobTopRow(channel)), static_cast<uint16_t>(KnobTopRow(channel) + KnobSize - 1)};
}
constexpr MouseRange DragMouseColumns = {2 * (KnobXFirst + 1), 2 * (KnobXLast + 1)};

// ---- the cells ----------------------------------------------------------------

constexpr CellArray GlyphGridCells = {15, 25, 10, 11, 8, 8};  // one cell a pixel of the glyph
constexpr CellArray SwatchCells = {14, 130, 10, 11, 8, 2};    // swatch k shows entry k

constexpr int16_t CellX(const CellArray& cells, int column) {
  return static_cast<int16_t>(cells.X + cells.Pitch * column);
}
constexpr int16_t CellY(const CellArray& cells, int row) { return static_cast<int16_t>(cells.Y + cells.Pitch * row); }

// ---- the hit regions ------------------------------------------------------------

// Hit regions are in MouseState coordinates (a screen pixel less one in x
// and y), bounds included.
struct HitRegion {
  uint16_t YFrom, YTo, XFrom, XTo;
};

// The controls, in the order their regions are tested.
enum Control : int {
  RedSlider,
  GreenSlider,
  BlueSlider,
  ColourSwatches,
  ListUpButton,
  ListDownButton,
  ListSelectButton,
  ExitButton,
  PreviousGlyphButton,
  NextGlyphButton,
  GlyphGrid,
  SaveButton,
  NewFontButton,
  DescriptionField,
  ModeCheckBox,
  ControlCount
};

inline constexpr HitRegion HitRegions[ControlCount] = {
    {159, 164, 15, 96},    // red slider
    {172, 177, 15, 96},    // green slider
    {185, 190, 15, 96},    // blue slider
    {128, 148, 13, 99},    // colour swatches
    {90, 100, 168, 177},   // list up button
    {182, 196, 168, 177},  // list down button
    {76, 85, 168, 177},    // list select button, the tick left of the name field
    {0, 7, 290, 297},      // exit button, fourth in the title bar
    {22, 31, 105, 114},    // previous glyph button, the up arrow right of the grid
    {101, 110, 105, 114},  // next glyph button, the down arrow right of the grid
    {23, 109, 14, 100},    // glyph grid
    {0, 7, 280, 287},      // save button, third in the title bar
    {0, 7, 271, 278},      // new font button, second in the title bar
    {16, 24, 126, 312},    // description field
    {116, 120, 16, 20},    // mode check box
};

// A press in the grid's region edits the cell whose Pitch-square, counted
// from the region's top left corner, holds it.
constexpr int GlyphGridColumnAt(uint16_t x) { return (x - HitRegions[GlyphGrid].XFrom) / GlyphGridCells.Pitch; }
constexpr int GlyphGridRowAt(uint16_t y) { return (y - HitRegions[GlyphGrid].YFrom) / GlyphGridCells.Pitch; }
