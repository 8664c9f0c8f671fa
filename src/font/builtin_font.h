#pragma once
#include <cstdint>

// The interface font the program carries: a Mono font image of 826 bytes in
// the font-file layout.
constexpr int BuiltInFontSize = 826;
extern const uint8_t BuiltInFont[BuiltInFontSize];

// Makes a font image the active font's mode and glyphs (and palette, for a
// Colour image). Description, magic and colour registers stay as they were.
void SelectMemoryFont(const uint8_t* image);
