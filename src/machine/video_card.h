#pragma once
#include <cstdint>
#include <vector>

#include "dac.h"
#include "pc.h"

namespace host {

// A VESA-capable VGA: banked video memory behind a 64 KiB window at A000h,
// a fixed list of modes, and the refresh switch. Text mode has no pixels;
// the hosts close their picture when it is set.
constexpr int VideoMemorySize = 1280 * 1024;  // enough for the largest mode at 8 bits
constexpr int WindowSize = 0x10000;
constexpr int BankCount = VideoMemorySize / WindowSize;

// What one video BIOS call was asked and answered, for tests that count calls.
struct BiosCall {
  uint16_t AX, BX, CX, DX;
  uint16_t ResultAX;
};

struct VideoCard {
  std::vector<uint8_t> Memory = std::vector<uint8_t>(VideoMemorySize);
  VideoModeRecord Mode = {0x03, 0, 0};
  uint16_t WindowBank = 0;
  bool RefreshOn = true;
  std::vector<BiosCall> Log;  // capped: see LogCap
};

constexpr size_t LogCap = 1 << 16;

// The adapter's mode of that number in VideoModeTable; nullptr for any other number.
const VideoModeRecord* FindVideoMode(uint16_t number);

// Interrupt 10h on this card and its DAC. Unknown functions change nothing.
void VideoBiosCall(VideoCard& card, Dac& dac, Registers& regs);

}  // namespace host
