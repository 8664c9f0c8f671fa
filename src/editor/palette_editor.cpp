#include "palette_editor.h"

#include "editor/main_loop.h"
#include "input/mouse.h"

// The palette editor arrives with its own issue; until then a press on a
// slider or a swatch only keeps the pointer balanced and waits out the drag.
void RefreshColourPanel() {}
void DragSlider(Channel) {}
void PressSlider(Channel) {
  MouseHide();
  WaitForRelease();
  MouseShow();
}
void PickSwatchColour() { MouseShow(); }
