#pragma once
#include <string_view>

#include "host/shared/key_table.h"

namespace host {

// The key of a KeyboardEvent (its code and key) on the PC's keyboard.
PcKey PcKeyOfBrowserKey(std::string_view code, std::string_view key);

// The modifiers as the page hands them in; Alt is not set for AltGr.
constexpr int BrowserShift = 1, BrowserCtrl = 2, BrowserAlt = 4, BrowserNumLock = 8;
HeldModifiers HeldOfBrowserBits(int bits);

}  // namespace host
