#pragma once
#include <vector>

#include "machine.h"

namespace host {

// What a host must draw again to turn the frame it shows into the next one.

struct ScreenRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// At most this many rectangles; more become the one that holds them all.
constexpr size_t MostChangedRects = 16;

// The rectangles that hold every pixel that differs between the two frames,
// in its index or its colour register's levels: none when they show the
// same, the whole screen when the mode, its size or the refresh switch differ.
// Each run of changed rows is one rectangle as wide as its changes.
std::vector<ScreenRect> ChangedRects(const Frame& before, const Frame& after);

// Adds changed to the rectangles pending (not drawn yet), as one that holds
// them all once they are more than MostChangedRects.
void NoteChangedRects(std::vector<ScreenRect>& pending, const std::vector<ScreenRect>& changed);

// The smallest rectangle holding both (an empty one holds nothing).
ScreenRect Union(const ScreenRect& a, const ScreenRect& b);

}  // namespace host
