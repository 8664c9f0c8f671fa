// The PCX decoder on any bytes: the first five choose where the picture goes
// (x, y as little-endian words, and the skip), the rest is the picture. It
// must never read past the bytes nor write past the screen.
#include <cstring>
#include <vector>

#include "machine/machine.h"
#include "screen/palette.h"
#include "screen/pcx_picture.h"
#include "screen/video_modes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::Machine pc;
  host::AttachMachine(&pc);
  ResetVideoVariables();
  ResetPaletteVariables();
  ResetPcxVariables();
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  uint8_t place[5] = {};
  std::memcpy(place, data, size < 5 ? size : 5);
  size_t skipped = size < 5 ? size : 5;
  // A buffer of exactly the picture's size, so that a read past it is caught.
  std::vector<uint8_t> picture(data + skipped, data + size);
  ShowPcxPicture(picture.empty() ? nullptr : picture.data(), picture.size(),
                 static_cast<uint16_t>(place[0] | place[1] << 8), static_cast<uint16_t>(place[2] | place[3] << 8),
                 place[4]);
  host::AttachMachine(nullptr);
  return 0;
}
