#include "active_font.h"
// placeholder: replaced by the font issue
FontRecord ActiveFont;
GlyphTable WorkGlyphs;
String DefaultDescription;
const uint8_t GlyphCodeTable[GlyphCount] = {};
FontMode SavedMode = Mono;
FontDescription SavedDescription;
void EnterInterfaceFont() {}
void LeaveInterfaceFont() {}
void ResetFontVariables() {}
