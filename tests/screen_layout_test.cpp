// The shared colours and places of the editor screen against the numbers the
// editor screen is drawn to, spelled here once.
#include <gtest/gtest.h>

#include "expected_numbers.h"
#include "editor/screen_layout.h"

namespace {

TEST(ScreenLayout, TheSharedNumbersAreTheEditorScreens) {
  ExpectNumbers({
      {"text colour", TextColour, 64},
      {"field colour", FieldColour, 16},
      {"panel colour", PanelColour, 55},
      {"light edge", LightEdgeColour, 40},
      {"dark edge", DarkEdgeColour, 63},
      {"soft edge", SoftEdgeColour, 48},
      {"glyph character x", GlyphCharacterPlace.X, 5},
      {"glyph character y", GlyphCharacterPlace.Y, 15},
      {"glyph number x", GlyphNumberPlace.X, 15},
      {"glyph number y", GlyphNumberPlace.Y, 15},
      {"preview x", PreviewPlace.X, 107},
      {"preview y", PreviewPlace.Y, 64},
      {"description x", DescriptionPlace.X, 128},
      {"description y", DescriptionPlace.Y, 19},
      {"name field x", NameFieldPlace.X, 188},
      {"name field y", NameFieldPlace.Y, 80},
      {"list line 1 y", FirstListLinePlace.Y, 94},
      {"list line 10 y", FirstListLinePlace.Y + 9 * ListLinePitch, 184},
      {"slider label x", SliderLabelX, 105},
      {"slider value x", SliderValueX, 115},
      {"red text row", SliderTextRow[0], 159},
      {"green text row", SliderTextRow[1], 172},
      {"blue text row", SliderTextRow[2], 185},
      {"check mark left", CheckMarkBox.X1, 17},
      {"check mark right", CheckMarkBox.X2, 21},
      {"check mark top", CheckMarkBox.Y1, 118},
      {"check mark bottom", CheckMarkBox.Y2, 122},
      {"selected colour left", SelectedColourBox.X1, 107},
      {"selected colour bottom", SelectedColourBox.Y2, 139},
      {"status face x", StatusFacePlace.X, 310},
      {"status face y", StatusFacePlace.Y, 2},
      {"grid cell (7, 7) left", CellX(GlyphGridCells, 7), 92},
      {"grid cell (7, 7) bottom", CellY(GlyphGridCells, 7) + GlyphGridCells.Size - 1, 111},
      {"swatch 7 left", CellX(SwatchCells, 7), 91},
      {"swatch 15 top", CellY(SwatchCells, 1), 141},
      {"swatch size", SwatchCells.Size, 10},
  });
}

}  // namespace
