#include "glyph_editing.h"

#include "input/mouse.h"

// Glyph editing arrives with its own issue; until then the controls only
// give the pointer back, as every action must.
void DrawGlyphGrid(uint8_t) {}
void ShowPreviewChar() {}
void ShowGlyphNumber() {}
void ShowPreviousGlyph() { MouseShow(); }
void ShowNextGlyph() { MouseShow(); }
void EditGlyphCell() {}
void SwitchFontMode() { MouseShow(); }
