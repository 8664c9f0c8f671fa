// The browser's keys through the PC keyboard's table: a KeyboardEvent's code
// names the key's place, its key what the layout makes of it. Letters are
// taken by what the layout types (Ctrl+Z is 26 on every layout), as the
// window host takes SDL's key codes; the other keys by their place.
#include "web_keys.h"

#include <cstring>
#include <string_view>

namespace host {

namespace {

struct NamedKey {
  std::string_view Code;
  PcKey Key;
};

constexpr NamedKey Named[] = {
    {"Escape", PcKey::Escape},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"Enter", PcKey::Enter},
    {"Space", PcKey::Space},
    {"Minus", PcKey::Minus},
    {"Equal", PcKey::Equals},
    {"BracketLeft", PcKey::LeftBracket},
    {"BracketRight", PcKey::RightBracket},
    {"Semicolon", PcKey::Semicolon},
    {"Quote", PcKey::Quote},
    {"Backquote", PcKey::BackQuote},
    {"Backslash", PcKey::Backslash},
    {"IntlBackslash", PcKey::Backslash},
    {"Comma", PcKey::Comma},
    {"Period", PcKey::Period},
    {"Slash", PcKey::Slash},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},
    {"PageDown", PcKey::PageDown},
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"PrintScreen", PcKey::PrintScreen},
    {"Pause", PcKey::Pause},
    {"NumpadDecimal", PcKey::PadPeriod},
    {"NumpadDivide", PcKey::PadDivide},
    {"NumpadMultiply", PcKey::PadMultiply},
    {"NumpadSubtract", PcKey::PadMinus},
    {"NumpadAdd", PcKey::PadPlus},
    {"NumpadEnter", PcKey::PadEnter},
    {"AltLeft", PcKey::Alt},
    {"AltRight", PcKey::Alt},
    {"ShiftLeft", PcKey::Modifier},
    {"ShiftRight", PcKey::Modifier},
    {"ControlLeft", PcKey::Modifier},
    {"ControlRight", PcKey::Modifier},
    {"MetaLeft", PcKey::Modifier},
    {"MetaRight", PcKey::Modifier},
    {"CapsLock", PcKey::Modifier},
    {"NumLock", PcKey::Modifier},
};

PcKey Offset(PcKey first, int by) { return static_cast<PcKey>(static_cast<int>(first) + by); }

// A digit of a name such as "F12" or "Numpad7" after its prefix, or -1.
int NumberAfter(std::string_view name, std::string_view prefix, int most) {
  if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() || name.size() > prefix.size() + 2)
    return -1;
  int number = 0;
  for (char digit : name.substr(prefix.size())) {
    if (digit < '0' || digit > '9') return -1;
    number = number * 10 + (digit - '0');
  }
  return number <= most ? number : -1;
}

}  // namespace

PcKey PcKeyOfBrowserKey(std::string_view code, std::string_view key) {
  // AltGr is no Alt: it types the layout's third signs.
  if (key == "AltGraph") return PcKey::Modifier;
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return Offset(PcKey::A, key[0] - 'a');
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') return Offset(PcKey::A, key[0] - 'A');
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return Offset(PcKey::A, code[3] - 'A');
  if (int digit = NumberAfter(code, "Digit", 9); digit >= 0) return Offset(PcKey::Digit0, digit);
  if (int digit = NumberAfter(code, "Numpad", 9); digit >= 0) return Offset(PcKey::Pad0, digit);
  if (int number = NumberAfter(code, "F", 12); number >= 1) return Offset(PcKey::F1, number - 1);
  for (const NamedKey& named : Named)
    if (named.Code == code) return named.Key;
  return PcKey::Other;
}

HeldModifiers HeldOfBrowserBits(int bits) {
  return {(bits & BrowserShift) != 0, (bits & BrowserCtrl) != 0, (bits & BrowserAlt) != 0,
          (bits & BrowserNumLock) != 0};
}

}  // namespace host
