// A sample page of a font drawn by FreeType, the way other programs draw it:
//   freetype_page FONT.ttf OUTPUT.png PIXELS-AN-EM "LINE" ["LINE"]...
// Monochrome ink on white for an outline font; a colour font (COLR) in its
// layers' colours over its palette's entry 0, the ground the editor shows.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codepage/code_page_437.h"
#include "picture_file.h"

// Loads the font into memory, sets every character in a square em-sized cell and blends its bitmap
// into one RGB page, which is written last. The page size comes from the longest line and the line
// count, so all lines are decoded before any pixel is drawn. Bad usage returns 2, a font or output
// failure 1.
int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: freetype_page FONT.ttf OUTPUT.png PIXELS-AN-EM LINE...\n");
    return 2;
  }
  // FreeType reads from this buffer without copying it, so the vector must stay unchanged until
  // FT_Done_Face.
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), {});
  int em = std::atoi(argv[3]);
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) ||
      FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em))) {
    std::fprintf(stderr, "freetype_page: FreeType cannot read %s\n", argv[1]);
    return 1;
  }
  bool colour = FT_HAS_COLOR(face);
  uint8_t paper[3] = {255, 255, 255};
  FT_Color* palette = nullptr;
  if (colour && FT_Palette_Select(face, 0, &palette) == 0) {
    paper[0] = palette[0].red;
    paper[1] = palette[0].green;
    paper[2] = palette[0].blue;
  }
  std::vector<std::u32string> lines;
  size_t longest = 0;
  for (int i = 4; i < argc; ++i) {
    std::u32string line = CharactersOfUtf8(argv[i], U'?');
    longest = std::max(longest, line.size());
    lines.push_back(line);
  }
  // With em 16, margin is 8 and lineHeight 20; two lines of three characters make a page 64 wide
  // and 52 high, the gap below the last line being dropped.
  int margin = em / 2, advance = em, lineHeight = em + em / 4;
  picture_file::RgbPicture page{static_cast<int>(longest) * advance + 2 * margin,
                                static_cast<int>(lines.size()) * lineHeight + 2 * margin - em / 4,
                                {}};
  for (int i = 0; i < page.Width * page.Height; ++i) page.Rgb.insert(page.Rgb.end(), paper, paper + 3);
  // Font metrics are in 64ths of a pixel: 832 gives 13.
  int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  for (size_t l = 0; l < lines.size(); ++l) {
    int penX = margin, baseline = margin + static_cast<int>(l) * lineHeight + ascent;
    for (char32_t point : lines[l]) {
      FT_Int32 flags = FT_LOAD_RENDER | (colour ? FT_LOAD_COLOR : FT_LOAD_TARGET_MONO);
      // A character that fails to load leaves its cell blank, as the pen still advances.
      if (FT_Load_Char(face, point, flags) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        for (unsigned y = 0; y < b.rows; ++y)
          for (unsigned x = 0; x < b.width; ++x) {
            int px = penX + face->glyph->bitmap_left + static_cast<int>(x);
            int py = baseline - face->glyph->bitmap_top + static_cast<int>(y);
            // Glyphs may reach outside their cell, so pixels beyond the page are dropped.
            if (px < 0 || py < 0 || px >= page.Width || py >= page.Height) continue;
            uint8_t* out = &page.Rgb[static_cast<size_t>((py * page.Width + px) * 3)];
            const uint8_t* row = b.buffer + static_cast<long>(y) * b.pitch;
            if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
              // The leftmost pixel is the top bit: x 10 is bit 5 of byte 1.
              if ((row[x / 8] >> (7 - x % 8)) & 1) out[0] = out[1] = out[2] = 0;
            } else if (b.pixel_mode == FT_PIXEL_MODE_BGRA) {
              const uint8_t* bgra = row + 4 * x;  // premultiplied
              // Colour is already multiplied by alpha, so only the ground is scaled: 100 at alpha
              // 128 over 255 gives 100 + 127 = 227.
              for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(bgra[2 - k] + out[k] * (255 - bgra[3]) / 255);
            }
          }
      }
      penX += advance;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (!picture_file::WritePicture(argv[2], page)) {
    std::fprintf(stderr, "freetype_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
