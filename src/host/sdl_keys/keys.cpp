#include "keys.h"

#include "codepage/code_page_437.h"
#include "host/shared/key_table.h"

namespace host {

namespace {

// SDL's key codes as the keys of the PC keyboard: by what the layout makes of
// each key (SDL's key code, not the place of the key).
PcKey PcKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<PcKey>(static_cast<int>(PcKey::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<PcKey>(static_cast<int>(PcKey::Digit0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<PcKey>(static_cast<int>(PcKey::F1) + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    return static_cast<PcKey>(static_cast<int>(PcKey::Pad1) + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_ESCAPE:
      return PcKey::Escape;
    case SDLK_BACKSPACE:
      return PcKey::Backspace;
    case SDLK_TAB:
      return PcKey::Tab;
    case SDLK_RETURN:
      return PcKey::Enter;
    case SDLK_SPACE:
      return PcKey::Space;
    case SDLK_MINUS:
      return PcKey::Minus;
    case SDLK_EQUALS:
      return PcKey::Equals;
    case SDLK_LEFTBRACKET:
      return PcKey::LeftBracket;
    case SDLK_RIGHTBRACKET:
      return PcKey::RightBracket;
    case SDLK_SEMICOLON:
      return PcKey::Semicolon;
    case SDLK_QUOTE:
      return PcKey::Quote;
    case SDLK_BACKQUOTE:
      return PcKey::BackQuote;
    case SDLK_BACKSLASH:
      return PcKey::Backslash;
    case SDLK_COMMA:
      return PcKey::Comma;
    case SDLK_PERIOD:
      return PcKey::Period;
    case SDLK_SLASH:
      return PcKey::Slash;
    case SDLK_INSERT:
      return PcKey::Insert;
    case SDLK_DELETE:
      return PcKey::Delete;
    case SDLK_HOME:
      return PcKey::Home;
    case SDLK_END:
      return PcKey::End;
    case SDLK_PAGEUP:
      return PcKey::PageUp;
    case SDLK_PAGEDOWN:
      return PcKey::PageDown;
    case SDLK_UP:
      return PcKey::Up;
    case SDLK_DOWN:
      return PcKey::Down;
    case SDLK_LEFT:
      return PcKey::Left;
    case SDLK_RIGHT:
      return PcKey::Right;
    case SDLK_PRINTSCREEN:
      return PcKey::PrintScreen;
    case SDLK_PAUSE:
      return PcKey::Pause;
    case SDLK_KP_0:
      return PcKey::Pad0;
    case SDLK_KP_PERIOD:
      return PcKey::PadPeriod;
    case SDLK_KP_DIVIDE:
      return PcKey::PadDivide;
    case SDLK_KP_MULTIPLY:
      return PcKey::PadMultiply;
    case SDLK_KP_MINUS:
      return PcKey::PadMinus;
    case SDLK_KP_PLUS:
      return PcKey::PadPlus;
    case SDLK_KP_ENTER:
      return PcKey::PadEnter;
    case SDLK_LALT:
    case SDLK_RALT:
      return PcKey::Alt;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_CAPSLOCK:
      return PcKey::Modifier;
    default:
      return PcKey::Other;
  }
}

// The right Alt of many layouts is AltGr, which SDL reports as the mode key:
// it types the layout's third signs, and is no Alt.
HeldModifiers HeldOf(uint16_t modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
          (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_MODE) == 0, (modifiers & KMOD_NUM) != 0};
}

// On X11 SDL reports AltGr (ISO_Level3_Shift) as the right Alt alone, as it
// reports the right Alt of a layout that has no AltGr. The text the press
// types tells them apart: AltGr+Q under de types @, a sign the key does not
// type by itself; Alt+Q types the key's own q, which the Alt word replaces.
bool TypesThirdSign(SDL_Keycode key, uint16_t modifiers, std::string_view text) {
  if ((modifiers & KMOD_RALT) == 0 || (modifiers & (KMOD_LALT | KMOD_CTRL)) != 0 || text.empty()) return false;
  char32_t sign = 0;
  if (DecodeUtf8(text, 0, sign) == 0) return false;
  char32_t own = static_cast<char32_t>(key);
  char32_t capital = key >= SDLK_a && key <= SDLK_z ? own - 'a' + 'A' : own;
  return sign != own && sign != capital;
}

}  // namespace

std::optional<KeyStroke> TranslatePressedKey(SDL_Keycode key, uint16_t modifiers) {
  return TranslatePcKey(PcKeyOf(key), HeldOf(modifiers));
}

void PushTypedText(Machine& pc, const char* utf8) { PushTypedText(pc, std::string_view(utf8)); }

void PushPressedKey(Machine& pc, SDL_Keycode key, uint16_t modifiers, std::string_view text) {
  if (TypesThirdSign(key, modifiers, text)) modifiers &= static_cast<uint16_t>(~KMOD_RALT);
  PushPcKeyPress(pc, PcKeyOf(key), HeldOf(modifiers));
}

void PushReleasedKey(Machine& pc, SDL_Keycode key) { PushPcKeyRelease(pc, PcKeyOf(key)); }

}  // namespace host
