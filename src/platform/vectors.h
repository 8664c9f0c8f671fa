#pragma once
#include <cstdint>

#include "machine/pc.h"

InterruptHandler GetInterruptVector(uint8_t vector);
void SetInterruptVector(uint8_t vector, InterruptHandler handler);
