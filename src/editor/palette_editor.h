#pragma once
#include "editor/editor_state.h"

// The colour panel: swatches, the selected-colour box and the three sliders.
void RefreshColourPanel();
void DragSlider(Channel channel);
void PressSlider(Channel channel);
void PickSwatchColour();
