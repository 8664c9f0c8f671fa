#pragma once
#include <cstdint>

#include "font_codec/font_codec.h"

// The interface font the program carries: a Mono font image in the font-file layout.
constexpr int BuiltInFontSize = MonoImageSize;
extern const uint8_t BuiltInFont[BuiltInFontSize];

// Makes a font image the active font's mode and glyphs (and palette, for a
// Colour image). Description, magic and colour registers stay as they were.
void SelectMemoryFont(const uint8_t* image);
