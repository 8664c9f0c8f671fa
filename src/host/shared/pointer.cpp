#include "pointer.h"

#include <algorithm>
#include <array>
#include <bit>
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

// Each row of the arrow as two masks of columns, bit 0 the leftmost: the
// arrow is drawn at every motion of the pointer, a few pixels of each row.
struct ArrowRow {
  uint16_t Outline = 0, Fill = 0;
};
constexpr std::array<ArrowRow, MousePointerHeight> ArrowRows() {
  std::array<ArrowRow, MousePointerHeight> rows{};
  for (int row = 0; row < MousePointerHeight; ++row)
    for (size_t column = 0; column < Arrow[row].size(); ++column) {
      auto bit = static_cast<uint16_t>(1u << column);
      if (Arrow[row][column] == 'X') rows[row].Outline |= bit;
      if (Arrow[row][column] == '.') rows[row].Fill |= bit;
    }
  return rows;
}
constexpr std::array<ArrowRow, MousePointerHeight> Rows = ArrowRows();

}  // namespace

void DrawMousePointer(uint32_t* pixels, int stride, int width, int height, PointerPlace place, uint32_t white,
                      uint32_t black) {
  if (!place.Shown) return;
  // The columns inside the picture, as a mask of the arrow's columns.
  int left = std::max(0, -place.X), right = std::min(MousePointerWidth, width - place.X);
  if (right <= left) return;
  auto inside = static_cast<unsigned>(((1u << (right - left)) - 1) << left);
  for (int row = std::max(0, -place.Y); row < std::min(MousePointerHeight, height - place.Y); ++row) {
    int arrowLeft = (place.Y + row) * stride + place.X;  // may lie left of the picture
    for (unsigned drawn = (Rows[row].Outline | Rows[row].Fill) & inside; drawn != 0; drawn &= drawn - 1) {
      int column = std::countr_zero(drawn);
      pixels[arrowLeft + column] = (Rows[row].Outline >> column & 1) != 0 ? black : white;
    }
  }
}

}  // namespace host
