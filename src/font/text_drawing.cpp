#include "text_drawing.h"
// placeholder: replaced by the font issue
void DrawText(uint8_t, std::string_view, int16_t, int16_t, uint8_t, uint8_t) {}
