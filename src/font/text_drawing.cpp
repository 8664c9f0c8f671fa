#include "text_drawing.h"

#include "active_font.h"
#include "screen/video_modes.h"

namespace {

void DrawGlyph(uint8_t opaque, int g, int16_t x, int16_t y, uint8_t fg, uint8_t bg) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t v = ActiveFont.Glyphs[g * 64 + r * 8 + c];
      auto px = static_cast<int16_t>(x + c);
      auto py = static_cast<int16_t>(y + r);
      if (ActiveFont.Mode == Mono) {
        // Values above 1 can be left over from a Colour font; they are not ink.
        if (v == 1) PutPixel(px, py, fg);
        else if (opaque) PutPixel(px, py, bg);
      } else {
        // A Colour glyph paints its whole cell: 0 is bg, or colour 0 when transparent.
        PutPixel(px, py, v != 0 ? v : (opaque ? bg : 0));
      }
    }
}

void DrawBlankCell(int16_t x, int16_t y, uint8_t bg) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) PutPixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y + r), bg);
}

}  // namespace

void DrawText(uint8_t opaque, std::string_view text, int16_t x, int16_t y, uint8_t fg, uint8_t bg) {
  for (char ch : text) {
    auto code = static_cast<uint8_t>(ch);
    if (code >= FirstCode && code <= LastCode) DrawGlyph(opaque, code - FirstCode, x, y, fg, bg);
    else if (opaque) DrawBlankCell(x, y, bg);
    x = static_cast<int16_t>(x + 8);
  }
}
