#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// The keys the main loop acts on: those that both text fields ignore
// entirely, Ctrl with a letter (codes 1 to 26) but Backspace, Tab and Enter,
// the extended keys whose scan code is above 131, and Alt+R and Alt+I. Every other key waits
// in the keyboard buffer, in its order, for the next text field: the newest
// seven of them, so that the buffer always has room for command keys.
bool IsCommandKey(KeyRecord key);
// Takes the command keys out of the buffer and acts on each in turn.
void TakeCommandKeys();
