#pragma once
#include <SDL.h>

#include "machine/machine.h"

namespace host {

// Keys into the BIOS buffer as (character, scan code). Typed text arrives as
// SDL text input; the keys that type no text arrive as key presses.
void PushTypedText(Machine& pc, const char* utf8);
// Enter, Backspace, Escape and the extended keys; others are left to text input.
void PushPressedKey(Machine& pc, SDL_Keycode key);

}  // namespace host
