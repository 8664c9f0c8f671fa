// Makes the bundled Colour sample font from the built-in font: each row of
// ink in a colour of a sunset ramp, and a shadow below and right of the ink.
//   make_sample_font BUILTIN_FONT.fnt OUTPUT.GLY

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "font/font_codec.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_font BUILTIN_FONT.fnt OUTPUT.GLY\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
  FontImage builtIn;
  if (DecodeFontImage(image.data(), image.size(), builtIn) != FontImageCheck::Whole) {
    std::fprintf(stderr, "make_sample_font: %s is no font image\n", argv[1]);
    return 1;
  }
  FontImage font;
  font.Mode = Colour;
  const char description[] = "Sunset, a Glyfo sample";
  std::copy(description, description + DescriptionSize, font.Description.begin());
  constexpr uint8_t Shadow = 9;
  for (int g = 0; g < GlyphCount; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        auto ink = [&](int row, int column) {
          return row >= 0 && column >= 0 && builtIn.Glyphs[g * 64 + row * 8 + column] != 0;
        };
        uint8_t& pixel = font.Glyphs[g * 64 + r * 8 + c];
        if (ink(r, c)) pixel = static_cast<uint8_t>(1 + r);
        else if (ink(r - 1, c - 1)) pixel = Shadow;
      }
  // 0 a night blue ground, 1 to 8 yellow to deep red, 9 the shadow; 6-bit levels.
  const uint8_t levels[16][3] = {{2, 4, 14},   {63, 60, 20}, {63, 54, 16}, {63, 46, 12},
                                 {62, 38, 10}, {60, 28, 10}, {56, 18, 12}, {50, 10, 16},
                                 {42, 6, 20},  {10, 12, 30}, {32, 32, 32}, {40, 40, 40},
                                 {48, 48, 48}, {54, 54, 54}, {60, 60, 60}, {63, 63, 63}};
  for (int i = 0; i < 16; ++i)
    for (int k = 0; k < 3; ++k) font.Palette[i * 3 + k] = levels[i][k];
  std::vector<uint8_t> out(ColourImageSize);
  EncodeFontImage(font, out.data());
  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "make_sample_font: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
