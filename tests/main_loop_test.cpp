// The main loop's dispatch: which presses act, the bounds of every region
// (from the numbers below, not from the program's own table) and the exit
// button's fall-through to the controls after it.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"

namespace {

struct Region {
  const char* Name;
  int YFrom, YTo, XFrom, XTo;  // MouseState coordinates, bounds included
  Point Centre() const { return {(XFrom + XTo) / 2, (YFrom + YTo) / 2}; }
};

const Region Regions[15] = {
    {"red slider", 159, 164, 15, 96},
    {"green slider", 172, 177, 15, 96},
    {"blue slider", 185, 190, 15, 96},
    {"colour swatches", 128, 148, 13, 99},
    {"list up button", 90, 100, 168, 177},
    {"list down button", 182, 196, 168, 177},
    {"list select button", 76, 85, 168, 177},
    {"exit button", 0, 7, 290, 297},
    {"previous glyph button", 22, 31, 105, 114},
    {"next glyph button", 101, 110, 105, 114},
    {"glyph grid", 23, 109, 14, 100},
    {"save button", 0, 7, 280, 287},
    {"new font button", 0, 7, 271, 278},
    {"description field", 16, 24, 126, 312},
    {"mode check box", 116, 120, 16, 20},
};
enum { ExitButton = 7, GlyphGrid = 10, ModeCheckBox = 14 };

// What a press may change, taken whole.
struct Observed {
  Picture Screen;
  host::DacLevels Colours[16];
  uint8_t Glyph, Colour, Mode;
  GlyphTable Glyphs;
  bool Ended, Shown;
  bool operator==(const Observed&) const = default;
};

Observed Observe(host::HeadlessPc& pc) {
  Observed seen{pc.Screen(), {},   EditorState.CurrentGlyph, EditorState.SelectedColour, ActiveFont.Mode, WorkGlyphs,
                pc.Ended(),  false};
  for (int i = 0; i < 16; ++i) seen.Colours[i] = pc.Dac(i);
  if (!seen.Ended) seen.Shown = PointerShown(pc);
  return seen;
}

TEST(MainLoop, OnlyTheLeftButtonAloneActsOnEveryControl) {
  for (const Region& region : Regions) {
    host::HeadlessPc pc;
    pc.Start();
    ClickAt(pc, SwatchPoint(6));  // a colour that shows when a cell is painted
    Observed before = Observe(pc);
    for (int buttons : {2, 3, 4, 5, 6, 7}) {
      Point at = region.Centre();
      PointAt(pc, at.X, at.Y);
      pc.Press(static_cast<uint16_t>(buttons));
      pc.Tick(2);
      EXPECT_TRUE(PointerShown(pc)) << region.Name << ", buttons " << buttons;
      pc.Release();
      pc.Tick(2);
      EXPECT_TRUE(Observe(pc) == before) << region.Name << ", buttons " << buttons;
      ExpectSamePicture(pc.Screen(), before.Screen, std::string(region.Name) + "-" + std::to_string(buttons));
    }
  }
}

TEST(MainLoop, TheLetterAButtonDoesNothing) {
  host::HeadlessPc pc;
  pc.Start();
  Observed before = Observe(pc);
  PointAt(pc, LetterPoint);
  pc.Press(host::Button::Left);
  pc.Tick(2);
  EXPECT_TRUE(PointerShown(pc));
  pc.Release();
  pc.Tick(2);
  EXPECT_TRUE(Observe(pc) == before);
}

// Whether a fresh editor hides the pointer while the left button is held at
// MouseState (x, y), and shows it again after the release.
struct HoldSeen {
  bool HiddenWhileHeld;
  bool ShownAfterRelease;
};

HoldSeen HoldAt(int x, int y) {
  host::HeadlessPc pc;
  pc.Start();
  PointAt(pc, x, y);
  pc.Press(host::Button::Left);
  pc.Tick(2);
  HoldSeen seen{!PointerShown(pc), false};
  pc.Release();
  pc.Tick();
  seen.ShownAfterRelease = PointerShown(pc);
  return seen;
}

// The first and the last pixel of a region, and a pixel just beyond each.
struct Corners {
  Point Inside[2];
  Point Outside[2];
};

Corners CornersOf(const Region& region) {
  return {{{region.XFrom, region.YFrom}, {region.XTo, region.YTo}},
          {{region.XTo + 1, region.YTo}, {region.XFrom, region.YFrom == 0 ? region.YTo + 1 : region.YFrom - 1}}};
}

TEST(MainLoop, ControlsThatHideThePointerWhileHeldDoSoAtTheirExactBounds) {
  // The sliders, the list buttons and the glyph arrows.
  for (int index : {0, 1, 2, 4, 5, 6, 8, 9}) {
    const Region& region = Regions[index];
    Corners corners = CornersOf(region);
    for (const Point& point : corners.Inside) {
      HoldSeen seen = HoldAt(point.X, point.Y);
      EXPECT_TRUE(seen.HiddenWhileHeld) << region.Name << " at " << point.X << "," << point.Y;
      EXPECT_TRUE(seen.ShownAfterRelease) << region.Name << " after the release";
    }
    for (const Point& point : corners.Outside)
      EXPECT_FALSE(HoldAt(point.X, point.Y).HiddenWhileHeld) << region.Name << " reaches " << point.X << "," << point.Y;
  }
}

TEST(MainLoop, TheExitTheGridAndTheCheckBoxActAtTheirExactBounds) {
  struct Case {
    int Index;
    bool (*Acted)(host::HeadlessPc& pc);
  };
  const Case cases[] = {
      {ExitButton, [](host::HeadlessPc& pc) { return pc.Ended(); }},
      {GlyphGrid, [](host::HeadlessPc&) { return WorkGlyphs != GlyphTable{}; }},
      {ModeCheckBox, [](host::HeadlessPc&) { return ActiveFont.Mode == Mono; }},
  };
  for (const Case& c : cases) {
    const Region& region = Regions[c.Index];
    Corners corners = CornersOf(region);
    for (int inside = 0; inside < 2; ++inside)
      for (const Point& point : inside ? corners.Inside : corners.Outside) {
        host::HeadlessPc pc;
        pc.Start();
        ClickAt(pc, SwatchPoint(6));
        ClickAt(pc, point);
        EXPECT_EQ(c.Acted(pc), inside == 1) << region.Name << " at " << point.X << "," << point.Y;
      }
  }
}

// A release off the exit button drops the exit; the regions after it are
// tested in the same pass with the position of the release.
TEST(ExitButton, AReleaseElsewhereRunsTheControlAfterItInTheSamePass) {
  struct Case {
    const char* Over;
    Point Release;
    void (*Expect)(const Observed& before, host::HeadlessPc& pc);
  };
  const Case cases[] = {
      {"next glyph", NextGlyphPoint,
       [](const Observed&, host::HeadlessPc&) { EXPECT_EQ(EditorState.CurrentGlyph, 2); }},
      {"previous glyph", PreviousGlyphPoint,
       [](const Observed&, host::HeadlessPc&) { EXPECT_EQ(EditorState.CurrentGlyph, 0); }},
      {"a cell", CellPoint(3, 4), [](const Observed&, host::HeadlessPc&) { EXPECT_EQ(WorkGlyphs[64 + 3 * 8 + 4], 6); }},
      {"the check box", CheckBoxPoint, [](const Observed&, host::HeadlessPc&) { EXPECT_EQ(ActiveFont.Mode, Mono); }},
      {"the red slider", SliderPoint(RedChannel, 60),
       [](const Observed& before, host::HeadlessPc& pc) { EXPECT_TRUE(Observe(pc) == before); }},
      {"a swatch", SwatchPoint(2),
       [](const Observed& before, host::HeadlessPc& pc) { EXPECT_TRUE(Observe(pc) == before); }},
      {"the list up button",
       {172, 95},
       [](const Observed& before, host::HeadlessPc& pc) { EXPECT_TRUE(Observe(pc) == before); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Over);
    host::HeadlessPc pc;
    pc.Start();
    ClickAt(pc, SwatchPoint(6));
    Observed before = Observe(pc);
    PressAt(pc, ExitPoint);
    PointAt(pc, c.Release.X, c.Release.Y);
    pc.Release();
    pc.Tick();  // the tick that sees the release; no further one
    EXPECT_FALSE(pc.Ended());
    c.Expect(before, pc);
    EXPECT_TRUE(PointerShown(pc));
  }
}

}  // namespace
