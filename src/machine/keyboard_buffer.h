#pragma once
#include <cstdint>

namespace host {

// The BIOS type-ahead buffer: (character code, scan code) pairs in the order
// typed. A full buffer drops further keys, as the BIOS does (it beeps).
struct KeyStroke {
  uint8_t Char;
  uint8_t Scan;
};

struct KeyboardBuffer {
  static constexpr int Capacity = 32;
  KeyStroke Keys[Capacity] = {};
  int Head = 0;
  int Count = 0;
};

bool PutKey(KeyboardBuffer& buffer, KeyStroke key);
bool TakeKey(KeyboardBuffer& buffer, KeyStroke& key);

}  // namespace host
