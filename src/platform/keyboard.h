#pragma once
#include <cstdint>

// A key as the BIOS keeps it: its character code, 0 for an extended key
// (arrows, function and editing keys, Alt with a key), and its scan code.
struct KeyRecord {
  uint8_t Char = 0;
  uint8_t Scan = 0;
};

// Waits for a key. An extended key (arrows, function and editing keys) gives
// 0 first and its scan code on the next call.
uint8_t ReadKey();
// Whether a key waits, and which, without taking it. An extended key whose
// scan code ReadKey still owes is the key waiting, as it was typed.
bool KeyWaiting(KeyRecord& key);
// Puts a key after the ones waiting, as if it had been typed; false when the
// buffer is full (it holds 15), and then the key is not stored.
bool StoreKey(KeyRecord key);
// Holds back the keyboard's interrupt, so that keys typed meanwhile wait
// outside the buffer, and lets it through again, those keys after the ones
// waiting. Between the two the buffer can be taken apart and put together.
void HoldKeyboard();
void ReleaseKeyboard();
void ResetKeyboardVariables();
