#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

// A length-prefixed text of at most Capacity 8-bit character codes. Storing
// copies only what fits and leaves the positions behind the new length as
// they were, so a fixed field keeps its old tail (descriptions rely on it).
template <int Capacity>
struct Text {
  static_assert(Capacity > 0 && Capacity <= 255);
  uint8_t Length = 0;
  uint8_t Chars[Capacity] = {};

  std::string_view View() const { return {reinterpret_cast<const char*>(Chars), Length}; }
};

template <int Capacity>
void StoreText(Text<Capacity>& target, std::string_view source) {
  size_t count = source.size() < Capacity ? source.size() : Capacity;
  if (count > 0) std::memcpy(target.Chars, source.data(), count);  // an empty view may hold no pointer
  target.Length = static_cast<uint8_t>(count);
}

template <int Capacity, int SourceCapacity>
void StoreText(Text<Capacity>& target, const Text<SourceCapacity>& source) {
  StoreText(target, source.View());
}

template <int Capacity>
Text<Capacity> MakeText(std::string_view source) {
  Text<Capacity> text;
  StoreText(text, source);
  return text;
}

// Appends one character when there is room; false when the text is full.
template <int Capacity>
bool AppendChar(Text<Capacity>& target, uint8_t character) {
  if (target.Length >= Capacity) return false;
  target.Chars[target.Length++] = character;
  return true;
}

// Fills the text with spaces up to width characters (as far as it holds
// them); a longer text stays as it is.
template <int Capacity>
void FillWithSpaces(Text<Capacity>& target, int width) {
  while (target.Length < width && AppendChar(target, ' ')) {
  }
}

// Every position of target becomes a space, then the decimal digits of value
// (no sign, no leading zeros) go in from the first; the length is width. So a
// number drawn opaque over a longer one leaves none of its digits behind.
template <int Capacity>
void StoreFilledNumber(Text<Capacity>& target, unsigned value, uint8_t width) {
  static_assert(Capacity >= 10);
  for (uint8_t& position : target.Chars) position = ' ';
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) target.Chars[i] = static_cast<uint8_t>(digits[count - 1 - i]);
  target.Length = width < count ? static_cast<uint8_t>(count) : width;
}

using String = Text<255>;
