#pragma once
// Pictures the tools and the tests write: PPM, or true-colour PNG (with or
// without alpha) through the PNG writer the font formats use.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/png_file.h"

namespace picture_file {

using Bytes = std::vector<uint8_t>;

struct RgbPicture {
  int Width = 0;
  int Height = 0;
  Bytes Rgb;         // 8-bit red, green, blue (and alpha), row by row
  int Channels = 3;  // 4 with alpha; PNG only
};

inline Bytes EncodePng(const RgbPicture& picture) {
  return EncodeTrueColourPng(picture.Width, picture.Height, picture.Channels, picture.Rgb);
}

// Palette indices as a screen shows them through palette8 (768 8-bit levels).
inline RgbPicture ThroughPalette(const Bytes& indices, int width, int height, const Bytes& palette8) {
  RgbPicture picture{width, height, {}};
  picture.Rgb.reserve(indices.size() * 3);
  for (uint8_t index : indices)
    picture.Rgb.insert(picture.Rgb.end(), palette8.begin() + index * 3, palette8.begin() + index * 3 + 3);
  return picture;
}

inline Bytes EncodePpm(const RgbPicture& picture) {
  std::string header = "P6\n" + std::to_string(picture.Width) + " " + std::to_string(picture.Height) + "\n255\n";
  Bytes ppm(header.begin(), header.end());
  ppm.insert(ppm.end(), picture.Rgb.begin(), picture.Rgb.end());
  return ppm;
}

// A name ending in .ppm gives a PPM, any other a PNG; false when it cannot be written.
inline bool WritePicture(const std::string& path, const RgbPicture& picture) {
  bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
  if (ppm && picture.Channels != 3) return false;
  Bytes bytes = ppm ? EncodePpm(picture) : EncodePng(picture);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return file != nullptr && std::fclose(file) == 0 && written;
}

}  // namespace picture_file
