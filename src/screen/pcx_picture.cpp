#include "pcx_picture.h"

#include "machine/pc.h"
#include "palette.h"
#include "video_modes.h"

uint8_t PcxPaletteBuffer[768];

namespace {

constexpr size_t HeaderSize = 128;
constexpr size_t PaletteSize = 768;
constexpr uint16_t ScreenColumns = EditorScreenWidth;  // the mode the picture is shown in
constexpr uint16_t ScreenRows = EditorScreenHeight;

uint16_t ReadWord(const uint8_t* bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }

}  // namespace

void ShowPcxPicture(const uint8_t* picture, size_t size, uint16_t x, uint16_t y, uint8_t skip) {
  if (picture == nullptr || size < HeaderSize) return;  // no whole header: nothing to show
  const uint8_t encoding = picture[2];
  const uint16_t xMin = ReadWord(picture, 4);
  const uint16_t yMin = ReadWord(picture, 6);
  const uint16_t xMax = ReadWord(picture, 8);
  const uint16_t yMax = ReadWord(picture, 10);

  // Positions wrap at 16 bits, as the header's words do.
  const uint16_t firstColumn = static_cast<uint16_t>(x + xMin);
  const uint16_t lastColumn = static_cast<uint16_t>(x + xMax);
  const uint16_t lastRow = static_cast<uint16_t>(y + yMax);
  uint16_t column = firstColumn;
  uint16_t row = static_cast<uint16_t>(y + yMin);
  uint8_t* screen = ScreenWindow();
  size_t p = HeaderSize;

  ScreenRefreshOff();
  // Every packet takes at least one byte, so the end of the data bounds the
  // decoding of damaged pictures; no packet count could do better without
  // cutting short a sound picture made of single pixels.
  bool lastWritten = false;
  while (!lastWritten && p < size) {
    uint8_t value = picture[p++];
    int count = 1;
    if (encoding != 0 && value >= 0xC0) {
      if (p == size) break;  // a run without its value: the data ends here
      count = value & 0x3F;
      value = picture[p++];
    }
    for (int i = 0; i < count; ++i) {
      if (column < ScreenColumns && row < ScreenRows) screen[row * ScreenColumns + column] = value;
      if (column == lastColumn && row == lastRow) {
        lastWritten = true;  // the rest of the run is dropped
        break;
      }
      if (column == lastColumn) {
        row = static_cast<uint16_t>(row + 1);
        column = firstColumn;
      } else {
        column = static_cast<uint16_t>(column + 1);
      }
    }
  }

  // A picture whose palette is not all there leaves the registers as they were.
  if (size - p >= static_cast<size_t>(skip) && size - p - skip >= PaletteSize) {
    p += skip;
    for (size_t i = 0; i < PaletteSize; ++i) PcxPaletteBuffer[i] = static_cast<uint8_t>(picture[p + i] >> 2);
    SetDacBlock(0, PcxPaletteBuffer, 255);
  }
  ScreenRefreshOn();
}

void DrawSmallImage(const uint8_t* image, int16_t x, int16_t y, int rows) {
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < 5; ++j) PutPixel(static_cast<int16_t>(x + j), static_cast<int16_t>(y + i), image[i * 5 + j]);
}

void ResetPcxVariables() {
  for (uint8_t& level : PcxPaletteBuffer) level = 0;
}
