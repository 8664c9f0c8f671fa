#include "main_loop.h"

#include "editor/command_keys.h"
#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/glyph_clipboard.h"
#include "editor/font_saving.h"
#include "editor/glyph_editing.h"
#include "editor/palette_editor.h"
#include "editor/startup.h"
#include "editor/text_entry.h"
#include "editor/window_title.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "platform/files.h"

bool RegionHolds(Control control, uint16_t x, uint16_t y) {
  const HitRegion& region = HitRegions[control];
  return y >= region.YFrom && y <= region.YTo && x >= region.XFrom && x <= region.XTo;
}

namespace {

// y first, then x, each read from MouseState at the moment of its test: the
// pointer may move between the two reads.
bool PointerIn(Control control) {
  const HitRegion& region = HitRegions[control];
  uint16_t y = static_cast<uint16_t>(MouseState.Y.load());
  if (y < region.YFrom || y > region.YTo) return false;
  uint16_t x = static_cast<uint16_t>(MouseState.X.load());
  return x >= region.XFrom && x <= region.XTo;
}

void HideAndWaitForRelease() {
  MouseHide();
  WaitForRelease();
}

// The first steps of each control and then its action.
void RunControl(Control control) {
  switch (control) {
    case RedSlider:
      PressSlider(RedChannel);
      break;
    case GreenSlider:
      PressSlider(GreenChannel);
      break;
    case BlueSlider:
      PressSlider(BlueChannel);
      break;
    case ColourSwatches:
      MouseHide();
      PressSwatch();
      break;
    case ListUpButton:
      HideAndWaitForRelease();
      StepListUp();
      break;
    case ListDownButton:
      HideAndWaitForRelease();
      StepListDown();
      break;
    case ListSelectButton:
      HideAndWaitForRelease();
      SelectListEntry();
      break;
    case ExitButton:
      break;  // TestHitRegions handles it: a dropped exit is no action
    case PreviousGlyphButton:
      HideAndWaitForRelease();
      ShowPreviousGlyph();
      break;
    case NextGlyphButton:
      HideAndWaitForRelease();
      ShowNextGlyph();
      break;
    case GlyphGrid:
      WaitForRelease();
      EditGlyphCell();
      break;
    case SaveButton:
      WaitForRelease();
      SaveEditedFont();
      break;
    case NewFontButton:
      MouseHide();
      EditFontName();
      break;
    case DescriptionField:
      MouseHide();
      EditDescription();
      break;
    case ModeCheckBox:
      WaitForRelease();
      MouseHide();
      SwitchFontMode();
      break;
    case ControlCount:
      break;
  }
}

// One pass: the first region holding the pointer acts. A release off the exit
// button drops the exit, and the regions after it are tried in the same pass.
void TestHitRegions() {
  for (int index = 0; index < ControlCount; ++index) {
    auto control = static_cast<Control>(index);
    if (!PointerIn(control)) continue;
    if (control == ExitButton) {
      WaitForRelease();
      if (PointerIn(ExitButton)) Shutdown();
      continue;
    }
    RunControl(control);
    return;
  }
}

}  // namespace

void WaitForRelease() {
  while (MouseState.Buttons.load() != 0) AwaitNextTick();
}

void RunMainLoop() {
  // The editor is on the screen before the copies that cut-short saves left
  // behind are looked for: in a large directory that is a whole reading of it.
  AwaitNextTick();
  RemoveLeftOverCopies();
  for (;;) {
    if (MouseState.Buttons.load() == 1) TestHitRegions();
    if (int glyph = TakeGlyphChoice(); glyph >= 0) ShowChosenGlyph(static_cast<uint8_t>(glyph));
    FollowHostFiles();
    FinishAwaitedPaste();
    TakeCommandKeys();
    UpdateWindowTitle();
    AwaitNextTick();
  }
}
