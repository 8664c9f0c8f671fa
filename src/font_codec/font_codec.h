#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The .GLY byte layout, once: a pure codec over bytes with no screen, platform
// or machine behind it. The editor's file services, the built-in font, the
// tools and glyfo-font all read and write fonts through it.

constexpr int GlyphCount = 100;
constexpr int LastGlyph = 99;
// Glyph g shows character code FirstCode + g.
constexpr int FirstCode = 33;
constexpr int LastCode = FirstCode + LastGlyph;  // 132

// Glyph g, row r, column c is element g * 64 + r * 8 + c.
using GlyphTable = std::array<uint8_t, GlyphCount * 64>;

using FontMode = uint8_t;  // a byte from a file keeps any value it had
constexpr FontMode Mono = 0;
constexpr FontMode Colour = 1;

// Sixteen (red, green, blue) 6-bit levels, entry 0 first.
using FontPaletteBytes = std::array<uint8_t, 48>;

// A 6-bit colour register level as a screen shows it, round(level * 255 / 63),
// the bits above the sixth dropped as the DAC drops them; and back, rounded.
constexpr uint8_t EightBitLevel(uint8_t level) { return static_cast<uint8_t>(((level & 0x3F) * 255 + 31) / 63); }
constexpr uint8_t SixBitLevel(uint8_t level) { return static_cast<uint8_t>((level * 63 + 127) / 255); }

constexpr int DescriptionOffset = 0;
constexpr int DescriptionSize = 22;
constexpr int MagicOffset = 22;
constexpr int MagicSize = 3;
constexpr char FontMagic[MagicSize + 1] = "FNT";
constexpr int ModeOffset = 25;
constexpr int GlyphDataOffset = 26;
constexpr int MonoGlyphDataSize = GlyphCount * 8;  // a byte a row
constexpr int ColourRecordSize = 16;               // 32 pixels, two a byte
constexpr int ColourGlyphDataSize = GlyphCount * 8 * ColourRecordSize;
constexpr int PaletteOffset = GlyphDataOffset + ColourGlyphDataSize;  // Colour only
constexpr int PaletteSize = 48;
constexpr int MonoImageSize = GlyphDataOffset + MonoGlyphDataSize;  // 826
constexpr int ColourImageSize = PaletteOffset + PaletteSize;        // 12874

// Only mode 1 is Colour in a file; every other byte is read and written as Mono.
constexpr bool IsColourImage(FontMode mode) { return mode == Colour; }
constexpr int FontImageSize(FontMode mode) { return IsColourImage(mode) ? ColourImageSize : MonoImageSize; }

// Mono: the byte of glyph g, row r; bit 7 is column 0. Any pixel of 1 or more is ink.
uint8_t EncodeMonoRow(const GlyphTable& glyphs, int g, int r);
void DecodeMonoRow(GlyphTable& glyphs, int g, int r, uint8_t bits);

// Colour: byte k of record r of glyph g holds elements s + 2k (high four bits)
// and s + 2k + 1, s = 64g + 8r; elements past the last glyph are written as 0.
uint8_t EncodeColourByte(const GlyphTable& glyphs, int g, int r, int k);
// Decodes every element the record covers, dropping those past the last glyph.
// Taking records in file order leaves each row from its own record.
void DecodeColourRecord(GlyphTable& glyphs, int g, int r, const uint8_t* record);

// A whole font image, for code that works on byte buffers.
struct FontImage {
  std::array<uint8_t, DescriptionSize> Description = {};
  FontMode Mode = Mono;
  GlyphTable Glyphs = {};
  FontPaletteBytes Palette = {};  // meaningful for Colour images only
};

enum class FontImageCheck {
  Whole,        // decoded
  Empty,        // no bytes at all
  ShortHeader,  // fewer than the 26 bytes of description, magic and mode
  NotFnt,       // the magic is not exactly "FNT"
  ShortData,    // fewer bytes than the mode calls for
};

// Writes FontImageSize(font.Mode) bytes to out.
void EncodeFontImage(const FontImage& font, uint8_t* out);
// Bytes past what the mode calls for are ignored. font is written only when Whole.
FontImageCheck DecodeFontImage(const uint8_t* bytes, size_t size, FontImage& font);
// The glyphs of an image known to be long enough for its mode.
void DecodeGlyphData(const uint8_t* image, FontMode mode, GlyphTable& glyphs);
