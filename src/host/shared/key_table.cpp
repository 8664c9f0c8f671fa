#include "key_table.h"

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
  PcKey Key;
  int Plain;
  int Shifted;
  int Ctrl;
  int Alt;
  bool Keypad = false;  // Num Lock, reversed by Shift, makes it type its digit
};

constexpr KeyRow Letter(char letter, int scan) {
  return {static_cast<PcKey>(static_cast<int>(PcKey::A) + letter - 'a'), Typed, Typed, scan << 8 | (letter - 'a' + 1),
          scan << 8};
}
// A key that types a sign: its Ctrl and Alt words.
constexpr KeyRow Sign(PcKey key, int ctrl, int alt) { return {key, Typed, Typed, ctrl, alt}; }
constexpr KeyRow Function(PcKey key, int plain, int shifted, int ctrl, int alt) {
  return {key, plain << 8, shifted << 8, ctrl << 8, alt << 8};
}
// A keypad key that is an editing key without Num Lock and types its sign
// with Shift (the word given); Alt with it is the BIOS's typing of a code in
// digits, which gives no key of its own.
constexpr KeyRow Pad(PcKey key, int plain, int shifted, int ctrl) { return {key, plain, shifted, ctrl, None, true}; }

// The IBM PC/AT enhanced keyboard's INT 16h table.
constexpr KeyRow Table[] = {
    {PcKey::Escape, 0x011B, 0x011B, 0x011B, 0x0100},
    {PcKey::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {PcKey::Tab, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {PcKey::Enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {PcKey::Space, Typed, Typed, 0x3920, 0x3920},
    Letter('a', 0x1E),
    Letter('b', 0x30),
    Letter('c', 0x2E),
    Letter('d', 0x20),
    Letter('e', 0x12),
    Letter('f', 0x21),
    Letter('g', 0x22),
    Letter('h', 0x23),
    Letter('i', 0x17),
    Letter('j', 0x24),
    Letter('k', 0x25),
    Letter('l', 0x26),
    Letter('m', 0x32),
    Letter('n', 0x31),
    Letter('o', 0x18),
    Letter('p', 0x19),
    Letter('q', 0x10),
    Letter('r', 0x13),
    Letter('s', 0x1F),
    Letter('t', 0x14),
    Letter('u', 0x16),
    Letter('v', 0x2F),
    Letter('w', 0x11),
    Letter('x', 0x2D),
    Letter('y', 0x15),
    Letter('z', 0x2C),
    Sign(PcKey::Digit1, None, 0x7800),
    Sign(PcKey::Digit2, 0x0300, 0x7900),
    Sign(PcKey::Digit3, None, 0x7A00),
    Sign(PcKey::Digit4, None, 0x7B00),
    Sign(PcKey::Digit5, None, 0x7C00),
    Sign(PcKey::Digit6, 0x071E, 0x7D00),
    Sign(PcKey::Digit7, None, 0x7E00),
    Sign(PcKey::Digit8, None, 0x7F00),
    Sign(PcKey::Digit9, None, 0x8000),
    Sign(PcKey::Digit0, None, 0x8100),
    Sign(PcKey::Minus, 0x0C1F, 0x8200),
    Sign(PcKey::Equals, None, 0x8300),
    Sign(PcKey::LeftBracket, 0x1A1B, 0x1A00),
    Sign(PcKey::RightBracket, 0x1B1D, 0x1B00),
    Sign(PcKey::Semicolon, None, 0x2700),
    Sign(PcKey::Quote, None, 0x2800),
    Sign(PcKey::BackQuote, None, 0x2900),
    Sign(PcKey::Backslash, 0x2B1C, 0x2B00),
    Sign(PcKey::Comma, None, 0x3300),
    Sign(PcKey::Period, None, 0x3400),
    Sign(PcKey::Slash, None, 0x3500),
    Function(PcKey::F1, 0x3B, 0x54, 0x5E, 0x68),
    Function(PcKey::F2, 0x3C, 0x55, 0x5F, 0x69),
    Function(PcKey::F3, 0x3D, 0x56, 0x60, 0x6A),
    Function(PcKey::F4, 0x3E, 0x57, 0x61, 0x6B),
    Function(PcKey::F5, 0x3F, 0x58, 0x62, 0x6C),
    Function(PcKey::F6, 0x40, 0x59, 0x63, 0x6D),
    Function(PcKey::F7, 0x41, 0x5A, 0x64, 0x6E),
    Function(PcKey::F8, 0x42, 0x5B, 0x65, 0x6F),
    Function(PcKey::F9, 0x43, 0x5C, 0x66, 0x70),
    Function(PcKey::F10, 0x44, 0x5D, 0x67, 0x71),
    Function(PcKey::F11, 0x85, 0x87, 0x89, 0x8B),
    Function(PcKey::F12, 0x86, 0x88, 0x8A, 0x8C),
    // The grey editing keys.
    Function(PcKey::Insert, 0x52, 0x52, 0x92, 0xA2),
    Function(PcKey::Delete, 0x53, 0x53, 0x93, 0xA3),
    Function(PcKey::Home, 0x47, 0x47, 0x77, 0x97),
    Function(PcKey::End, 0x4F, 0x4F, 0x75, 0x9F),
    Function(PcKey::PageUp, 0x49, 0x49, 0x84, 0x99),
    Function(PcKey::PageDown, 0x51, 0x51, 0x76, 0xA1),
    Function(PcKey::Up, 0x48, 0x48, 0x8D, 0x98),
    Function(PcKey::Down, 0x50, 0x50, 0x91, 0xA0),
    Function(PcKey::Left, 0x4B, 0x4B, 0x73, 0x9B),
    Function(PcKey::Right, 0x4D, 0x4D, 0x74, 0x9D),
    {PcKey::PrintScreen, None, None, 0x7200, None},  // alone it prints the screen, with Alt it is SysRq
    {PcKey::Pause, None, None, 0x0000, None},        // Ctrl+Break leaves an empty word
    // The keypad.
    Pad(PcKey::Pad7, 0x4700, 0x4737, 0x7700),
    Pad(PcKey::Pad8, 0x4800, 0x4838, 0x8D00),
    Pad(PcKey::Pad9, 0x4900, 0x4939, 0x8400),
    Pad(PcKey::Pad4, 0x4B00, 0x4B34, 0x7300),
    Pad(PcKey::Pad5, None, 0x4C35, 0x8F00),
    Pad(PcKey::Pad6, 0x4D00, 0x4D36, 0x7400),
    Pad(PcKey::Pad1, 0x4F00, 0x4F31, 0x7500),
    Pad(PcKey::Pad2, 0x5000, 0x5032, 0x9100),
    Pad(PcKey::Pad3, 0x5100, 0x5133, 0x7600),
    Pad(PcKey::Pad0, 0x5200, 0x5230, 0x9200),
    Pad(PcKey::PadPeriod, 0x5300, 0x532E, 0x9300),
    Sign(PcKey::PadDivide, 0x9500, 0xA400),
    Sign(PcKey::PadMultiply, 0x9600, 0x3700),
    Sign(PcKey::PadMinus, 0x8E00, 0x4A00),
    Sign(PcKey::PadPlus, 0x9000, 0x4E00),
    {PcKey::PadEnter, 0x1C0D, 0x1C0D, 0x1C0A, 0xA600},
};

// Set by a press with Ctrl or Alt, or one that typed its sign, for the text a
// host sends after it.
bool DropTypedText = false;

// Alt held while keypad digits are typed gives the character of that code
// (modulo 256) when Alt is let go, as the BIOS does; any other key ends it.
// Code 0 gives nothing.
struct AltCodeEntry {
  int Code = 0;
  bool Typed = false;
};
AltCodeEntry AltCode;

int KeypadDigit(PcKey key) {
  return key >= PcKey::Pad0 && key <= PcKey::Pad9 ? static_cast<int>(key) - static_cast<int>(PcKey::Pad0) : -1;
}

}  // namespace

std::optional<KeyStroke> TranslatePcKey(PcKey key, HeldModifiers held) {
  for (const KeyRow& row : Table) {
    if (row.Key != key) continue;
    // Shift undoes Num Lock on the keypad, and without it types the signs.
    int word = held.Alt                     ? row.Alt
               : held.Ctrl                  ? row.Ctrl
               : row.Keypad && held.NumLock ? (held.Shift ? row.Plain : Typed)
               : held.Shift                 ? row.Shifted
                                            : row.Plain;
    if (word < 0) return std::nullopt;
    return KeyStroke{static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
  }
  return std::nullopt;
}

void PushTypedText(Machine& pc, std::string_view utf8) {
  if (DropTypedText) return;
  // The program reads only the character of a typed key; the space bar's scan
  // code is the one a program might look at.
  for (char character : Utf8ToCp437(utf8)) {
    auto code = static_cast<uint8_t>(character);
    PushKey(pc, code, code == ' ' ? 0x39 : 0);
  }
}

void PushPcKeyPress(Machine& pc, PcKey key, HeldModifiers held) {
  DropTypedText = held.Alt || held.Ctrl;
  if (int digit = KeypadDigit(key); digit >= 0 && held.Alt && !held.Ctrl) {
    AltCode.Code = (AltCode.Code * 10 + digit) % 256;
    AltCode.Typed = true;
    return;
  }
  if (key != PcKey::Alt && key != PcKey::Modifier) AltCode = {};
  std::optional<KeyStroke> stroke = TranslatePcKey(key, held);
  if (!stroke) return;
  PushKey(pc, stroke->Char, stroke->Scan);
  // A keypad sign typed here: the text a host may send for it would type it twice.
  bool keypad = KeypadDigit(key) >= 0 || key == PcKey::PadPeriod;
  if (keypad && stroke->Char != 0) DropTypedText = true;
}

void PushPcKeyRelease(Machine& pc, PcKey key) {
  if (key != PcKey::Alt) return;
  if (AltCode.Typed && AltCode.Code != 0) PushKey(pc, static_cast<uint8_t>(AltCode.Code), 0);  // 0 gives nothing
  AltCode = {};
}

}  // namespace host
