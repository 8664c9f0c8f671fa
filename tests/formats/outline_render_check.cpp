// FreeType drawing glyfo-font's outline fonts, the way programs draw them:
//   outline_render_check FONT.GLY...
// Each font goes through the formats library into its TrueType font and its
// colour font, and every glyph is drawn in each of
// FreeType's loads (default, light, mono, no hinting, and the auto-hinter
// forced in the three targets, at the sizes of the embedded strikes),
// rendered grey and mono, at every multiple of 8 pixels an em up to 64. Each drawing must be
// the glyph's pixels, each N x N at 8N pixels an em: full coverage or none,
// no grey. The colour font's layers, drawn with FT_LOAD_COLOR in the grey
// loads, must be exactly the palette's colours. One line for each font; exit 1 on any fault.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formats/colr.h"
#include "formats/png_file.h"

namespace {

struct Load {
  const char* Name;
  FT_Int32 Flags;
};
// FreeType's seven loads: its hinting modes, and its auto-hinter forced (as
// fontconfig's autohint does) in each target.
constexpr Load Loads[] = {{"default", FT_LOAD_DEFAULT},
                          {"light", FT_LOAD_TARGET_LIGHT},
                          {"mono", FT_LOAD_TARGET_MONO},
                          {"no hinting", FT_LOAD_NO_HINTING},
                          {"auto-hinted", FT_LOAD_FORCE_AUTOHINT},
                          {"auto-hinted light", FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT},
                          {"auto-hinted mono", FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO}};
constexpr int StrikePpems[] = {8, 16, 24, 32};
bool IsStrikeSize(int ppem) {
  return std::find(std::begin(StrikePpems), std::end(StrikePpems), ppem) != std::end(StrikePpems);
}
constexpr FT_Render_Mode Renders[] = {FT_RENDER_MODE_NORMAL, FT_RENDER_MODE_MONO};

struct Check {
  std::string Font;
  int Faults = 0;
  long Drawings = 0;
  void Fault(const std::string& what) {
    if (Faults++ < 5) std::printf("%s: %s\n", Font.c_str(), what.c_str());
  }
};

// The colour a 6-bit palette level shows as 8 bits: the nearest of 0 to 255.
uint8_t EightBitLevel(uint8_t level) { return static_cast<uint8_t>((level & 63) * 255 / 63.0 + 0.5); }

// The first palette index 1 to 15 of the same colour as index: a drawing
// cannot tell two indices of one colour apart.
int ColourIndex(const FontImage& font, int index) {
  for (int first = 1; first < index; ++first)
    if (std::equal(&font.Palette[static_cast<size_t>(first) * 3], &font.Palette[static_cast<size_t>(first) * 3 + 3],
                   &font.Palette[static_cast<size_t>(index) * 3],
                   [](uint8_t a, uint8_t b) { return (a & 63) == (b & 63); }))
      return first;
  return index;
}

// What should be drawn in the cell at 8 * scale pixels an em: 0 for nothing,
// else 1 for ink, or with colours the palette index as ColourIndex gives it.
std::vector<int> ExpectedCell(const FontImage& font, int code, int scale, bool colours) {
  int side = 8 * scale;
  std::vector<int> cell(static_cast<size_t>(side * side), 0);
  for (int y = 0; code != 32 && y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int pixel = PixelAt(font, code, y / scale, x / scale);
      cell[static_cast<size_t>(y * side + x)] = colours ? (pixel ? ColourIndex(font, pixel) : 0) : pixel != 0;
    }
  return cell;
}

// The drawn cell: -1 for a pixel drawn in a way no pixel of the font may be
// (grey, half transparent, a colour not in the palette), else as ExpectedCell.
std::vector<int> DrawnCell(Check& check, FT_GlyphSlot slot, int scale, const FontImage& font, bool colours) {
  int side = 8 * scale;
  std::vector<int> cell(static_cast<size_t>(side * side), 0);
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned i = 0; i < bitmap.rows; ++i)
    for (unsigned j = 0; j < bitmap.width; ++j) {
      const uint8_t* row = bitmap.buffer + static_cast<long>(i) * bitmap.pitch;
      int value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        value = (row[j / 8] >> (7 - j % 8)) & 1;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        value = row[j] == 0 ? 0 : row[j] == 255 ? 1 : -1;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
        const uint8_t* bgra = row + 4 * j;
        if (bgra[3] == 0) continue;
        value = -1;
        for (int index = 1; colours && index < 16; ++index) {
          const uint8_t* rgb = &font.Palette[static_cast<size_t>(index) * 3];
          if (bgra[3] == 255 && bgra[2] == EightBitLevel(rgb[0]) && bgra[1] == EightBitLevel(rgb[1]) &&
              bgra[0] == EightBitLevel(rgb[2])) {
            value = index;
            break;
          }
        }
      } else {
        check.Fault("a bitmap of pixel mode " + std::to_string(bitmap.pixel_mode));
        return cell;
      }
      if (!value) continue;
      int y = 7 * scale - slot->bitmap_top + static_cast<int>(i), x = slot->bitmap_left + static_cast<int>(j);
      if (y < 0 || y >= side || x < 0 || x >= side) {
        check.Fault("ink outside the cell");
        continue;
      }
      cell[static_cast<size_t>(y * side + x)] = value;
    }
  return cell;
}

void CheckFace(Check& check, const Bytes& file, const FontImage& font, bool colourFont) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) ||
      FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face)) {
    check.Fault("FreeType cannot read it");
    return;
  }
  if (!FT_IS_SCALABLE(face) || !FT_IS_FIXED_WIDTH(face)) check.Fault("not a scalable fixed-width face");
  if (colourFont) {
    FT_Color* palette = nullptr;
    if (!FT_HAS_COLOR(face) || FT_Palette_Select(face, 0, &palette)) check.Fault("no colour palette");
    for (int i = 0; palette && i < 16; ++i) {
      const uint8_t* rgb = &font.Palette[static_cast<size_t>(i) * 3];
      if (palette[i].red != EightBitLevel(rgb[0]) || palette[i].green != EightBitLevel(rgb[1]) ||
          palette[i].blue != EightBitLevel(rgb[2]) || palette[i].alpha != 255)
        check.Fault("palette entry " + std::to_string(i) + " is not the font's colour");
    }
  }
  for (int ppem = 8; ppem <= 64; ppem += 8) {
    int scale = ppem / 8;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    for (int code = 32; code <= LastCode; ++code) {
      const std::vector<int> ink = ExpectedCell(font, code, scale, false),
                             colours = ExpectedCell(font, code, scale, true);
      FT_UInt glyph = FT_Get_Char_Index(face, UnicodeOfCode(code));
      if (glyph != static_cast<FT_UInt>(code - 31))
        check.Fault("code " + std::to_string(code) + " maps to glyph " + std::to_string(glyph));
      for (const Load& load : Loads)
        for (FT_Render_Mode render : Renders)
          for (bool colour : {false, true}) {
            // Past the strikes the auto-hinter moves the outlines' edges, as it may.
            if ((load.Flags & FT_LOAD_FORCE_AUTOHINT) && !IsStrikeSize(ppem)) continue;
            // FreeType blends a colour glyph's layers as grey levels: its mono
            // load hands it 1-bit rows, so colour is drawn by the grey loads.
            if (colour && (!colourFont || render == FT_RENDER_MODE_MONO ||
                           FT_LOAD_TARGET_MODE(load.Flags) == FT_RENDER_MODE_MONO))
              continue;
            std::string where = "code " + std::to_string(code) + " at " + std::to_string(ppem) + " ppem, " + load.Name +
                                " load" +
                                (colour                          ? ", in colour"
                                 : render == FT_RENDER_MODE_MONO ? ", mono"
                                                                 : ", grey");
            if (FT_Load_Glyph(face, glyph, load.Flags | (colour ? FT_LOAD_COLOR : 0))) {
              check.Fault(where + ": FreeType cannot load it");
              continue;
            }
            if (face->glyph->advance.x != ppem * 64)
              check.Fault(where + ": advances " + std::to_string(face->glyph->advance.x));
            if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, render)) {
              check.Fault(where + ": FreeType cannot render it");
              continue;
            }
            ++check.Drawings;
            bool layers = colour && face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA;
            if (colour && code >= FirstCode && GlyphInUse(font, code) && !layers)
              check.Fault(where + ": not drawn in colour");
            if (DrawnCell(check, face->glyph, scale, font, layers) != (layers ? colours : ink))
              check.Fault(where + ": not the glyph's pixels");
          }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: outline_render_check FONT.GLY...\n");
    return 2;
  }
  int faults = 0;
  for (int a = 1; a < argc; ++a) {
    Check check{argv[a]};
    std::ifstream in(argv[a], std::ios::binary);
    Bytes image((std::istreambuf_iterator<char>(in)), {});
    FontImage font;
    if (DecodeFontImage(image.data(), image.size(), font) != FontImageCheck::Whole) {
      check.Fault("not a whole .GLY font");
    } else {
      CheckFace(check, ExportTtf(font), font, false);
      // A Mono font's colour font too: its ink one layer over its plain glyphs.
      CheckFace(check, ExportColr(font), font, true);
    }
    std::printf("%s: %s, %ld drawings\n", argv[a],
                check.Faults ? (std::to_string(check.Faults) + " faults").c_str() : "exact", check.Drawings);
    faults += check.Faults;
  }
  return faults ? 1 : 0;
}
