// The editor screen's shared places fit together: every text, cell and knob
// lies inside the element it is drawn on, the grid's press arithmetic finds
// the cell under the pointer, and the mouse limits keep the pointer where the
// controls can be reached. A place moved in screen_layout.h without the
// others fails here; where the picture itself is, pcx_editor_screen_test.
#include <gtest/gtest.h>

#include <string>

#include "editor/screen_layout.h"

namespace {

constexpr int CharacterWidth = 8;  // both fonts' cells are 8 x 8

bool Holds(const ScreenBox& outer, const ScreenBox& inner) {
  return inner.X1 >= outer.X1 && inner.X2 <= outer.X2 && inner.Y1 >= outer.Y1 && inner.Y2 <= outer.Y2;
}

bool Meet(const ScreenBox& a, const ScreenBox& b) {
  return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

ScreenBox TextBox(ScreenPlace place, int characters) {
  return {place.X, place.Y, static_cast<int16_t>(place.X + characters * CharacterWidth - 1),
          static_cast<int16_t>(place.Y + 7)};
}

std::string Describe(const ScreenBox& box) {
  return "(" + std::to_string(box.X1) + ", " + std::to_string(box.Y1) + ") to (" + std::to_string(box.X2) + ", " +
         std::to_string(box.Y2) + ")";
}

// The elements no text may touch unless it is drawn inside them.
bool OnThePanelOnly(const ScreenBox& box) {
  for (const ScreenElement& element : ScreenElements) {
    if (element.Name == TitleBar.Name || element.Name == MainPanel.Name) continue;
    if (Meet(element.Frame, box)) return false;
  }
  return true;
}

TEST(ScreenLayout, EveryTextLiesInsideTheElementItIsDrawnOn) {
  struct Case {
    const char* Name;
    ScreenBox Text;
    const ScreenElement* On;  // nullptr: the panel, clear of every element
  };
  const Case cases[] = {
      {"description, 22 characters", TextBox(DescriptionPlace, 22), &DescriptionElement},
      {"file name, 8 + 4 characters", TextBox(NameFieldPlace, 12), &NameFieldElement},
      {"first list line", TextBox(FirstListLinePlace, 12), &FileListPanel},
      {"tenth list line",
       TextBox({FirstListLinePlace.X, static_cast<int16_t>(FirstListLinePlace.Y + 9 * ListLinePitch)}, 12),
       &FileListPanel},
      {"preview character", TextBox(PreviewPlace, 1), &PreviewBox},
      {"glyph number, 3 characters", TextBox(GlyphNumberPlace, 3), nullptr},
      {"glyph character", TextBox(GlyphCharacterPlace, 1), nullptr},
      {"status face",
       {StatusFacePlace.X, StatusFacePlace.Y, static_cast<int16_t>(StatusFacePlace.X + 4),
        static_cast<int16_t>(StatusFacePlace.Y + 5)},
       nullptr},
      {"red label", TextBox({SliderLabelX, SliderTextRow[0]}, 1), nullptr},
      {"blue value, 2 digits", TextBox({SliderValueX, SliderTextRow[2]}, 2), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " at " + Describe(c.Text));
    if (c.On != nullptr) EXPECT_TRUE(Holds(InteriorOf(*c.On), c.Text)) << "outside the " << c.On->Name;
    else EXPECT_TRUE(OnThePanelOnly(c.Text)) << "on an element";
    EXPECT_TRUE(Holds(InteriorOf(MainPanel), c.Text) || Holds(InteriorOf(TitleBar), c.Text)) << "off the panels";
  }
  // The glyph number, its character and the slider texts must not cover one another.
  EXPECT_FALSE(Meet(TextBox(GlyphCharacterPlace, 1), TextBox(GlyphNumberPlace, 3)));
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_FALSE(
        Meet(TextBox({SliderLabelX, SliderTextRow[channel]}, 1), TextBox({SliderValueX, SliderTextRow[channel]}, 2)))
        << channel;
}

TEST(ScreenLayout, CellsAndKnobsLieInsideTheirFields) {
  for (const CellArray* cells : {&GlyphGridCells, &SwatchCells}) {
    const ScreenElement& field = cells == &GlyphGridCells ? GlyphGridElement : SwatchPanel;
    SCOPED_TRACE(field.Name);
    ScreenBox all = {CellX(*cells, 0), CellY(*cells, 0),
                     static_cast<int16_t>(CellX(*cells, cells->Columns - 1) + cells->Size - 1),
                     static_cast<int16_t>(CellY(*cells, cells->Rows - 1) + cells->Size - 1)};
    EXPECT_TRUE(Holds(InteriorOf(field), all)) << Describe(all);
    EXPECT_LT(cells->Size, cells->Pitch) << "no gap between the cells";
  }
  for (int channel = 0; channel < 3; ++channel) {
    SCOPED_TRACE(SliderTroughs[channel].Name);
    const int16_t top = KnobTopRow(channel);
    for (int x : {int{KnobXFirst}, int{KnobXLast}}) {
      ScreenBox knob = {static_cast<int16_t>(x), top, static_cast<int16_t>(x + KnobSize - 1),
                        static_cast<int16_t>(top + KnobSize - 1)};
      EXPECT_TRUE(Holds(InteriorOf(SliderTroughs[channel]), knob)) << Describe(knob);
    }
  }
}

// MouseState is the driver's x halved less one and its y less one, -1 raised to 0.
int StateX(int driverX) { return driverX / 2 - 1 < 0 ? 0 : driverX / 2 - 1; }
int StateY(int driverY) { return driverY - 1 < 0 ? 0 : driverY - 1; }

// Every pixel of a cell that lies in the grid's region edits that cell, and
// the region leaves no cell out: it stops one row short of the last cells'
// bottom row, which a press there misses.
TEST(ScreenLayout, APressOnAGridCellEditsThatCell) {
  const HitRegion& region = HitRegions[GlyphGrid];
  for (int row = 0; row < GlyphGridCells.Rows; ++row)
    for (int column = 0; column < GlyphGridCells.Columns; ++column) {
      int pressable = 0;
      for (int dy = 0; dy < GlyphGridCells.Size; ++dy)
        for (int dx = 0; dx < GlyphGridCells.Size; ++dx) {
          // A press on screen pixel (x, y) reads as (x - 1, y - 1).
          auto x = static_cast<uint16_t>(CellX(GlyphGridCells, column) + dx - 1);
          auto y = static_cast<uint16_t>(CellY(GlyphGridCells, row) + dy - 1);
          if (x < region.XFrom || x > region.XTo || y < region.YFrom || y > region.YTo) continue;
          ++pressable;
          ASSERT_EQ(GlyphGridColumnAt(x), column) << "x " << x;
          ASSERT_EQ(GlyphGridRowAt(y), row) << "y " << y;
        }
      EXPECT_GE(pressable, GlyphGridCells.Size * (GlyphGridCells.Size - 1)) << "cell " << column << ", " << row;
    }
  // Nowhere in the region reaches past the last cell.
  EXPECT_EQ(GlyphGridColumnAt(region.XTo), GlyphGridCells.Columns - 1);
  EXPECT_EQ(GlyphGridRowAt(region.YTo), GlyphGridCells.Rows - 1);
}

TEST(ScreenLayout, ADraggedKnobStaysInItsRegionAndReachesBothEnds) {
  for (int channel = 0; channel < 3; ++channel) {
    SCOPED_TRACE(SliderTroughs[channel].Name);
    const HitRegion& region = HitRegions[RedSlider + channel];
    MouseRange rows = DragMouseRows(channel);
    for (int y : {int{rows.From}, int{rows.To}}) {
      EXPECT_GE(StateY(y), region.YFrom);
      EXPECT_LE(StateY(y), region.YTo);
    }
    EXPECT_EQ(StateX(DragMouseColumns.From), KnobXFirst);
    EXPECT_EQ(StateX(DragMouseColumns.To), KnobXLast);
    EXPECT_GE(KnobXFirst, region.XFrom);
    EXPECT_LE(KnobXLast, region.XTo);
  }
}

TEST(ScreenLayout, TheNormalMouseLimitsReachEveryRegionAndStayOnTheScreen) {
  const int xFrom = StateX(NormalMouseColumns.From), xTo = StateX(NormalMouseColumns.To);
  const int yFrom = StateY(NormalMouseRows.From), yTo = StateY(NormalMouseRows.To);
  EXPECT_GE(xFrom, 0);
  EXPECT_LT(xTo, ScreenColumns);
  EXPECT_LT(yTo, ScreenRows);
  for (int control = 0; control < ControlCount; ++control) {
    const HitRegion& region = HitRegions[control];
    EXPECT_TRUE(region.XFrom <= xTo && region.XTo >= xFrom && region.YFrom <= yTo && region.YTo >= yFrom)
        << "region " << control + 1 << " cannot be reached";
  }
}

}  // namespace
