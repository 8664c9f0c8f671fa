#pragma once
#include <cstdint>

#include "editor/screen_layout.h"

// Whether (x, y), in MouseState coordinates, lies in the control's region.
bool RegionHolds(Control control, uint16_t x, uint16_t y);

[[noreturn]] void RunMainLoop();
// Waits, a tick at a time, until no button is down.
void WaitForRelease();
