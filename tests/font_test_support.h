#pragma once
// What the font library's tests share beyond the common test support.
#include <gtest/gtest.h>

#include <cstdint>

#include "font/active_font.h"
#include "font/builtin_font.h"
#include "test_support.h"

using Picture = Bytes;  // 320 x 200 colour indices, row by row

// Ink of the built-in font's glyph g at (row, column), read from its image.
inline bool BuiltInInk(int g, int row, int column) { return (BuiltInFont[26 + g * 8 + row] & (0x80 >> column)) != 0; }

// Every field of two font records alike, the unused tails of the texts aside
// from the description's, whose 22nd position a shorter text keeps.
bool SameFont(const FontRecord& a, const FontRecord& b);
