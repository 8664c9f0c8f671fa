#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/machine.h"

namespace host {

// Keys into the BIOS buffer as (character, scan code), the pairs interrupt
// 16h function 00h gives on a PC keyboard, for every host: each names its
// keys as below and hands in typed text apart. Typed text is what the
// layout types; the key presses give the rest: Enter, Backspace, Tab,
// Escape, the function, editing and keypad keys, and Ctrl or Alt with a key.

// A key of the PC/AT enhanced keyboard, by what the layout makes of it (so
// Ctrl+Z is 26 on every layout). Letters, digits, function keys and keypad
// digits are each in order.
enum class PcKey : uint8_t {
  Escape,
  Backspace,
  Tab,
  Enter,
  Space,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Minus,
  Equals,
  LeftBracket,
  RightBracket,
  Semicolon,
  Quote,
  BackQuote,
  Backslash,
  Comma,
  Period,
  Slash,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Insert,
  Delete,
  Home,
  End,
  PageUp,
  PageDown,
  Up,
  Down,
  Left,
  Right,
  PrintScreen,
  Pause,
  Pad0,
  Pad1,
  Pad2,
  Pad3,
  Pad4,
  Pad5,
  Pad6,
  Pad7,
  Pad8,
  Pad9,
  PadPeriod,
  PadDivide,
  PadMultiply,
  PadMinus,
  PadPlus,
  PadEnter,
  Alt,       // either Alt (AltGr is no Alt: it types the layout's third signs)
  Modifier,  // Shift, Ctrl, the system keys, Caps Lock and Num Lock
  Other,     // a key the PC keyboard has not
};

struct HeldModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;  // not AltGr
  bool NumLock = false;
};

// What a press of key with the modifiers held gives, or nothing where typed
// text brings the key or the PC's keyboard gives nothing. Alt outranks Ctrl,
// Ctrl outranks Shift, as in the BIOS; Num Lock, reversed by Shift, makes the
// keypad type its digits (as text) instead of being the editing keys.
std::optional<KeyStroke> TranslatePcKey(PcKey key, HeldModifiers held);

void PushTypedText(Machine& pc, std::string_view utf8);
// Pushes what TranslatePcKey gives. With Ctrl or Alt held the press types no
// text: the text a host may still send for it is dropped.
void PushPcKeyPress(Machine& pc, PcKey key, HeldModifiers held);
// Alt with keypad digits types the character of that code, as the PC does:
// the digits are taken by PushPcKeyPress, and the character is pushed here
// when Alt is let go.
void PushPcKeyRelease(Machine& pc, PcKey key);

}  // namespace host
