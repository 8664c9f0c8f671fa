#pragma once
// Windows raster fonts: the .FNT resource (versions 2 and 3) and the .FON
// file (a 16-bit executable holding FNT resources) that Windows installs.
#include "font_formats.h"

// A version 2 .FNT of 8 x 8 glyphs for codes 32 to 132 in the OEM character
// set (code page 437, the codes' own), with the family as its face name and
// the copyright given.
Bytes ExportWindowsFnt(const FontImage& font, const FontNames& names = {});
// The .FNT above as a .FON, a 16-bit (NE) font library as Windows installs
// fonts: its font directory, the font, and the description Windows shows
// ("FONTRES 100,96,96 : Family 8").
Bytes ExportWindowsFon(const FontImage& font, const FontNames& names = {});
// A .FNT, or a .FON's first font resource that fits (or, with crop on, its
// first): raster fonts of version 2 or 3 in the OEM (code page 437), ANSI
// (Windows-1252) or another Windows character set iconv maps. Each glyph's
// columns from its left edge, the font's ascent on the cell's baseline; the
// face name becomes the description.
FontImport ImportWindowsFont(const Bytes& bytes, const CropRequest& crop = {});
