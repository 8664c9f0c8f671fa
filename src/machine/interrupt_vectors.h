#pragma once
#include <atomic>
#include <cstdint>

#include "pc.h"

namespace host {

// The interrupt-vector table. Entries are read by the tick source on the
// host's thread while the program may rewrite them, hence atomics.

struct VectorTable {
  std::atomic<InterruptHandler> Entries[256];
  std::atomic<uint32_t> BiosTicks{0};  // counted by the BIOS's own 1Ch handler
  // False while the handlers run for an input between two beats of the
  // timer: no time has passed that the count should show.
  std::atomic<bool> CountingTicks{true};
};

void ResetVectorTable(VectorTable& table);
// What the BIOS leaves at 1Ch: a handler that counts the tick in BiosTicks
// and returns, so a test can see that a hook chained to it.
void BiosTickHandler();

}  // namespace host
