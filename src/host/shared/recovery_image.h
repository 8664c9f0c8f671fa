#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "font_codec/font_codec.h"
#include "machine/machine.h"

namespace host {

// Colour registers 0 to 15 as the frame holds them, three 6-bit levels each.
FontPaletteBytes FontLevelsOfFrame(const Frame& shown);

// The edited font as a frame shows it (its font view and colour registers
// 0 to 15), as the bytes of a font file: work kept where it has no font
// file of its own to go back into.
std::vector<uint8_t> RecoveryImageOfFrame(const Frame& shown);

// The work of a frame's font view as a host keeps it to hand back to the
// program (pc.h's RecoveredFontRecord): the glyphs' pixels, the description,
// the colour registers 0 to 15, whether it is Colour and the description's
// length, in that order, RecoveryRecordSize bytes.
constexpr int RecoveryRecordSize = 64 * FontViewGlyphCount + 22 + 48 + 2;
std::vector<uint8_t> RecoveryRecordOfFrame(const Frame& shown);
// The record back, into the program's form, for the font of that name in directory.
RecoveredFontRecord RecoveredFontOfRecord(const uint8_t* record, std::string directory, std::string name);

}  // namespace host
