/*
 * Splits the text into lines and draws each character in a square cell, using the same palettes as
 * the PNG sheet without its grid. Cells nothing is drawn into keep index 0.
 */
#include "text_picture.h"

#include <algorithm>

#include "codepage/code_page_437.h"

TextPicture DrawTextPicture(const FontImage& font, std::string_view text, int scale) {
  std::u32string points = CharactersOfUtf8(text);
  // Starting with one line, and taking at least one column below, gives empty text a picture of
  // one blank cell.
  std::vector<std::u32string> lines(1);
  for (char32_t point : points) {
    if (point == U'\n') lines.emplace_back();
    else lines.back().push_back(point);
  }
  size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  bool colour = IsColourImage(font.Mode);
  TextPicture result;
  PngPicture& picture = result.Picture;
  int cell = CellSize * scale;
  picture.Width = static_cast<int>(std::max<size_t>(longest, 1)) * cell;
  picture.Height = static_cast<int>(lines.size()) * cell;
  if (colour)
    for (int i = 0; i < 16; ++i) picture.Palette.push_back(FontColour(font, i));
  else picture.Palette = {{255, 255, 255, 0}, {0, 0, 0, 255}};
  picture.Pixels.assign(static_cast<size_t>(picture.Width) * picture.Height, 0);
  for (size_t l = 0; l < lines.size(); ++l)
    for (size_t i = 0; i < lines[l].size(); ++i) {
      char32_t point = lines[l][i];
      int code = CodeOfUnicode(point);
      // Catches the space, 32, as well as -1 for an unknown character. Both leave a blank cell,
      // but only the latter is noted, once per character.
      if (code < FirstCode) {
        if (point != U' ' && result.Missing.find(point) == std::u32string::npos) result.Missing.push_back(point);
        continue;
      }
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          // Dividing by the scale repeats each glyph pixel as a square: at scale 3, x from 6 to 8
          // reads column 2.
          uint8_t pixel = PixelAt(font, code, y / scale, x / scale);
          picture.Pixels[(l * cell + y) * picture.Width + i * cell + x] = static_cast<uint8_t>(colour ? pixel & 15
                                                                                                      : pixel != 0);
        }
    }
  return result;
}
