#pragma once
#include <cstdint>
#include <string_view>

// Draws text with the active font, 8 x 8 pixels a character, every pixel
// through PutPixel. opaque 0 leaves background pixels alone.
void DrawText(uint8_t opaque, std::string_view text, int16_t x, int16_t y, uint8_t fg, uint8_t bg);
