#pragma once
// What every outside format shares: byte buffers, the codes the 100 glyphs
// stand for, and the checks an import makes before it calls a font whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "font_codec/font_codec.h"

using Bytes = std::vector<uint8_t>;

constexpr int CellSize = 8;
constexpr int AscentRows = 7;  // the bottom row of a cell lies below the baseline

// An import gives a whole font or, when Error is not empty, one line saying
// what is wrong with the input. Note, when not empty, is one line the user
// should read about how the input was taken (the font is whole).
struct FontImport {
  FontImage Font;
  std::string Error;
  std::string Note;
  // While a cropping import runs: every glyph in a cell of LargeSide pixels
  // a side, cut to 8 x 8 when it ends (FinishImport).
  std::vector<uint8_t> Large;
  int LargeSide = 0;
};

// Which 8 rows and columns of a larger font an import keeps (--crop): from
// Top (-1: those that put the font's baseline on the cell's, above its
// bottom row) and Left.
struct CropRequest {
  bool On = false;
  int Top = -1;
  int Left = 0;
};
constexpr int MostCropSide = 64;

// The Unicode character a code 32 to 132 stands for: ASCII below 127, the
// code page 437 characters for 127 to 132. 0 for other codes.
char32_t UnicodeOfCode(int code);
// The code 32 to 132 that stands for a Unicode character, or -1.
int CodeOfUnicode(char32_t point);

// Pixel (row, column) of the glyph for code, read as ink when it is not 0:
// the rule by which a Colour font goes into a two-colour format.
bool IsInk(const FontImage& font, int code, int row, int column);
uint8_t PixelAt(const FontImage& font, int code, int row, int column);
// The glyph's row as a byte, bit 7 the left column.
uint8_t InkRow(const FontImage& font, int code, int row);
bool GlyphInUse(const FontImage& font, int code);
bool FontHasInk(const FontImage& font);

// The description without the blanks and zero bytes that fill it.
std::string DescriptionText(const FontImage& font);
// Stores text (at most 22 characters) and fills the rest with spaces.
void SetDescription(FontImage& font, std::string_view text);

// What a designer names an exported font by (--family, --copyright,
// --version, --vendor), as UTF-8; an empty field is the format's default (the
// family then comes from the description) or left out.
struct FontNames {
  std::string Family;
  std::string Copyright;
  std::string Version;
  std::string Vendor;
};

// The one way every format makes a name: the family given, else the
// description as code page 437 text; a NUL or other control character is
// '_' (in both), and the blanks that end it are dropped. Empty when neither
// holds a character.
std::u32string FamilyName(const FontImage& font, const FontNames& names);
// A name given as UTF-8 in the same way: its characters, controls as '_'.
std::u32string NameText(std::string_view utf8);
// A name for formats of printable ASCII: each other character, and each of
// also, as '_'.
std::string PrintableAscii(std::u32string_view name, std::string_view also = "");
// The version as formats write it: "1.0" when none is given.
std::string VersionText(const FontNames& names);

// A new import: an empty Mono font, which with crop on takes glyphs up to
// MostCropSide pixels a side.
FontImport StartImport(const CropRequest& crop = {});
// Sets pixel (row, column) of code's glyph, in the large cell while cropping;
// false when it lies outside the cell or the code is not one of the 100.
bool PlaceImportedPixel(FontImport& import, int code, int row, int column, uint8_t value = 1);
// Ends a cropping import: the 8 x 8 cell the crop picks of each glyph, the
// baseline (the row below the font's ascent, -1 when the format does not
// tell) for the default; a note says which rows and columns were kept.
void FinishImport(FontImport& import, const CropRequest& crop, int baseline);
// What a refusal of a glyph too large for 8 x 8 adds.
constexpr const char* CropHint = " (--crop keeps 8 rows and columns of it)";
// Sets pixel (row, column) of code's glyph; false when it lies outside the
// 8 x 8 cell or the code is not one of the 100.
bool SetImportedPixel(FontImage& font, int code, int row, int column, uint8_t value);
// The one-line refusal for a font that holds none of the 100 codes.
std::string NoCodesError();
// "1 byte" / "12 bytes" for messages.
std::string CountOf(uint64_t count, std::string_view noun);
