#pragma once
#include <array>
#include <cstdint>

#include "font_codec/font_codec.h"
#include "platform/text.h"
#include "screen/palette.h"

// What a font is, the one active font that text drawing uses, the editor's
// working glyphs, and the bracket that borrows the active font for interface text.

using FontDescription = Text<22>;

struct FontRecord {
  Text<3> Magic;
  FontDescription Description;
  FontMode Mode = Mono;
  GlyphTable Glyphs = {};
  FontPaletteBytes Palette = {};
};

extern FontRecord ActiveFont;
// The glyphs being edited. Owned by the editor, kept here because the
// bracket below puts them back into the active font.
extern GlyphTable WorkGlyphs;
extern String DefaultDescription;
// Entry g is the character code that shows glyph g: FirstCode + g.
extern const std::array<uint8_t, GlyphCount> GlyphCodeTable;

// The bracket's state, meaningful only between its two halves.
struct InterfaceBracketRecord {
  bool Entered = false;  // between the two halves: ActiveFont is the interface's
  FontMode SavedMode = Mono;
  FontDescription SavedDescription;
};
extern InterfaceBracketRecord InterfaceBracket;

void EnterInterfaceFont();
void LeaveInterfaceFont();
void ResetFontVariables();
