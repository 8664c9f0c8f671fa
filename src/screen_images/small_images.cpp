#include "small_images.h"

// Palette entries of the editor screen picture: 40 and 63 the bevel edges,
// 55 the panel, 48 the soft edge of the faces' mouths.

const uint8_t SliderKnobImage[36] = {
    40, 40, 40, 40, 40, 63, 40, 55, 55, 55, 55, 63, 40, 55, 55, 55, 55, 63,
    40, 55, 55, 55, 55, 63, 40, 55, 55, 55, 55, 63, 40, 63, 63, 63, 63, 63,
};

const uint8_t SmileyImage[30] = {
    55, 55, 55, 55, 55, 55, 40, 55, 40, 55, 55, 55, 55, 55, 55,
    40, 55, 55, 55, 40, 40, 55, 55, 55, 40, 48, 40, 40, 40, 48,
};

const uint8_t FrownImage[30] = {
    55, 55, 55, 55, 55, 55, 40, 55, 40, 55, 55, 55, 55, 55, 55,
    55, 55, 55, 55, 55, 48, 40, 40, 40, 48, 40, 55, 55, 55, 40,
};
