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
  if (character == 0) PendingScanCode = HighByte(regs.AX);
  return character;
}

void ResetKeyboardVariables() { PendingScanCode = 0; }
