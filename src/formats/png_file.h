#pragma once
// Indexed PNG pictures in memory, through libpng.
#include <string>

#include "font_formats.h"

struct PaletteColour {
  uint8_t Red = 0, Green = 0, Blue = 0, Alpha = 255;
  bool operator==(const PaletteColour&) const = default;
};

// A picture of palette indices; read from a picture without a palette, Pixels
// hold red, green, blue and alpha, four bytes a pixel, and Indexed is false.
struct PngPicture {
  int Width = 0;
  int Height = 0;
  bool Indexed = true;
  Bytes Pixels;
  std::vector<PaletteColour> Palette;
};

// Written with the fewest bits a pixel that hold the palette (1, 2, 4 or 8),
// with a transparency chunk when an entry is not opaque.
Bytes EncodePng(const PngPicture& picture);
// A true-colour picture: red, green, blue (and alpha, with 4 channels), row by row.
Bytes EncodeTrueColourPng(int width, int height, int channels, const Bytes& pixels);
// An empty Error when the picture was read whole; a picture wider or taller
// than mostSide is refused before its pixels are unpacked.
std::string DecodePng(const Bytes& bytes, PngPicture& picture, int mostSide);
// The colour of pixel (x, y), through the palette for an indexed picture.
PaletteColour ColourAt(const PngPicture& picture, int x, int y);
// The font's palette entry index as an opaque 8-bit colour.
PaletteColour FontColour(const FontImage& font, int index);
