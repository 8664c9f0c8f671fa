#pragma once
#include <SDL.h>

#include "machine/machine.h"
#include "window.h"

namespace host {

// One event of the window system, handed to the machine: the pointer and its
// buttons to the mouse driver, keys to the key buffer, a close to the program.
// Sets repaint when the window needs drawing again.
// The driver's mask of an SDL button (left 1, right 2, middle 4; 0 for others).
uint16_t ButtonMask(Uint8 button);
void HandleHostEvent(Machine& pc, HostWindow& view, const SDL_Event& event, bool& repaint);

}  // namespace host
