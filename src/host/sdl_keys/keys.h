#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace host {

// SDL's keys through the PC keyboard's table (host/shared/key_table.h).
// Typed text arrives as SDL text input, so every layout types what its keys
// say; the key presses give the rest.

// What a press of key with the modifiers (SDL's KMOD_ bits) gives, or nothing
// where text input brings the key or the PC's keyboard gives nothing. Keys
// are named by what the layout produces (SDL's key code, not the place of the
// key); AltGr (SDL's mode key) is no Alt.
std::optional<KeyStroke> TranslatePressedKey(SDL_Keycode key, uint16_t modifiers);

void PushTypedText(Machine& pc, const char* utf8);
// Pushes what TranslatePressedKey gives. With Ctrl or Alt held the press types
// no text: the text input SDL may still send for it is dropped. text is the
// text input SDL queued after the press, if any: with the right Alt it tells
// AltGr typing a third sign (which is typed) from Alt with the key.
void PushPressedKey(Machine& pc, SDL_Keycode key, uint16_t modifiers, std::string_view text = {});
// Alt with keypad digits types the character of that code, as the PC does:
// the digits are taken by PushPressedKey, and the character is pushed here
// when Alt is let go.
void PushReleasedKey(Machine& pc, SDL_Keycode key);

}  // namespace host
