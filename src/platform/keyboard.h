#pragma once
#include <cstdint>

// Waits for a key. An extended key (arrows, function and editing keys) gives
// 0 first and its scan code on the next call.
uint8_t ReadKey();
void ResetKeyboardVariables();
