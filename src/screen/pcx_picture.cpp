#include "pcx_picture.h"
// placeholder: replaced by the picture issue
uint8_t PcxPaletteBuffer[768];
void ShowPcxPicture(const uint8_t*, size_t, uint16_t, uint16_t, uint8_t) {}
void DrawSmallImage(const uint8_t*, int16_t, int16_t, int) {}
void ResetPcxVariables() {}
