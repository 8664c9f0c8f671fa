#pragma once
// Reads the text drawing of the built-in font (assets/builtin_font.txt) into
// the 826-byte Mono font image the program carries. Shared by the generator
// and the test that keeps the committed image equal to the drawing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int BuiltInFontImageSize = 826;
using BuiltInFontImage = std::array<uint8_t, BuiltInFontImageSize>;

// True with image filled; false with error naming the line at fault.
inline bool ParseFontDrawing(std::string_view drawing, BuiltInFontImage& image, std::string& error) {
  image.fill(0);
  constexpr std::string_view Description = "Glyfo V2.0";  // zero bytes up to offset 21
  for (size_t i = 0; i < Description.size(); ++i) image[i] = static_cast<uint8_t>(Description[i]);
  image[22] = 'F';
  image[23] = 'N';
  image[24] = 'T';
  image[25] = 0;  // Mono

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
      uint8_t bits = 0;
      for (int c = 0; c < 8; ++c)
        if (line[c] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> c));
      int glyph = nextCode - 1 - 33;
      image[26 + glyph * 8 + (8 - rowsLeft)] = bits;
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
  return true;
}
