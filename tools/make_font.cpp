// Turns the text drawing of a font into its font file:
//   make_font DRAWING.txt OUTPUT
// (assets/builtin_font.txt gives assets/builtin_font.fnt, the drawings in
// assets/fonts/ the sample fonts in fonts/; tools/make-assets runs them all).
#include <fstream>
#include <iostream>
#include <sstream>

#include "font_drawing.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_font DRAWING.txt OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream drawing;
  drawing << in.rdbuf();
  FontImage font;
  std::string error;
  if (!font_drawing::ParseFontDrawing(drawing.str(), font, error)) {
    std::cerr << argv[1] << ": " << error << "\n";
    return 1;
  }
  std::string bytes = font_drawing::FontFileBytes(font);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << argv[2] << ": cannot write\n";
    return 1;
  }
  return 0;
}
