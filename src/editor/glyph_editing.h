#pragma once
#include <cstdint>

// The glyph grid, the preview, the glyph number, and their four controls.

// Draws glyph g of WorkGlyphs into the grid, under the active font's mode.
// Hides the pointer while it draws.
void DrawGlyphGrid(uint8_t glyph);
// The character of CurrentGlyph in the edited font, in the preview box.
void ShowPreviewChar();
// The number of CurrentGlyph and its character; the built-in font must be active.
void ShowGlyphNumber();

// Glyph CurrentGlyph's number, character, preview and grid, as stepping to it shows them.
void ShowCurrentGlyph();
// The shown glyph after its pixels changed, as a cell edit redraws it.
void ShowEditedGlyph();
// The mode switch without its step of the history: what undo and redo do.
void ToggleFontMode();

// The actions of the previous-glyph, next-glyph, grid and check-box controls,
// run after the main loop's first steps.
void ShowPreviousGlyph();
void ShowNextGlyph();
// A glyph chosen in the host's view of the font, shown as the arrows show one.
void ShowChosenGlyph(uint8_t glyph);
void EditGlyphCell();
void SwitchFontMode();
