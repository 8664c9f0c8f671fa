#include "dac.h"

namespace host {

namespace {

// Three levels to a register; after the third the index moves on, wrapping at 256.
void StepLevel(uint8_t& index, uint8_t& phase) {
  if (++phase == 3) {
    phase = 0;
    ++index;
  }
}

}  // namespace

bool IsDacPort(uint16_t port) { return port == DacReadIndexPort || port == DacWriteIndexPort || port == DacDataPort; }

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
      StepLevel(dac.WriteIndex, dac.WritePhase);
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
      StepLevel(dac.ReadIndex, dac.ReadPhase);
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
