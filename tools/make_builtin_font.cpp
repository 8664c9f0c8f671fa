// Turns the text drawing of the built-in font into its font image:
//   make_builtin_font [assets/builtin_font.txt [assets/builtin_font.fnt]]
#include <fstream>
#include <iostream>
#include <sstream>

#include "font_drawing.h"

// Reads the whole drawing, parses it and only then opens the output, so a drawing that fails to
// parse leaves an existing image untouched. Errors go to stderr and return 1.
int main(int argc, char** argv) {
  const char* input = argc > 1 ? argv[1] : "assets/builtin_font.txt";
  const char* output = argc > 2 ? argv[2] : "assets/builtin_font.fnt";
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": cannot read\n";
    return 1;
  }
  std::stringstream drawing;
  drawing << in.rdbuf();
  BuiltInFontImage image;
  std::string error;
  if (!ParseFontDrawing(drawing.str(), image, error)) {
    std::cerr << input << ": " << error << "\n";
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), image.size());
  // Closing flushes the buffered bytes, so the test below also catches a write that fails only
  // then.
  out.close();
  if (!out) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  return 0;
}
