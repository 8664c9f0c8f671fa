#include "video_modes.h"

#include "machine/pc.h"

VideoRecord VideoState;

bool SetVideoMode(VideoModeRecord mode) {
  Registers regs;
  regs.AX = FunctionNumber(VideoFunction::SetVesaMode);
  regs.BX = mode.ModeNumber & 0x7FFF;  // bit 15 clear: the BIOS clears the display
  Int10h(regs);
  VideoState.CurrentBank = 0;
  VideoState.ScreenWidth = mode.Width;
  VideoState.ScreenHeight = mode.Height;
  return regs.AX == VesaSucceeded;
}

bool SetBank(uint16_t bank) {
  VideoState.CurrentBank = static_cast<int16_t>(bank);
  Registers regs;
  regs.AX = FunctionNumber(VideoFunction::VesaWindow);
  regs.BX = 0;  // set the position of window A
  regs.DX = bank;
  Int10h(regs);
  return regs.AX == VesaSucceeded;
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
  int32_t offset = static_cast<int32_t>(y) * VideoState.ScreenWidth + x;
  uint32_t bank = static_cast<uint32_t>(offset) >> 16;
  if (static_cast<int32_t>(bank) != static_cast<int32_t>(VideoState.CurrentBank)) SetBank(static_cast<uint16_t>(bank));
  ScreenWindow()[static_cast<uint32_t>(offset) & 0xFFFF] = colour;
}

void FillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour) {
  // 32-bit counters, so a bound of FFFFh cannot wrap the loop round forever.
  for (uint32_t y = y1; y <= y2; ++y)
    for (uint32_t x = x1; x <= x2; ++x) PutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
}

void ResetVideoVariables() { VideoState = VideoRecord{}; }
