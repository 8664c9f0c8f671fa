#pragma once
// AngelCode BMFont: a text descriptor and one PNG page, as game engines take them.
#include <string>
#include <string_view>

#include "png_sheet.h"

struct BmFont {
  Bytes Descriptor;  // the .fnt text
  Bytes Page;        // the PNG the descriptor names
};

// The page's file name for a descriptor named stem.fnt: stem_0.png, with
// the characters a quoted BMFont value cannot hold (double quotes, controls)
// made '_'.
std::string BmFontPageName(std::string_view stem);
// The page is the sheet without a grid; the descriptor names it pageFile and
// gives every glyph's cell, the space as an empty advance.
BmFont ExportBmFont(const FontImage& font, int scale, std::string_view pageFile, const FontNames& names = {});
