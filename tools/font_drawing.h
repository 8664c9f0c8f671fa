#pragma once
// Reads the text drawing of the built-in font (assets/builtin_font.txt) into
// the Mono font image the program carries, through the font codec. Shared by
// the generator and the test that keeps the committed image equal to the drawing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "font/font_codec.h"

using BuiltInFontImage = std::array<uint8_t, MonoImageSize>;

// True with image filled; false with error naming the line at fault.
inline bool ParseFontDrawing(std::string_view drawing, BuiltInFontImage& image, std::string& error) {
  FontImage font;
  constexpr std::string_view Description = "Glyfo V2.0";  // zero bytes to the end of the field
  for (size_t i = 0; i < Description.size(); ++i) font.Description[i] = static_cast<uint8_t>(Description[i]);
  font.Mode = Mono;

  int nextCode = 33;
  int rowsLeft = 0;  // rows still owed by the glyph being read
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  while (!drawing.empty()) {
    size_t end = drawing.find('\n');
    std::string_view line = drawing.substr(0, end);
    drawing = end == std::string_view::npos ? std::string_view() : drawing.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (rowsLeft > 0) {
      if (line.size() != 8 || line.find_first_not_of("#.") != std::string_view::npos)
        return fail("a glyph row is 8 cells of '#' and '.'");
      int glyph = nextCode - 1 - 33;
      for (int c = 0; c < 8; ++c) font.Glyphs[glyph * 64 + (8 - rowsLeft) * 8 + c] = line[c] == '#' ? 1 : 0;
      --rowsLeft;
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    size_t digits = line.find_first_not_of("0123456789");
    if (digits == 0) return fail("expected the code of the next glyph");
    int code = std::stoi(std::string(line.substr(0, digits)));
    if (code != nextCode) return fail("expected glyph " + std::to_string(nextCode));
    if (code > 132) return fail("codes end at 132");
    ++nextCode;
    rowsLeft = 8;
  }
  if (rowsLeft > 0) return fail("the last glyph has fewer than 8 rows");
  if (nextCode != 133) return fail("the glyphs end before code 132");
  EncodeFontImage(font, image.data());
  return true;
}
