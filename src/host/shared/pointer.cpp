#include "pointer.h"

#include <iterator>
#include <string_view>

namespace host {

namespace {

// The arrow of the classic DOS mouse driver: X outline, . fill, blank clear.
constexpr std::string_view Arrow[] = {
    "XX",         "X.X",         "X..X",    "X...X",    "X....X",   "X.....X",   "X......X",  "X.......X",
    "X........X", "X.....XXXXX", "X..X..X", "X.X X..X", "XX  X..X", "     X..X", "     X..X", "      XX",
};
static_assert(std::size(Arrow) == MousePointerHeight);

}  // namespace

void DrawMousePointer(uint32_t* pixels, int stride, int width, int height, PointerPlace place, uint32_t white,
                      uint32_t black) {
  if (!place.Shown) return;
  int row = 0;
  for (std::string_view line : Arrow) {
    int y = place.Y + row++;
    if (y < 0 || y >= height) continue;
    for (int column = 0; column < static_cast<int>(line.size()); ++column) {
      int x = place.X + column;
      if (x < 0 || x >= width || line[column] == ' ') continue;
      pixels[y * stride + x] = line[column] == 'X' ? black : white;
    }
  }
}

}  // namespace host
