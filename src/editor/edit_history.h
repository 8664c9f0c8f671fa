#pragma once
#include <array>
#include <cstdint>

#include "font/active_font.h"
#include "platform/files.h"
#include "screen/palette.h"

// Undo and redo. Every change to what a save would write is one step, kept
// in memory set aside at start-up; when it is full the oldest step goes. A
// step holds the other side of its change: undoing swaps it with what the
// editor holds, so the step then holds what redo brings back.

constexpr int HistoryCapacity = 1024;

// One glyph's 64 pixels, row by row.
using GlyphPixels = std::array<uint8_t, 64>;
GlyphPixels PixelsOf(uint8_t glyph);

// What a load or a new font replaces: what a save writes, the file it
// writes, and whether that file held it. A step of the history owns its
// file's record, and lets go of it when the step is dropped.
struct FontStateRecord {
  GlyphTable Glyphs = {};
  FontMode Mode = Mono;
  FontDescription Description;
  FontPaletteBytes Levels = {};  // colour registers 0 to 15
  String FontFile;
  FileRecord File;
  uint8_t Glyph = 0;  // the glyph shown
  uint32_t SavedState = 0;
};

// After each change, what it replaced; a change that left everything as it
// was is no step.
void RecordGlyphChange(uint8_t glyph, const GlyphPixels& before);
void RecordModeSwitch();
void RecordDescriptionChange(const FontDescription& before);
void RecordRegisterChange(uint8_t index, DacColour before);
// A load or a new font: the state taken by TakeFontState before it began,
// whose file's record the history takes over.
void TakeFontState(FontStateRecord& state);
void RecordFontChange(const FontStateRecord& before);
// The same for what a font holds alone (glyphs, mode, description, colour
// registers 0 to 15, the glyph shown), all changed in one step while the
// file stays: TakeFontContents fills only those, and the step keeps no file.
void TakeFontContents(FontStateRecord& state);
void RecordContentsChange(const FontStateRecord& before);
// Makes the editor hold those contents, drawing nothing.
void PutFontContents(const FontStateRecord& state);

// How many times the whole font has been replaced: by a load, a new font, a
// recovered copy, or the undo or redo of one. Something that must still find
// the same font later keeps this number beside the glyph.
uint32_t FontReplacements();

// What the editor holds is what its file holds (after a load, a new font or a save).
void MarkSaved();
bool HasUnsavedChanges();

// Each redraws as the same change made by hand does; false when there was
// no step to take.
bool UndoEdit();
bool RedoEdit();

int UndoSteps();
int RedoSteps();
// Every step dropped, the files their records held let go of.
void ResetEditHistory();
