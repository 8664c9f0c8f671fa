#include "main_loop.h"

#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/font_saving.h"
#include "editor/glyph_editing.h"
#include "editor/palette_editor.h"
#include "editor/startup.h"
#include "editor/text_entry.h"
#include "input/mouse.h"

const HitRegion HitRegions[15] = {
    {159, 164, 15, 96},    // 1 red slider
    {172, 177, 15, 96},    // 2 green slider
    {185, 190, 15, 96},    // 3 blue slider
    {128, 148, 13, 99},    // 4 colour swatches
    {90, 100, 168, 177},   // 5 list up button
    {182, 196, 168, 177},  // 6 list down button
    {76, 85, 168, 177},    // 7 list select button
    {0, 7, 290, 297},      // 8 exit button
    {22, 31, 105, 114},    // 9 previous glyph button
    {101, 110, 105, 114},  // 10 next glyph button
    {23, 109, 14, 100},    // 11 glyph grid
    {0, 7, 280, 287},      // 12 save button
    {0, 7, 271, 278},      // 13 new font button
    {16, 24, 126, 312},    // 14 description field
    {116, 120, 16, 20},    // 15 mode check box
};

namespace {

constexpr int ExitRegion = 7;  // index of region 8

// y first, then x, each read from MouseState at the moment of its test: the
// pointer may move between the two reads.
bool PointerIn(const HitRegion& region) {
  uint16_t y = static_cast<uint16_t>(MouseState.Y.load());
  if (y < region.YFrom || y > region.YTo) return false;
  uint16_t x = static_cast<uint16_t>(MouseState.X.load());
  return x >= region.XFrom && x <= region.XTo;
}

void HideAndWaitForRelease() {
  MouseHide();
  WaitForRelease();
}

// The first steps of each control and then its action; index = region - 1.
void RunControl(int index) {
  switch (index) {
    case 0: PressSlider(Red); break;
    case 1: PressSlider(Green); break;
    case 2: PressSlider(Blue); break;
    case 3: MouseHide(); PickSwatchColour(); break;
    case 4: HideAndWaitForRelease(); StepListUp(); break;
    case 5: HideAndWaitForRelease(); StepListDown(); break;
    case 6: HideAndWaitForRelease(); SelectListEntry(); break;
    case 8: HideAndWaitForRelease(); ShowPreviousGlyph(); break;
    case 9: HideAndWaitForRelease(); ShowNextGlyph(); break;
    case 10: WaitForRelease(); EditGlyphCell(); break;
    case 11: WaitForRelease(); SaveEditedFont(EditorState.CurrentFontFile.View()); break;
    case 12: MouseHide(); EditFontName(); break;
    case 13: MouseHide(); EditDescription(); break;
    case 14: WaitForRelease(); MouseHide(); SwitchFontMode(); break;
    default: break;
  }
}

// One pass: the first region holding the pointer acts. A release off the exit
// button drops the exit, and the regions after it are tried in the same pass.
void TestHitRegions() {
  for (int index = 0; index < 15; ++index) {
    if (!PointerIn(HitRegions[index])) continue;
    if (index == ExitRegion) {
      WaitForRelease();
      if (PointerIn(HitRegions[ExitRegion])) Shutdown();
      continue;
    }
    RunControl(index);
    return;
  }
}

}  // namespace

void WaitForRelease() {
  while (MouseState.Buttons.load() != 0) AwaitNextTick();
}

void RunMainLoop() {
  for (;;) {
    if (MouseState.Buttons.load() == 1) TestHitRegions();
    AwaitNextTick();
  }
}
