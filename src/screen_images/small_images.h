#pragma once
#include <cstdint>

extern const uint8_t SliderKnobImage[36];  // 6 x 6
extern const uint8_t SmileyImage[30];      // 5 x 6
extern const uint8_t FrownImage[30];       // 5 x 6
