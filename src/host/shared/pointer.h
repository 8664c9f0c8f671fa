#pragma once
#include <cstdint>

namespace host {

// Where the mouse driver's arrow stands, in screen pixels, and whether the
// driver shows it.
struct PointerPlace {
  int X = 0;
  int Y = 0;
  bool Shown = false;
  bool operator==(const PointerPlace&) const = default;
};

// The arrow's size: every pixel it draws lies in this rectangle from its hot spot.
constexpr int MousePointerWidth = 11;
constexpr int MousePointerHeight = 16;

// The driver's arrow (white, outlined in black, hot spot at its top-left
// corner) drawn into a width x height picture of 32-bit pixels, stride pixels
// from one row to the next, clipped at its edges.
void DrawMousePointer(uint32_t* pixels, int stride, int width, int height, PointerPlace place, uint32_t white,
                      uint32_t black);

}  // namespace host
