#pragma once
#include <cstddef>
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

// Video memory as the system's zero pages: a byte costs memory only once it
// is written, so the largest mode's 1.25 MB cost nothing in mode 13h. Every
// way to write it records how far writing may have reached, and a mode set
// clears only that far.
struct VideoMemory {
  VideoMemory();
  ~VideoMemory();
  VideoMemory(const VideoMemory&) = delete;
  VideoMemory& operator=(const VideoMemory&) = delete;

  size_t size() const { return VideoMemorySize; }
  const uint8_t* data() const { return Bytes; }
  const uint8_t* begin() const { return Bytes; }
  const uint8_t* end() const { return Bytes + VideoMemorySize; }
  uint8_t operator[](size_t at) const { return Bytes[at]; }
  uint8_t at(size_t at) const;
  // Writable access, which the clearing must reach.
  uint8_t* data();
  uint8_t* begin() { return data(); }
  uint8_t* end() { return data() + VideoMemorySize; }
  uint8_t& operator[](size_t at);
  // The window of 64 KiB that starts at bank.
  uint8_t* Window(uint16_t bank);
  // Sets the first bytes to 0, up to the end of the memory and past
  // everything written so far.
  void Clear(size_t bytes);

  uint8_t* Bytes;
  size_t Written = 0;  // nothing at or beyond this offset was ever writable
};

struct VideoCard {
  VideoMemory Memory;
  VideoModeRecord Mode = {0x03, 0, 0};
  uint16_t WindowBank = 0;
  bool RefreshOn = true;
  std::vector<BiosCall> Log;  // capped: see LogCap
  // How often the program took the window (PutPixel takes it for every
  // pixel): how much it drew, for tests that count drawing.
  uint64_t WindowTakes = 0;
};

constexpr size_t LogCap = 1 << 16;

// The adapter's mode of that number in VideoModeTable; nullptr for any other number.
const VideoModeRecord* FindVideoMode(uint16_t number);

// Interrupt 10h on this card and its DAC. Unknown functions change nothing.
void VideoBiosCall(VideoCard& card, Dac& dac, Registers& regs);

}  // namespace host
