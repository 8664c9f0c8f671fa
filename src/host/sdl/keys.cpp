#include "keys.h"

#include <string>

#include "codepage/typed_text.h"

namespace host {

namespace {

// A cell of the table: the word function 00h leaves in AX (scan code high,
// character low), or None. Grey keys give 00h where the enhanced BIOS's
// function 10h gives E0h, and the keys of the enhanced keyboard (F11, F12,
// Alt with an arrow, and the others past 84h) are given as function 10h gives
// them, as the BIOSes do that serve both functions alike, rather than dropped.
constexpr int None = -1;
constexpr int Typed = -2;  // the character comes as text input

struct KeyRow {
  SDL_Keycode Key;
  int Plain;
  int Shifted;
  int Ctrl;
  int Alt;
  bool Keypad = false;  // Num Lock, reversed by Shift, makes it type its digit
};

constexpr KeyRow Letter(char letter, int scan) {
  return {letter, Typed, Typed, scan << 8 | (letter - 'a' + 1), scan << 8};
}
// A key that types a sign: its Ctrl and Alt words.
constexpr KeyRow Sign(SDL_Keycode key, int ctrl, int alt) { return {key, Typed, Typed, ctrl, alt}; }
constexpr KeyRow Function(SDL_Keycode key, int plain, int shifted, int ctrl, int alt) {
  return {key, plain << 8, shifted << 8, ctrl << 8, alt << 8};
}
// A keypad key that is an editing key without Num Lock; Alt with it is the
// BIOS's typing of a code in digits, which gives no key of its own.
constexpr KeyRow Pad(SDL_Keycode key, int plain, int ctrl) {
  return {key, plain, plain, ctrl, None, true};
}

// The IBM PC/AT enhanced keyboard's INT 16h table.
constexpr KeyRow Table[] = {
    {SDLK_ESCAPE, 0x011B, 0x011B, 0x011B, 0x0100},
    {SDLK_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {SDLK_TAB, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {SDLK_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {SDLK_SPACE, Typed, Typed, 0x3920, 0x3920},
    Letter('a', 0x1E), Letter('b', 0x30), Letter('c', 0x2E), Letter('d', 0x20), Letter('e', 0x12),
    Letter('f', 0x21), Letter('g', 0x22), Letter('h', 0x23), Letter('i', 0x17), Letter('j', 0x24),
    Letter('k', 0x25), Letter('l', 0x26), Letter('m', 0x32), Letter('n', 0x31), Letter('o', 0x18),
    Letter('p', 0x19), Letter('q', 0x10), Letter('r', 0x13), Letter('s', 0x1F), Letter('t', 0x14),
    Letter('u', 0x16), Letter('v', 0x2F), Letter('w', 0x11), Letter('x', 0x2D), Letter('y', 0x15),
    Letter('z', 0x2C),
    Sign(SDLK_1, None, 0x7800), Sign(SDLK_2, 0x0300, 0x7900), Sign(SDLK_3, None, 0x7A00),
    Sign(SDLK_4, None, 0x7B00), Sign(SDLK_5, None, 0x7C00), Sign(SDLK_6, 0x071E, 0x7D00),
    Sign(SDLK_7, None, 0x7E00), Sign(SDLK_8, None, 0x7F00), Sign(SDLK_9, None, 0x8000),
    Sign(SDLK_0, None, 0x8100), Sign(SDLK_MINUS, 0x0C1F, 0x8200), Sign(SDLK_EQUALS, None, 0x8300),
    Sign(SDLK_LEFTBRACKET, 0x1A1B, 0x1A00), Sign(SDLK_RIGHTBRACKET, 0x1B1D, 0x1B00),
    Sign(SDLK_SEMICOLON, None, 0x2700), Sign(SDLK_QUOTE, None, 0x2800), Sign(SDLK_BACKQUOTE, None, 0x2900),
    Sign(SDLK_BACKSLASH, 0x2B1C, 0x2B00), Sign(SDLK_COMMA, None, 0x3300), Sign(SDLK_PERIOD, None, 0x3400),
    Sign(SDLK_SLASH, None, 0x3500),
    Function(SDLK_F1, 0x3B, 0x54, 0x5E, 0x68), Function(SDLK_F2, 0x3C, 0x55, 0x5F, 0x69),
    Function(SDLK_F3, 0x3D, 0x56, 0x60, 0x6A), Function(SDLK_F4, 0x3E, 0x57, 0x61, 0x6B),
    Function(SDLK_F5, 0x3F, 0x58, 0x62, 0x6C), Function(SDLK_F6, 0x40, 0x59, 0x63, 0x6D),
    Function(SDLK_F7, 0x41, 0x5A, 0x64, 0x6E), Function(SDLK_F8, 0x42, 0x5B, 0x65, 0x6F),
    Function(SDLK_F9, 0x43, 0x5C, 0x66, 0x70), Function(SDLK_F10, 0x44, 0x5D, 0x67, 0x71),
    Function(SDLK_F11, 0x85, 0x87, 0x89, 0x8B), Function(SDLK_F12, 0x86, 0x88, 0x8A, 0x8C),
    // The grey editing keys.
    Function(SDLK_INSERT, 0x52, 0x52, 0x92, 0xA2), Function(SDLK_DELETE, 0x53, 0x53, 0x93, 0xA3),
    Function(SDLK_HOME, 0x47, 0x47, 0x77, 0x97), Function(SDLK_END, 0x4F, 0x4F, 0x75, 0x9F),
    Function(SDLK_PAGEUP, 0x49, 0x49, 0x84, 0x99), Function(SDLK_PAGEDOWN, 0x51, 0x51, 0x76, 0xA1),
    Function(SDLK_UP, 0x48, 0x48, 0x8D, 0x98), Function(SDLK_DOWN, 0x50, 0x50, 0x91, 0xA0),
    Function(SDLK_LEFT, 0x4B, 0x4B, 0x73, 0x9B), Function(SDLK_RIGHT, 0x4D, 0x4D, 0x74, 0x9D),
    {SDLK_PRINTSCREEN, None, None, 0x7200, None},  // alone it prints the screen, with Alt it is SysRq
    {SDLK_PAUSE, None, None, 0x0000, None},        // Ctrl+Break leaves an empty word
    // The keypad.
    Pad(SDLK_KP_7, 0x4700, 0x7700), Pad(SDLK_KP_8, 0x4800, 0x8D00), Pad(SDLK_KP_9, 0x4900, 0x8400),
    Pad(SDLK_KP_4, 0x4B00, 0x7300), Pad(SDLK_KP_5, None, 0x8F00), Pad(SDLK_KP_6, 0x4D00, 0x7400),
    Pad(SDLK_KP_1, 0x4F00, 0x7500), Pad(SDLK_KP_2, 0x5000, 0x9100), Pad(SDLK_KP_3, 0x5100, 0x7600),
    Pad(SDLK_KP_0, 0x5200, 0x9200), Pad(SDLK_KP_PERIOD, 0x5300, 0x9300),
    Sign(SDLK_KP_DIVIDE, 0x9500, 0xA400), Sign(SDLK_KP_MULTIPLY, 0x9600, 0x3700),
    Sign(SDLK_KP_MINUS, 0x8E00, 0x4A00), Sign(SDLK_KP_PLUS, 0x9000, 0x4E00),
    {SDLK_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
};

// The right Alt of many layouts is AltGr, which SDL reports as the mode key:
// it types the layout's third signs, and is no Alt.
bool AltHeld(uint16_t modifiers) { return (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0; }

// Set by a press with Ctrl or Alt, for the text input SDL sends after it.
bool DropTypedText = false;

// Alt held while keypad digits are typed gives the character of that code
// (modulo 256) when Alt is let go, as the BIOS does; any other key ends it.
// Code 0 gives nothing.
struct AltCodeEntry {
  int Code = 0;
  bool Typed = false;
};
AltCodeEntry AltCode;

int KeypadDigit(SDL_Keycode key) {
  if (key == SDLK_KP_0) return 0;
  return key >= SDLK_KP_1 && key <= SDLK_KP_9 ? static_cast<int>(key - SDLK_KP_1) + 1 : -1;
}

bool IsModifierKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_NUMLOCKCLEAR: case SDLK_CAPSLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<KeyStroke> TranslatePressedKey(SDL_Keycode key, uint16_t modifiers) {
  for (const KeyRow& row : Table) {
    if (row.Key != key) continue;
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    int word = AltHeld(modifiers)                     ? row.Alt
               : (modifiers & KMOD_CTRL) != 0         ? row.Ctrl
               : row.Keypad && ((modifiers & KMOD_NUM) != 0) != shift ? Typed
               : shift                                ? row.Shifted
                                                      : row.Plain;
    if (word < 0) return std::nullopt;
    return KeyStroke{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
  }
  return std::nullopt;
}

void PushTypedText(Machine& pc, const char* utf8) {
  if (DropTypedText) return;
  // The program reads only the character of a typed key; the space bar's scan
  // code is the one a program might look at.
  for (char character : Utf8ToCp437(utf8)) {
    auto code = static_cast<uint8_t>(character);
    PushKey(pc, code, code == ' ' ? 0x39 : 0);
  }
}

void PushPressedKey(Machine& pc, SDL_Keycode key, uint16_t modifiers) {
  DropTypedText = AltHeld(modifiers) || (modifiers & KMOD_CTRL) != 0;
  if (int digit = KeypadDigit(key); digit >= 0 && AltHeld(modifiers) && (modifiers & KMOD_CTRL) == 0) {
    AltCode.Code = (AltCode.Code * 10 + digit) % 256;
    AltCode.Typed = true;
    return;
  }
  if (!IsModifierKey(key)) AltCode = {};
  if (std::optional<KeyStroke> stroke = TranslatePressedKey(key, modifiers)) PushKey(pc, stroke->Char, stroke->Scan);
}

void PushReleasedKey(Machine& pc, SDL_Keycode key) {
  if (key != SDLK_LALT && key != SDLK_RALT) return;
  if (AltCode.Typed && AltCode.Code != 0) PushKey(pc, static_cast<uint8_t>(AltCode.Code), 0);  // 0 gives nothing
  AltCode = {};
}

}  // namespace host
