#pragma once
#include <cstdint>

#include "pc.h"

namespace host {

// The VGA colour registers: 256 entries of three 6-bit levels, reached through
// a write index (3C8h), a read index (3C7h) and a data port (3C9h) that takes
// or gives three levels per register and then moves on to the next.
struct Dac {
  uint8_t Levels[256][3] = {};
  uint8_t WriteIndex = 0;
  uint8_t WritePhase = 0;
  uint8_t ReadIndex = 0;
  uint8_t ReadPhase = 0;
};

bool IsDacPort(uint16_t port);
void DacOut(Dac& dac, uint16_t port, uint8_t value);
uint8_t DacIn(Dac& dac, uint16_t port);
// The BIOS path (function 1012h): count registers from first on, wrapping at 256.
void DacSetBlock(Dac& dac, uint8_t first, const uint8_t* table, int count);

}  // namespace host
