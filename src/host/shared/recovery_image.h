#pragma once
#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace host {

// The edited font as a frame shows it (its font view and colour registers
// 0 to 15), as the bytes of a font file: what a host keeps as its recovery
// copy of unsaved work, and hands back to the program to restore it.
std::vector<uint8_t> RecoveryImageOfFrame(const Frame& shown);

}  // namespace host
