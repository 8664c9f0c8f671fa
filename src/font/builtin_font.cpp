#include "builtin_font.h"
// placeholder: replaced by the font issue
void SelectMemoryFont(const uint8_t*) {}
