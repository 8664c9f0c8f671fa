#include "vectors.h"

#include "machine/pc.h"

InterruptHandler GetInterruptVector(uint8_t vector) { return ReadVectorTable(vector); }

void SetInterruptVector(uint8_t vector, InterruptHandler handler) { WriteVectorTable(vector, handler); }
