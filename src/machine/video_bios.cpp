#include <cstring>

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
  if ((regs.BX & 0x8000) == 0) std::memset(card.Memory.data(), 0, card.Memory.size());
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
