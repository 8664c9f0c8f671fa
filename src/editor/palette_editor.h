#pragma once
#include <cstdint>

#include "editor/editor_state.h"

// The colour panel: swatches, the selected-colour box and the three sliders.
// Palette registers 0 to 15 are the palette being edited; nothing else holds it.

// Shows SelectedColour: its box, the three knobs and values, from its register.
void RefreshColourPanel();
// One step of a drag: the channel's knob to the pointer, and the new value
// into the register of SelectedColour.
void DragSlider(Channel channel);
// The slider press: the pointer confined to the slider and hidden, then
// DragSlider until every button is up.
void PressSlider(Channel channel);
// The swatch press: picks the colour under the pointer; the pointer is hidden.
void PressSwatch();
