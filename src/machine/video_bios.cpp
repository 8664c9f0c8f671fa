#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "video_card.h"

namespace host {

namespace {

constexpr uint16_t VesaOk = VesaSucceeded;
constexpr uint16_t VesaFailed = 0x014F;

void SetMode(VideoCard& card, Registers& regs) {
  const VideoModeRecord* mode = FindVideoMode(regs.BX & 0x3FFF);
  if (mode == nullptr) {
    regs.AX = VesaFailed;
    return;
  }
  card.Mode = *mode;
  card.WindowBank = 0;
  card.RefreshOn = true;
  if ((regs.BX & 0x8000) == 0) card.Memory.Clear(static_cast<size_t>(mode->Width) * static_cast<size_t>(mode->Height));
  regs.AX = VesaOk;
}

void WindowControl(VideoCard& card, Registers& regs) {
  uint8_t function = HighByte(regs.BX);
  uint8_t window = LowByte(regs.BX);
  if (window != 0) {  // only window A exists
    regs.AX = VesaFailed;
  } else if (function == 0) {
    if (regs.DX >= BankCount) {
      regs.AX = VesaFailed;  // the window stays where it was, inside video memory
      return;
    }
    card.WindowBank = regs.DX;
    regs.AX = VesaOk;
  } else if (function == 1) {
    regs.DX = card.WindowBank;
    regs.AX = VesaOk;
  } else {
    regs.AX = VesaFailed;
  }
}

}  // namespace

VideoMemory::VideoMemory() : Bytes(static_cast<uint8_t*>(std::calloc(VideoMemorySize, 1))) {
  if (Bytes == nullptr) throw std::bad_alloc();
}

VideoMemory::~VideoMemory() { std::free(Bytes); }

uint8_t VideoMemory::at(size_t at) const {
  if (at >= VideoMemorySize) throw std::out_of_range("past the end of video memory");
  return Bytes[at];
}

uint8_t* VideoMemory::data() {
  Written = VideoMemorySize;
  return Bytes;
}

uint8_t& VideoMemory::operator[](size_t at) {
  Written = std::max(Written, at + 1);
  return Bytes[at];
}

uint8_t* VideoMemory::Window(uint16_t bank) {
  size_t start = static_cast<size_t>(bank) * WindowSize;
  Written = std::max(Written, start + WindowSize);
  return Bytes + start;
}

void VideoMemory::Clear(size_t bytes) {
  size_t reach = std::min(std::max(bytes, Written), size());
  std::memset(Bytes, 0, reach);
  Written = reach;
}

const VideoModeRecord* FindVideoMode(uint16_t number) {
  for (const VideoModeRecord& mode : VideoModeTable)
    if (mode.ModeNumber == number) return &mode;
  return nullptr;
}

void VideoBiosCall(VideoCard& card, Dac& dac, Registers& regs) {
  Registers asked = regs;
  if (regs.AX == FunctionNumber(VideoFunction::SetVesaMode)) {
    SetMode(card, regs);
  } else if (regs.AX == FunctionNumber(VideoFunction::VesaWindow)) {
    WindowControl(card, regs);
  } else if (regs.AX == FunctionNumber(VideoFunction::SetDacBlock)) {
    if (regs.EsDx != nullptr)
      DacSetBlock(dac, LowByte(regs.BX), static_cast<const uint8_t*>(regs.EsDx),
                  regs.CX > 256 ? 256 : regs.CX);  // one pass over the registers at most
  } else if (HighByte(regs.AX) == AlternateSelectFunction && LowByte(regs.BX) == RefreshSubfunction) {
    uint8_t setting = LowByte(regs.AX);
    if (setting <= 1) {
      card.RefreshOn = setting == 0;
      regs.AX = MakeWord(AlternateSelectFunction, AlternateSelectFunction);  // "function supported"
    }
  }
  if (card.Log.size() < LogCap) card.Log.push_back({asked.AX, asked.BX, asked.CX, asked.DX, regs.AX});
}

}  // namespace host
