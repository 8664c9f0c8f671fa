#include "dac.h"

namespace host {

bool IsDacPort(uint16_t port) {
  return port == DacReadIndexPort || port == DacWriteIndexPort || port == DacDataPort;
}

void DacOut(Dac& dac, uint16_t port, uint8_t value) {
  switch (port) {
    case DacWriteIndexPort:
      dac.WriteIndex = value;
      dac.WritePhase = 0;
      break;
    case DacReadIndexPort:
      dac.ReadIndex = value;
      dac.ReadPhase = 0;
      break;
    case DacDataPort:
      dac.Levels[dac.WriteIndex][dac.WritePhase] = value & 0x3F;
      if (++dac.WritePhase == 3) {
        dac.WritePhase = 0;
        ++dac.WriteIndex;
      }
      break;
    default:
      break;
  }
}

uint8_t DacIn(Dac& dac, uint16_t port) {
  switch (port) {
    case DacWriteIndexPort:
      return dac.WriteIndex;
    case DacDataPort: {
      uint8_t level = dac.Levels[dac.ReadIndex][dac.ReadPhase];
      if (++dac.ReadPhase == 3) {
        dac.ReadPhase = 0;
        ++dac.ReadIndex;
      }
      return level;
    }
    default:
      return 0xFF;  // an unmapped port reads as a floating bus
  }
}

void DacSetBlock(Dac& dac, uint8_t first, const uint8_t* table, int count) {
  for (int n = 0; n < count; ++n) {
    uint8_t index = static_cast<uint8_t>(first + n);
    for (int level = 0; level < 3; ++level) dac.Levels[index][level] = table[3 * n + level] & 0x3F;
  }
}

}  // namespace host
