#include "glyph_transforms.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "editor/glyph_editing.h"

namespace {

uint8_t& At(GlyphPixels& pixels, int row, int column) { return pixels[static_cast<size_t>(row * 8 + column)]; }
uint8_t At(const GlyphPixels& pixels, int row, int column) { return pixels[static_cast<size_t>(row * 8 + column)]; }

// Each pixel from the place the mapping names, rows and columns taken modulo 8.
template <typename From>
GlyphPixels Moved(const GlyphPixels& pixels, From from) {
  GlyphPixels moved = {};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      auto [row, column] = from(r, c);
      At(moved, r, c) = At(pixels, (row + 8) % 8, (column + 8) % 8);
    }
  return moved;
}

struct Place {
  int Row, Column;
};

uint8_t Inverted(uint8_t value, FontMode mode, uint8_t selected) {
  if (!IsColourImage(mode)) return value == 1 ? 0 : 1;
  if (value == 0) return selected;
  return value == selected ? 0 : value;
}

}  // namespace

GlyphPixels TransformedPixels(const GlyphPixels& pixels, GlyphTransform transform, FontMode mode, uint8_t selected) {
  switch (transform) {
    case GlyphTransform::ShiftUp:
      return Moved(pixels, [](int r, int c) { return Place{r + 1, c}; });
    case GlyphTransform::ShiftDown:
      return Moved(pixels, [](int r, int c) { return Place{r - 1, c}; });
    case GlyphTransform::ShiftLeft:
      return Moved(pixels, [](int r, int c) { return Place{r, c + 1}; });
    case GlyphTransform::ShiftRight:
      return Moved(pixels, [](int r, int c) { return Place{r, c - 1}; });
    case GlyphTransform::FlipHorizontal:
      return Moved(pixels, [](int r, int c) { return Place{r, 7 - c}; });
    case GlyphTransform::FlipVertical:
      return Moved(pixels, [](int r, int c) { return Place{7 - r, c}; });
    case GlyphTransform::Rotate:
      return Moved(pixels, [](int r, int c) { return Place{7 - c, r}; });
    case GlyphTransform::Invert: {
      GlyphPixels inverted = pixels;
      for (uint8_t& value : inverted) value = Inverted(value, mode, selected);
      return inverted;
    }
    case GlyphTransform::Clear:
      return {};
  }
  return pixels;
}

void ReplaceShownGlyph(const GlyphPixels& pixels) {
  uint8_t glyph = EditorState.CurrentGlyph;
  if (glyph > LastGlyph) return;
  GlyphPixels before = PixelsOf(glyph);
  std::copy(pixels.begin(), pixels.end(), WorkGlyphs.begin() + glyph * 64);
  RecordGlyphChange(glyph, before);
  ShowEditedGlyph();
}

void TransformShownGlyph(GlyphTransform transform) {
  if (EditorState.CurrentGlyph > LastGlyph) return;
  ReplaceShownGlyph(
      TransformedPixels(PixelsOf(EditorState.CurrentGlyph), transform, ActiveFont.Mode, EditorState.SelectedColour));
}
