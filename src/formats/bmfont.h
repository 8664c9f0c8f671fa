#pragma once
// AngelCode BMFont: a text descriptor and one PNG page, as game engines take them.
#include <functional>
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

// Reads a file beside the descriptor, by the name the descriptor gives; an
// empty result when it did, else what went wrong.
using ReadBesideFile = std::function<std::string(const std::string& name, Bytes& bytes)>;
// A text descriptor and its PNG pages, read through readBeside: each char's
// cell of its page, placed by its offsets with the font's base on the cell's
// baseline; a font drawn N times as large (the export's --scale N: a line
// height of 8N and every cell and offset a multiple of N) is read at 1:1. A
// pixel is ink where the page is at least half opaque and, in a page
// without transparency, not the page's most common colour. The face becomes
// the description.
FontImport ImportBmFont(const Bytes& descriptor, const ReadBesideFile& readBeside);
