#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace host {

// The whole font at a glance, beside the emulated screen: the 100 glyphs of
// the font the program edits in a 10 x 10 table, the current one framed, and
// under it a field that shows a sample line in the font as glyfo-font's
// render draws it (Colour in the font's registers, 0 the ground; Mono ink in
// the screen's ink on black). It is drawn from the font view published with
// a frame, as a picture of its own in the frame's form (indices through
// 6-bit levels), so that a host shows it, and finds what changed in it, as
// it does the screen. Its size is in screen pixels: a host scales it by the
// screen's own whole number.

constexpr int OverviewMargin = 4;
constexpr int OverviewColumns = 10;
constexpr int OverviewPitch = 10;  // a glyph and the frame's line on each side
constexpr int OverviewTableSize = OverviewColumns * OverviewPitch;
constexpr int SampleCharactersALine = 12;
constexpr int SampleLines = 3;
constexpr int SampleLimit = SampleCharactersALine * SampleLines;
constexpr int SampleFieldTop = OverviewMargin + OverviewTableSize + OverviewMargin;
constexpr int SampleFieldHeight = 2 + SampleLines * 9 + 1;  // border, lines 8 high a pixel apart, border
constexpr int OverviewWidth = OverviewMargin + OverviewTableSize + OverviewMargin;
constexpr int OverviewHeight = SampleFieldTop + SampleFieldHeight + OverviewMargin;

// The sample line as the person has it: code page 437 codes (space and the
// font's 33 to 132), and whether its field takes the keys.
struct SampleLine {
  std::string Codes;
  bool Focused = false;
};

// The sample a first start shows.
SampleLine StartingSample();

// The overview of the font view in screen, as a frame of OverviewWidth x
// OverviewHeight (Width 0 while screen has no font view or is text mode).
void DrawFontOverview(const Frame& screen, const SampleLine& sample, Frame& overview);

// Where glyph g's 8 x 8 pixels begin in the overview.
int OverviewGlyphX(int glyph);
int OverviewGlyphY(int glyph);
// The glyph whose cell holds the overview's pixel (x, y); -1 for none.
int OverviewGlyphAt(int x, int y);
bool SampleFieldHolds(int x, int y);

// The sample's text typed or pasted (UTF-8) appended: characters the font
// has no glyph for are left out, and it stops at SampleLimit.
void AppendToSample(SampleLine& sample, std::string_view utf8);
void RemoveLastFromSample(SampleLine& sample);

}  // namespace host
