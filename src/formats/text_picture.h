#pragma once
// A line or a few lines of text in a font, as a picture for READMEs and previews.
#include <string>
#include <string_view>

#include "png_file.h"

struct TextPicture {
  PngPicture Picture;
  std::u32string Missing;  // characters the font has no glyph for, drawn blank
};

// text is UTF-8; a newline starts the next line. Mono: transparent paper and
// black ink. Colour: the font's palette, 0 the ground.
TextPicture DrawTextPicture(const FontImage& font, std::string_view text, int scale);
