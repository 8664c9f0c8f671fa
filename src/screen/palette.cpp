#include "palette.h"

#include "machine/pc.h"

DacColour DacReadBack = {0, 0, 0};

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  PortOut(0x3C8, index);
  PortOut(0x3C9, red);
  PortOut(0x3C9, green);
  PortOut(0x3C9, blue);
}

void ReadDacColour(uint8_t index) {
  PortOut(0x3C7, index);
  DacReadBack.Red = PortIn(0x3C9);
  DacReadBack.Green = PortIn(0x3C9);
  DacReadBack.Blue = PortIn(0x3C9);
}

void SetFontPalette(uint8_t first, ColourTable16 table) {
  uint8_t last = static_cast<uint8_t>(first + 15);
  if (first > last) return;  // would wrap past register 255
  int n = 0;
  for (int i = first; i <= last; ++i, ++n) {
    PortOut(0x3C8, static_cast<uint8_t>(i));
    PortOut(0x3C9, table[3 * n]);
    PortOut(0x3C9, table[3 * n + 1]);
    PortOut(0x3C9, table[3 * n + 2]);
  }
}

void SetDacBlock(uint8_t first, const uint8_t* table, uint8_t count) {
  Registers regs;
  regs.AX = 0x1012;
  regs.BX = first;
  regs.CX = count;
  regs.EsDx = table;
  Int10h(regs);
}

namespace {
void SetRefresh(uint8_t setting) {
  Registers regs;
  regs.AX = MakeWord(0x12, setting);
  regs.BX = 0x36;
  Int10h(regs);
}
}  // namespace

void ScreenRefreshOff() { SetRefresh(1); }
void ScreenRefreshOn() { SetRefresh(0); }

void ResetPaletteVariables() { DacReadBack = {0, 0, 0}; }
