#include "palette.h"

#include "machine/pc.h"

DacColour DacReadBack = {0, 0, 0};

void SetDacColour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  PortOut(DacWriteIndexPort, index);
  PortOut(DacDataPort, red);
  PortOut(DacDataPort, green);
  PortOut(DacDataPort, blue);
}

void ReadDacColour(uint8_t index) {
  PortOut(DacReadIndexPort, index);
  DacReadBack.Red = PortIn(DacDataPort);
  DacReadBack.Green = PortIn(DacDataPort);
  DacReadBack.Blue = PortIn(DacDataPort);
}

void SetFontPalette(uint8_t first, std::span<const uint8_t, 48> table) {
  uint8_t last = static_cast<uint8_t>(first + 15);
  if (first > last) return;  // would wrap past register 255
  int n = 0;
  for (int i = first; i <= last; ++i, ++n) {
    PortOut(DacWriteIndexPort, static_cast<uint8_t>(i));
    PortOut(DacDataPort, table[3 * n]);
    PortOut(DacDataPort, table[3 * n + 1]);
    PortOut(DacDataPort, table[3 * n + 2]);
  }
}

void SetDacBlock(uint8_t first, const uint8_t* table, uint8_t count) {
  Registers regs;
  regs.AX = FunctionNumber(VideoFunction::SetDacBlock);
  regs.BX = first;
  regs.CX = count;
  regs.EsDx = table;
  Int10h(regs);
}

namespace {
void SetRefresh(uint8_t setting) {
  Registers regs;
  regs.AX = MakeWord(AlternateSelectFunction, setting);
  regs.BX = RefreshSubfunction;
  Int10h(regs);
}
}  // namespace

void ScreenRefreshOff() { SetRefresh(1); }
void ScreenRefreshOn() { SetRefresh(0); }

void ResetPaletteVariables() { DacReadBack = {0, 0, 0}; }
