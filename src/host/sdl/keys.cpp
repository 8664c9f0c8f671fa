#include "keys.h"

#include <string>

#include "cp437.h"

namespace host {

namespace {

struct KeyTranslation {
  SDL_Keycode Key;
  uint8_t Char;  // 0 for an extended key
  uint8_t Scan;
};

constexpr KeyTranslation Translations[] = {
    {SDLK_RETURN, 13, 0x1C}, {SDLK_KP_ENTER, 13, 0x1C}, {SDLK_BACKSPACE, 8, 0x0E},
    {SDLK_ESCAPE, 27, 0x01}, {SDLK_UP, 0, 72},          {SDLK_DOWN, 0, 80},
    {SDLK_LEFT, 0, 75},      {SDLK_RIGHT, 0, 77},       {SDLK_HOME, 0, 71},
    {SDLK_END, 0, 79},       {SDLK_PAGEUP, 0, 73},      {SDLK_PAGEDOWN, 0, 81},
    {SDLK_INSERT, 0, 82},    {SDLK_DELETE, 0, 83},      {SDLK_F1, 0, 59},
    {SDLK_F2, 0, 60},        {SDLK_F3, 0, 61},          {SDLK_F4, 0, 62},
    {SDLK_F5, 0, 63},        {SDLK_F6, 0, 64},          {SDLK_F7, 0, 65},
    {SDLK_F8, 0, 66},        {SDLK_F9, 0, 67},          {SDLK_F10, 0, 68},
};

}  // namespace

void PushTypedText(Machine& pc, const char* utf8) {
  // The program reads only the character of a typed key; the space bar's scan
  // code is the one a program might look at.
  for (char character : Utf8ToCp437(utf8)) {
    auto code = static_cast<uint8_t>(character);
    PushKey(pc, code, code == ' ' ? 0x39 : 0);
  }
}

void PushPressedKey(Machine& pc, SDL_Keycode key) {
  for (const KeyTranslation& translation : Translations) {
    if (translation.Key != key) continue;
    PushKey(pc, translation.Char, translation.Scan);
    return;
  }
}

}  // namespace host
