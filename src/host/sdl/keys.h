#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "machine/machine.h"

namespace host {

// Keys into the BIOS buffer as (character, scan code), the pairs interrupt
// 16h function 00h gives on a PC keyboard. Typed text arrives as SDL text
// input, so every layout types what its keys say; the key presses give the
// rest: Enter, Backspace, Tab, Escape, the function, editing and keypad keys,
// and Ctrl or Alt with a key.

// What a press of key with the modifiers (SDL's KMOD_ bits) gives, or nothing
// where text input brings the key or the PC's keyboard gives nothing. Keys
// are named by what the layout produces (SDL's key code, not the place of the
// key), so Ctrl+Z is 26 on every layout. Alt outranks Ctrl, Ctrl outranks
// Shift, as in the BIOS; Num Lock, reversed by Shift, makes the keypad type
// its digits (as text) instead of being the editing keys.
std::optional<KeyStroke> TranslatePressedKey(SDL_Keycode key, uint16_t modifiers);

void PushTypedText(Machine& pc, const char* utf8);
// Pushes what TranslatePressedKey gives. With Ctrl or Alt held the press types
// no text: the text input SDL may still send for it is dropped.
void PushPressedKey(Machine& pc, SDL_Keycode key, uint16_t modifiers);
// Alt with keypad digits types the character of that code, as the PC does:
// the digits are taken by PushPressedKey, and the character is pushed here
// when Alt is let go.
void PushReleasedKey(Machine& pc, SDL_Keycode key);

}  // namespace host
