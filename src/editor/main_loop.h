#pragma once
#include <cstdint>

// Hit regions are in MouseState coordinates, bounds included.
struct HitRegion {
  uint16_t YFrom, YTo, XFrom, XTo;
};

// The fifteen controls, in the order they are tested.
extern const HitRegion HitRegions[15];

[[noreturn]] void RunMainLoop();
// Waits, a tick at a time, until no button is down.
void WaitForRelease();
