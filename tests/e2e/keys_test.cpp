#include "host/sdl_keys/keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  SDL_Keycode Key;
  uint16_t Modifiers;
  int Word;  // AX as interrupt 16h function 00h gives it, -1 for no key
  const char* Name;
};

constexpr int NoKey = -1;
constexpr uint16_t Shift = KMOD_LSHIFT, Ctrl = KMOD_LCTRL, Alt = KMOD_LALT, Num = KMOD_NUM;

const Case Cases[] = {
    // Keys that type text leave it to the text input.
    {SDLK_a, 0, NoKey, "a"},
    {SDLK_a, Shift, NoKey, "Shift+A"},
    {SDLK_7, 0, NoKey, "7"},
    {SDLK_SPACE, 0, NoKey, "space"},
    {SDLK_MINUS, Shift, NoKey, "Shift+-"},
    // Ctrl with letters: 1 to 26 by the letter, whatever else is held.
    {SDLK_a, Ctrl, 0x1E01, "Ctrl+A"},
    {SDLK_z, Ctrl, 0x2C1A, "Ctrl+Z"},
    {SDLK_z, KMOD_RCTRL | Shift, 0x2C1A, "Shift+right Ctrl+Z"},
    {SDLK_y, Ctrl, 0x1519, "Ctrl+Y"},
    {SDLK_h, Ctrl, 0x2308, "Ctrl+H"},
    {SDLK_m, Ctrl, 0x320D, "Ctrl+M"},
    {SDLK_c, Ctrl | KMOD_CAPS, 0x2E03, "Ctrl+C with Caps Lock"},
    // Ctrl with signs and digits: the few the PC gives, and nothing for the rest.
    {SDLK_2, Ctrl, 0x0300, "Ctrl+2"},
    {SDLK_6, Ctrl, 0x071E, "Ctrl+6"},
    {SDLK_MINUS, Ctrl, 0x0C1F, "Ctrl+-"},
    {SDLK_LEFTBRACKET, Ctrl, 0x1A1B, "Ctrl+["},
    {SDLK_RIGHTBRACKET, Ctrl, 0x1B1D, "Ctrl+]"},
    {SDLK_BACKSLASH, Ctrl, 0x2B1C, "Ctrl+\\"},
    {SDLK_1, Ctrl, NoKey, "Ctrl+1"},
    {SDLK_SEMICOLON, Ctrl, NoKey, "Ctrl+;"},
    {SDLK_SPACE, Ctrl, 0x3920, "Ctrl+space"},
    // Alt with letters, digits and signs: 0 and the Alt scan code.
    {SDLK_a, Alt, 0x1E00, "Alt+A"},
    {SDLK_q, KMOD_RALT, 0x1000, "right Alt+Q"},
    {SDLK_x, Alt | Ctrl, 0x2D00, "Ctrl+Alt+X: Alt comes first"},
    {SDLK_1, Alt, 0x7800, "Alt+1"},
    {SDLK_0, Alt, 0x8100, "Alt+0"},
    {SDLK_MINUS, Alt, 0x8200, "Alt+-"},
    {SDLK_EQUALS, Alt, 0x8300, "Alt+="},
    {SDLK_SLASH, Alt, 0x3500, "Alt+/"},
    // AltGr types the layout's signs: it is no Alt.
    {SDLK_q, KMOD_RALT | KMOD_MODE, NoKey, "AltGr+Q"},
    // Enter, Backspace, Tab, Escape.
    {SDLK_RETURN, 0, 0x1C0D, "Enter"},
    {SDLK_RETURN, Shift, 0x1C0D, "Shift+Enter"},
    {SDLK_RETURN, Ctrl, 0x1C0A, "Ctrl+Enter"},
    {SDLK_RETURN, Alt, 0x1C00, "Alt+Enter"},
    {SDLK_BACKSPACE, 0, 0x0E08, "Backspace"},
    {SDLK_BACKSPACE, Ctrl, 0x0E7F, "Ctrl+Backspace"},
    {SDLK_BACKSPACE, Alt, 0x0E00, "Alt+Backspace"},
    {SDLK_TAB, 0, 0x0F09, "Tab"},
    {SDLK_TAB, Shift, 0x0F00, "Shift+Tab"},
    {SDLK_TAB, Ctrl, 0x9400, "Ctrl+Tab"},
    {SDLK_ESCAPE, 0, 0x011B, "Escape"},
    {SDLK_ESCAPE, Shift | Ctrl, 0x011B, "Ctrl+Shift+Escape"},
    {SDLK_ESCAPE, Alt, 0x0100, "Alt+Escape"},
    // Function keys.
    {SDLK_F1, 0, 0x3B00, "F1"},
    {SDLK_F10, 0, 0x4400, "F10"},
    {SDLK_F1, Shift, 0x5400, "Shift+F1"},
    {SDLK_F7, Shift, 0x5A00, "Shift+F7"},
    {SDLK_F10, Shift, 0x5D00, "Shift+F10"},
    {SDLK_F1, Ctrl, 0x5E00, "Ctrl+F1"},
    {SDLK_F10, Ctrl, 0x6700, "Ctrl+F10"},
    {SDLK_F1, Alt, 0x6800, "Alt+F1"},
    {SDLK_F10, Alt, 0x7100, "Alt+F10"},
    {SDLK_F11, 0, 0x8500, "F11"},
    {SDLK_F12, 0, 0x8600, "F12"},
    {SDLK_F11, Shift, 0x8700, "Shift+F11"},
    {SDLK_F12, Ctrl, 0x8A00, "Ctrl+F12"},
    {SDLK_F12, Alt, 0x8C00, "Alt+F12"},
    // The grey editing keys, with 00h where function 10h gives E0h.
    {SDLK_UP, 0, 0x4800, "up"},
    {SDLK_DOWN, Shift, 0x5000, "Shift+down"},
    {SDLK_LEFT, Ctrl, 0x7300, "Ctrl+left"},
    {SDLK_RIGHT, Ctrl, 0x7400, "Ctrl+right"},
    {SDLK_UP, Ctrl, 0x8D00, "Ctrl+up"},
    {SDLK_DOWN, Ctrl, 0x9100, "Ctrl+down"},
    {SDLK_HOME, Ctrl, 0x7700, "Ctrl+Home"},
    {SDLK_END, Ctrl, 0x7500, "Ctrl+End"},
    {SDLK_PAGEUP, Ctrl, 0x8400, "Ctrl+PgUp"},
    {SDLK_PAGEDOWN, Ctrl, 0x7600, "Ctrl+PgDn"},
    {SDLK_INSERT, Ctrl, 0x9200, "Ctrl+Insert"},
    {SDLK_DELETE, 0, 0x5300, "Delete"},
    {SDLK_DELETE, Ctrl, 0x9300, "Ctrl+Delete"},
    {SDLK_UP, Alt, 0x9800, "Alt+up"},
    {SDLK_DOWN, Alt, 0xA000, "Alt+down"},
    {SDLK_LEFT, Alt, 0x9B00, "Alt+left"},
    {SDLK_RIGHT, Alt, 0x9D00, "Alt+right"},
    {SDLK_HOME, Alt, 0x9700, "Alt+Home"},
    {SDLK_PAGEDOWN, Alt, 0xA100, "Alt+PgDn"},
    {SDLK_DELETE, Alt, 0xA300, "Alt+Delete"},
    {SDLK_UP, Num, 0x4800, "up with Num Lock: a grey key ignores it"},
    {SDLK_PRINTSCREEN, Ctrl, 0x7200, "Ctrl+PrtSc"},
    {SDLK_PRINTSCREEN, 0, NoKey, "PrtSc"},
    {SDLK_PAUSE, Ctrl, 0x0000, "Ctrl+Break"},
    // The keypad without Num Lock: the editing keys; with it, the digits as text.
    {SDLK_KP_8, 0, 0x4800, "keypad up"},
    {SDLK_KP_7, 0, 0x4700, "keypad Home"},
    {SDLK_KP_1, 0, 0x4F00, "keypad End"},
    {SDLK_KP_3, 0, 0x5100, "keypad PgDn"},
    {SDLK_KP_0, 0, 0x5200, "keypad Insert"},
    {SDLK_KP_PERIOD, 0, 0x5300, "keypad Delete"},
    {SDLK_KP_5, 0, NoKey, "keypad 5"},
    {SDLK_KP_4, Ctrl, 0x7300, "Ctrl+keypad left"},
    {SDLK_KP_5, Ctrl, 0x8F00, "Ctrl+keypad 5"},
    {SDLK_KP_9, Ctrl, 0x8400, "Ctrl+keypad PgUp"},
    {SDLK_KP_8, Num, NoKey, "keypad 8 with Num Lock"},
    {SDLK_KP_PERIOD, Num, NoKey, "keypad . with Num Lock"},
    {SDLK_KP_8, Num | Shift, 0x4800, "Shift+keypad 8 with Num Lock: up"},
    {SDLK_KP_8, Shift, 0x4838, "Shift+keypad 8 without Num Lock: 8"},
    {SDLK_KP_5, Shift, 0x4C35, "Shift+keypad 5 without Num Lock: 5"},
    {SDLK_KP_PERIOD, Shift, 0x532E, "Shift+keypad . without Num Lock: ."},
    {SDLK_KP_6, Num | Ctrl, 0x7400, "Ctrl+keypad 6 with Num Lock"},
    {SDLK_KP_2, Alt, NoKey, "Alt+keypad 2: a digit of a typed code"},
    // The keypad's grey keys.
    {SDLK_KP_ENTER, 0, 0x1C0D, "keypad Enter"},
    {SDLK_KP_ENTER, Ctrl, 0x1C0A, "Ctrl+keypad Enter"},
    {SDLK_KP_ENTER, Alt, 0xA600, "Alt+keypad Enter"},
    {SDLK_KP_DIVIDE, 0, NoKey, "keypad /"},
    {SDLK_KP_DIVIDE, Ctrl, 0x9500, "Ctrl+keypad /"},
    {SDLK_KP_MULTIPLY, Alt, 0x3700, "Alt+keypad *"},
    {SDLK_KP_MINUS, Ctrl, 0x8E00, "Ctrl+keypad -"},
    {SDLK_KP_PLUS, Alt, 0x4E00, "Alt+keypad +"},
    // Keys the PC's BIOS gives nothing for.
    {SDLK_LCTRL, Ctrl, NoKey, "Ctrl alone"},
    {SDLK_LSHIFT, Shift, NoKey, "Shift alone"},
    {SDLK_CAPSLOCK, 0, NoKey, "Caps Lock"},
    {SDLK_NUMLOCKCLEAR, Num, NoKey, "Num Lock"},
    {SDLK_LGUI, 0, NoKey, "the logo key"},
};

TEST(KeyTable, EachKeyGivesWhatTheBiosGives) {
  for (const Case& c : Cases) {
    std::optional<host::KeyStroke> stroke = host::TranslatePressedKey(c.Key, c.Modifiers);
    int word = stroke ? stroke->Scan << 8 | stroke->Char : NoKey;
    EXPECT_EQ(word, c.Word) << c.Name;
  }
}

TEST(KeyTable, CtrlGivesEveryLetterItsCode) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::optional<host::KeyStroke> ctrl = host::TranslatePressedKey(letter, KMOD_LCTRL);
    std::optional<host::KeyStroke> alt = host::TranslatePressedKey(letter, KMOD_LALT);
    ASSERT_TRUE(ctrl && alt) << letter;
    EXPECT_EQ(ctrl->Char, letter - 'a' + 1) << letter;
    EXPECT_EQ(alt->Char, 0) << letter;
    EXPECT_EQ(alt->Scan, ctrl->Scan) << "the same key: " << letter;
    EXPECT_FALSE(host::TranslatePressedKey(letter, 0)) << "typed as text: " << letter;
  }
}

// Typed text and key presses together, as SDL delivers them: the press, then
// the text it types.
TEST(KeyTable, APressWithCtrlOrAltTypesNoText) {
  host::Machine pc;
  auto taken = [&pc] {
    std::string keys;
    host::KeyStroke key{};
    while (host::TakeKey(pc.Keys, key)) keys += std::to_string(key.Scan) + "/" + std::to_string(key.Char) + " ";
    return keys;
  };
  host::PushPressedKey(pc, SDLK_a, 0);
  host::PushTypedText(pc, "a");
  EXPECT_EQ(taken(), "0/97 ");
  host::PushPressedKey(pc, SDLK_q, KMOD_LALT);
  host::PushTypedText(pc, "q");
  EXPECT_EQ(taken(), "16/0 ");
  host::PushPressedKey(pc, SDLK_1, KMOD_LCTRL);
  host::PushTypedText(pc, "1");
  EXPECT_EQ(taken(), "");
  host::PushPressedKey(pc, SDLK_q, KMOD_RALT | KMOD_MODE);  // AltGr as Wayland gives it
  host::PushTypedText(pc, "@");
  EXPECT_EQ(taken(), "0/64 ");
  // X11 gives AltGr as the right Alt alone: the text queued behind the press tells.
  host::PushPressedKey(pc, SDLK_q, KMOD_RALT, "@");  // AltGr+Q under de
  host::PushTypedText(pc, "@");
  EXPECT_EQ(taken(), "0/64 ");
  host::PushPressedKey(pc, SDLK_q, KMOD_RALT, "q");  // the right Alt of a layout without AltGr
  host::PushTypedText(pc, "q");
  EXPECT_EQ(taken(), "16/0 ");
  host::PushPressedKey(pc, SDLK_q, KMOD_RALT | KMOD_LSHIFT, "Q");
  host::PushTypedText(pc, "Q");
  EXPECT_EQ(taken(), "16/0 ");
  host::PushPressedKey(pc, SDLK_KP_1, KMOD_LSHIFT);  // Shift with keypad 1, Num Lock off: 1
  EXPECT_EQ(taken(), "79/49 ");
  host::PushPressedKey(pc, SDLK_KP_1, KMOD_LSHIFT, "1");  // and a host that also sends its text
  host::PushTypedText(pc, "1");
  EXPECT_EQ(taken(), "79/49 ");
  host::PushPressedKey(pc, SDLK_KP_4, KMOD_NUM);
  host::PushTypedText(pc, "4");
  EXPECT_EQ(taken(), "0/52 ");
}

// Alt held while keypad digits are typed: the character of that code when Alt
// is let go, with or without Num Lock; another key in between ends it.
TEST(KeyTable, AltWithKeypadDigitsTypesACharacterByItsCode) {
  host::Machine pc;
  auto typeCode = [&pc](std::initializer_list<SDL_Keycode> digits, uint16_t lock) {
    host::PushPressedKey(pc, SDLK_LALT, KMOD_LALT | lock);
    for (SDL_Keycode digit : digits) {
      host::PushPressedKey(pc, digit, KMOD_LALT | lock);
      host::PushTypedText(pc, "9");  // text SDL may send for a keypad digit: dropped
    }
    host::PushReleasedKey(pc, SDLK_LALT);
    std::string keys;
    host::KeyStroke key{};
    while (host::TakeKey(pc.Keys, key)) keys += std::to_string(key.Scan) + "/" + std::to_string(key.Char) + " ";
    return keys;
  };
  EXPECT_EQ(typeCode({SDLK_KP_6, SDLK_KP_5}, 0), "0/65 ");
  EXPECT_EQ(typeCode({SDLK_KP_1, SDLK_KP_3, SDLK_KP_0}, KMOD_NUM), "0/130 ") << "with Num Lock too";
  EXPECT_EQ(typeCode({SDLK_KP_3, SDLK_KP_2, SDLK_KP_1}, 0), "0/65 ") << "modulo 256";
  EXPECT_EQ(typeCode({SDLK_KP_0}, 0), "") << "code 0 gives nothing";
  EXPECT_EQ(typeCode({}, 0), "") << "Alt alone gives nothing";
  EXPECT_EQ(typeCode({SDLK_KP_6, SDLK_x, SDLK_KP_5}, 0), "45/0 0/5 ") << "Alt+X between ends the first code";
}

}  // namespace
