/*
 * Reads, peeks at and stores keys through Int16h; an extended key reaches the caller of ReadKey as
 * two bytes, 0 and then its scan code, the second held between calls.
 */
#include "keyboard.h"

#include "machine/pc.h"

namespace {
uint8_t PendingScanCode = 0;  // the second half of an extended key
}

uint8_t ReadKey() {
  if (PendingScanCode != 0) {
    uint8_t scan = PendingScanCode;
    PendingScanCode = 0;
    return scan;
  }
  Registers regs;
  regs.AX = MakeWord(WaitForKeyFunction, 0);
  Int16h(regs);
  uint8_t character = LowByte(regs.AX);
  // AX 3B00h returns 0 now and 3Bh on the next call, which does not wait.
  if (character == 0) PendingScanCode = HighByte(regs.AX);
  return character;
}

bool KeyWaiting(KeyRecord& key) {
  // A held half counts as a waiting key and stays held until ReadKey takes it.
  if (PendingScanCode != 0) {
    key = {0, PendingScanCode};
    return true;
  }
  Registers regs;
  regs.AX = MakeWord(KeyStatusFunction, 0);
  Int16h(regs);
  if ((regs.Flags & ZeroFlag) != 0) return false;
  key = {LowByte(regs.AX), HighByte(regs.AX)};
  return true;
}

bool StoreKey(KeyRecord key) {
  Registers regs;
  regs.AX = MakeWord(StoreKeyFunction, 0);
  regs.CX = MakeWord(key.Scan, key.Char);
  Int16h(regs);
  return LowByte(regs.AX) == 0;
}

void HoldKeyboard() {
  // Only the keyboard's bit changes; the other interrupts keep their masks.
  PortOut(InterruptMaskPort, static_cast<uint8_t>(PortIn(InterruptMaskPort) | KeyboardInterruptBit));
}

void ReleaseKeyboard() {
  PortOut(InterruptMaskPort, static_cast<uint8_t>(PortIn(InterruptMaskPort) & ~KeyboardInterruptBit));
}

void ResetKeyboardVariables() { PendingScanCode = 0; }
