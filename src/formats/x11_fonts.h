#pragma once
// What the X Window System's bitmap fonts (BDF and PCF) share: their
// properties and XLFD name as the exports write them, and how an import
// reads a font's encodings in its character set.
#include <array>
#include <string>
#include <vector>

#include "font_formats.h"

struct XlfdProperty {
  std::string Name;
  std::string Text;  // printable ASCII, for a text property
  long Number = 0;
  bool IsText = false;
};

// The properties of an exported font: its names, metrics and character set
// (ISO 10646); none of them an empty string.
std::vector<XlfdProperty> XlfdProperties(const FontImage& font, const FontNames& names);
// -FOUNDRY-FAMILY-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1
std::string XlfdName(const FontImage& font, const FontNames& names);

// How a font's encoding numbers become codes.
struct BitmapEncoding {
  enum Reading { Unknown, Unicode, CharacterSet, Position } Kind = Unknown;
  std::array<int, 256> Codes = {};
};
// From CHARSET_REGISTRY and CHARSET_ENCODING: ISO10646 is Unicode, code page
// 437 its positions, others through iconv; none (an empty registry) is read
// by position, and note says so. Empty when map is set; else the refusal.
std::string ChooseBitmapEncoding(const std::string& registry, const std::string& encoding, BitmapEncoding& map,
                                 std::string& note);
// The code an encoding stands for, or -1.
int CodeOfEncoding(const BitmapEncoding& map, long encoding);
