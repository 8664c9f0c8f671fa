#pragma once
// A C header for microcontrollers and small engines, valid C99 and C++.
#include <string_view>

#include "font_formats.h"

// name prefixes every identifier and becomes the include guard; it must be a
// C identifier (see IsCIdentifier). Mono: one uint8_t a row, bit 7 the left
// column. Colour: 4 bytes a row, two 4-bit pixels a byte, the left one high,
// and the palette as 8-bit red, green and blue. Small inline accessors use the
// tables, so a file that includes the header and uses only some of it, or
// none, compiles without an unused-variable warning in C.
Bytes ExportCHeader(const FontImage& font, std::string_view name, const FontNames& names = {});
bool IsCIdentifier(std::string_view name);
// An identifier made from a file name: letters, digits and underscores.
std::string CIdentifierFrom(std::string_view text);
