#pragma once
#include <cstdint>

#include "editor/edit_history.h"

// Whole-glyph changes of the shown glyph, each one step of the history and
// redrawn as a cell edit redraws.

enum class GlyphTransform : uint8_t {
  ShiftUp,
  ShiftDown,
  ShiftLeft,
  ShiftRight,
  FlipHorizontal,  // left and right change places
  FlipVertical,    // top and bottom change places
  Rotate,          // a quarter turn clockwise
  Invert,
  Clear,
};

// The pixels after the transform. What a shift moves off one edge comes back
// on the other. Invert, in Mono, makes 1 (the only value Mono shows as ink)
// 0 and every other value 1; in Colour it swaps colour 0 and the selected one.
GlyphPixels TransformedPixels(const GlyphPixels& pixels, GlyphTransform transform, FontMode mode, uint8_t selected);
void TransformShownGlyph(GlyphTransform transform);
// The shown glyph's pixels replaced, as one step.
void ReplaceShownGlyph(const GlyphPixels& pixels);
