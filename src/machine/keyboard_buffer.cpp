#include "keyboard_buffer.h"

namespace host {

bool PutKey(KeyboardBuffer& buffer, KeyStroke key) {
  if (buffer.Count == KeyboardBuffer::Capacity) return false;
  buffer.Keys[(buffer.Head + buffer.Count) % KeyboardBuffer::Capacity] = key;
  ++buffer.Count;
  return true;
}

bool TakeKey(KeyboardBuffer& buffer, KeyStroke& key) {
  if (buffer.Count == 0) return false;
  key = buffer.Keys[buffer.Head];
  buffer.Head = (buffer.Head + 1) % KeyboardBuffer::Capacity;
  --buffer.Count;
  return true;
}

bool PeekKey(const KeyboardBuffer& buffer, KeyStroke& key) {
  if (buffer.Count == 0) return false;
  key = buffer.Keys[buffer.Head];
  return true;
}

}  // namespace host
