#pragma once
#include <cstdint>

namespace host {

// The BIOS type-ahead buffer: (character code, scan code) pairs in the order
// typed. Like the BIOS's ring of 16 words, which keeps one free, it holds 15;
// a full buffer refuses further keys, as the BIOS does (it beeps).
struct KeyStroke {
  uint8_t Char;
  uint8_t Scan;
};

struct KeyboardBuffer {
  static constexpr int Capacity = 15;
  KeyStroke Keys[Capacity] = {};
  int Head = 0;
  int Count = 0;
};

bool PutKey(KeyboardBuffer& buffer, KeyStroke key);
bool TakeKey(KeyboardBuffer& buffer, KeyStroke& key);
// The key TakeKey would take, left in the buffer; false when it is empty.
bool PeekKey(const KeyboardBuffer& buffer, KeyStroke& key);

}  // namespace host
