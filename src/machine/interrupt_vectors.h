#pragma once
#include <atomic>
#include <cstdint>

// The interrupt-vector table. A handler is a plain function; "calling it as an
// interrupt would" is calling it. Entries are read by the tick source on the
// host's thread while the program may rewrite them, hence atomics.
using InterruptHandler = void (*)();

constexpr uint8_t TimerTickVector = 0x1C;

struct VectorTable {
  std::atomic<InterruptHandler> Entries[256];
  std::atomic<uint32_t> BiosTicks{0};  // counted by the BIOS's own 1Ch handler
};

void ResetVectorTable(VectorTable& table);
// What the BIOS leaves at 1Ch: a handler that does nothing but return.
void BiosTickHandler();
