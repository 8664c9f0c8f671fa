#pragma once
// Reads a text drawing of a font (assets/builtin_font.txt, assets/fonts/*.txt)
// into a font image; the font codec writes it out. Shared by the generator
// and the tests that keep the committed fonts equal to their drawings.
//
// A drawing holds, before its first glyph, optional header lines:
//   description TEXT          up to 22 characters; the rest are zero bytes
//   colour                    a Colour font (without it: Mono)
//   palette I RED GREEN BLUE  entry I (0 to 15) in 6-bit levels, Colour only
// then the glyphs for the codes 33 to 132 in order, each a line starting with
// its code and 8 rows of 8 cells: Mono '#' ink and '.' none, Colour a hex
// digit (0-9, A-F) or '.' for 0. Lines starting with ';' and empty lines
// between glyphs are ignored.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "font_codec/font_codec.h"

namespace font_drawing {

// The pixel value a cell stands for, or -1 when the mode has no such cell.
inline int CellValue(char cell, bool colour) {
  if (cell == '.') return 0;
  if (!colour) return cell == '#' ? 1 : -1;
  if (cell >= '0' && cell <= '9') return cell - '0';
  if (cell >= 'A' && cell <= 'F') return cell - 'A' + 10;
  return -1;
}

// False when the line is no header line that can be taken.
inline bool ReadHeader(std::string_view line, FontImage& font, std::string& what) {
  auto refuse = [&what](const char* why) {
    what = why;
    return false;
  };
  std::string_view word = line.substr(0, line.find(' '));
  std::string_view rest = word.size() < line.size() ? line.substr(word.size() + 1) : std::string_view();
  if (word == "description") {
    if (rest.size() > DescriptionSize) return refuse("a description has at most 22 characters");
    font.Description = {};
    for (size_t i = 0; i < rest.size(); ++i) font.Description[i] = static_cast<uint8_t>(rest[i]);
    return true;
  }
  if (word == "colour" && rest.empty()) {
    font.Mode = Colour;
    return true;
  }
  if (word == "palette") {
    std::istringstream numbers{std::string(rest)};
    int entry, red, green, blue;
    char extra;
    if (!(numbers >> entry >> red >> green >> blue) || numbers >> extra || entry < 0 || entry > 15 || red < 0 ||
        red > 63 || green < 0 || green > 63 || blue < 0 || blue > 63)
      return refuse("a palette line is an entry 0 to 15 and three levels 0 to 63");
    font.Palette[static_cast<size_t>(entry * 3)] = static_cast<uint8_t>(red);
    font.Palette[static_cast<size_t>(entry * 3 + 1)] = static_cast<uint8_t>(green);
    font.Palette[static_cast<size_t>(entry * 3 + 2)] = static_cast<uint8_t>(blue);
    return true;
  }
  return refuse("expected the code of the next glyph");
}

// True with font filled; false with error naming the line at fault.
inline bool ParseFontDrawing(std::string_view drawing, FontImage& font, std::string& error) {
  font = FontImage{};
  int nextCode = FirstCode;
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
      int glyph = nextCode - 1 - FirstCode;
      int row = 8 - rowsLeft;
      if (line.size() != 8) return fail("a glyph row is 8 cells");
      for (int c = 0; c < 8; ++c) {
        int value = CellValue(line[static_cast<size_t>(c)], IsColourImage(font.Mode));
        if (value < 0)
          return fail(IsColourImage(font.Mode) ? "a Colour cell is a hex digit or '.'" : "a Mono cell is '#' or '.'");
        font.Glyphs[static_cast<size_t>(glyph * 64 + row * 8 + c)] = static_cast<uint8_t>(value);
      }
      --rowsLeft;
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    size_t digits = line.find_first_not_of("0123456789");
    if (digits == 0) {
      std::string what;
      if (nextCode == FirstCode && ReadHeader(line, font, what)) continue;
      return fail(nextCode == FirstCode ? what : "expected the code of the next glyph");
    }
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

// The font file of a drawing's font.
inline std::string FontFileBytes(const FontImage& font) {
  std::string bytes(static_cast<size_t>(FontImageSize(font.Mode)), '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

}  // namespace font_drawing
