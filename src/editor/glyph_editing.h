#pragma once
#include <cstdint>

// The glyph grid, the preview, the glyph number, and their four controls.
void DrawGlyphGrid(uint8_t glyph);
void ShowPreviewChar();
void ShowGlyphNumber();
void ShowPreviousGlyph();
void ShowNextGlyph();
void EditGlyphCell();
void SwitchFontMode();
