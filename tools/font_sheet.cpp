// Draws a picture of a font with the program's own text drawing: every glyph
// and some sample lines at 1x, as the editor shows them, and all 100 glyphs
// enlarged 4x on their 8 x 8 cells. The font is the built-in one, or a font
// file (a Colour font in its own palette).
//   font_sheet [OUTPUT.png | OUTPUT.ppm [FONT.GLY]]   (default docs/builtin-font.png)
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/builtin_font.h"
#include "font_codec/font_codec.h"
#include "font/text_drawing.h"
#include "machine/machine.h"
#include "picture_file.h"
#include "screen/palette.h"
#include "screen/video_modes.h"

namespace {

// The interface colours, and two entries of the font's own for the enlargement.
constexpr uint8_t Black = FieldColour, Panel = PanelColour, Ink = TextColour, Cell = 20, Paper = 21;

using picture_file::RgbPicture;

void Put(RgbPicture& picture, int x, int y, const uint8_t* level) {
  for (int i = 0; i < 3; ++i)
    picture.Rgb[static_cast<size_t>((y * picture.Width + x) * 3 + i)] = EightBitLevel(level[i]);
}

std::string AllGlyphs(int first, int count) {
  std::string text;
  for (int g = first; g < first + count; ++g) text += static_cast<char>(GlyphCodeTable[g]);
  return text;
}

// The screen region (x, y, w, h) into the picture at (px, py), each pixel scale x scale.
void CopyScreen(host::Machine& pc, RgbPicture& picture, int x, int y, int w, int h, int px, int py, int scale) {
  for (int r = 0; r < h * scale; ++r)
    for (int c = 0; c < w * scale; ++c) {
      uint8_t index = pc.Video.Memory[(y + r / scale) * ScreenColumns + x + c / scale];
      Put(picture, px + c, py + r, pc.Colours.Levels[index]);
    }
}

}  // namespace

int main(int argc, char** argv) {
  std::string output = argc > 1 ? argv[1] : "docs/builtin-font.png";
  std::vector<uint8_t> image(BuiltInFont, BuiltInFont + BuiltInFontSize);
  if (argc > 2) {
    std::ifstream in(argv[2], std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
    FontImage checked;
    if (DecodeFontImage(image.data(), image.size(), checked) != FontImageCheck::Whole) {
      std::cerr << argv[2] << ": not a whole font file\n";
      return 1;
    }
  }
  host::Machine pc;
  host::AttachMachine(&pc);
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  SetDacColour(Black, 0, 0, 0);
  SetDacColour(Panel, 0, 0, 40);
  SetDacColour(Ink, 63, 63, 63);
  SetDacColour(Cell, 14, 14, 14);
  SetDacColour(Paper, 48, 48, 48);
  SelectMemoryFont(image.data());
  if (IsColourImage(ActiveFont.Mode)) SetFontPalette(0, ActiveFont.Palette);

  // 1x: the glyphs in rows of 20 on the black fields, sample lines on the panel.
  FillRect(0, 0, RightEdge, 95, Black);
  for (int line = 0; line < 5; ++line)
    DrawText(1, AllGlyphs(line * 20, 20), 8, static_cast<int16_t>(4 + line * 10), Ink, Black);
  FillRect(0, 56, RightEdge, 95, Panel);
  DrawText(1, "The quick brown fox jumps over the lazy", 4, 60, Ink, Panel);
  DrawText(1, "dog! PACK MY BOX WITH FIVE DOZEN JUGS?", 4, 70, Ink, Panel);
  DrawText(1, "Created by Glyfo V5.0 ", 4, 82, Ink, Black);
  DrawText(1, "FONTS.GLY   ", 196, 82, Ink, Black);

  // For the enlargement: each glyph opaque on a grey cell, black between cells.
  FillRect(0, 100, RightEdge, BottomEdge, Paper);
  for (int g = 0; g <= LastGlyph; ++g)
    DrawText(1, AllGlyphs(g, 1), static_cast<int16_t>(1 + (g % 10) * 10), static_cast<int16_t>(101 + (g / 10) * 10),
             Ink, Cell);

  constexpr int Margin = 8;
  constexpr int Scale = 4;
  RgbPicture picture{Margin * 2 + 100 * Scale, Margin * 3 + 96 + 100 * Scale, {}};
  picture.Rgb.assign(static_cast<size_t>(picture.Width * picture.Height * 3), 255);
  CopyScreen(pc, picture, 0, 0, ScreenColumns, 96, Margin + (100 * Scale - ScreenColumns) / 2, Margin, 1);
  CopyScreen(pc, picture, 0, 100, 100, 100, Margin, Margin * 2 + 96, Scale);
  host::AttachMachine(nullptr);

  if (!picture_file::WritePicture(output, picture)) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  return 0;
}
