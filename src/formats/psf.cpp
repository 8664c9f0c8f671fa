/*
 * Writes PSF2 console fonts and reads PSF1 and PSF2 ones, plain or gzip-compressed. On import,
 * ReadLayout brings either header into one PsfLayout and checks it against the file's size;
 * ReadTable and the pixel loop index the bytes on the strength of those checks, so it has to run
 * first. ReadTable then maps characters to glyph numbers, and ImportPsf looks up each code's
 * character there, or takes the code itself as the glyph number when the font has no table.
 */
#include "psf.h"

#include "gzip.h"
#include "little_endian.h"

#include <map>

#include "codepage/code_page_437.h"

namespace {

constexpr uint8_t Psf1Magic[2] = {0x36, 0x04};
constexpr uint8_t Psf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int Psf2HeaderSize = 32;
constexpr uint32_t Psf2HasTable = 1;
constexpr uint32_t MostGlyphs = 65536;

// 64-bit fields, so that sums and products of the header's 32-bit numbers are worked out at full
// width before they are compared with the file's size.
struct PsfLayout {
  uint64_t Glyphs = 0;
  uint64_t Height = 0;
  uint64_t Width = 0;
  uint64_t GlyphBytes = 0;
  uint64_t First = 0;  // offset of glyph 0
  bool HasTable = false;
  bool Wide = false;  // PSF2: a UTF-8 table; PSF1: 16-bit entries
};

// Returns an empty string when the layout can be relied on, else the error. Cropping only raises
// the largest glyph side that is let through.
std::string ReadLayout(const Bytes& b, PsfLayout& layout, bool cropping) {
  if (b.size() >= 4 && std::equal(Psf2Magic, Psf2Magic + 4, b.begin())) {
    if (b.size() < Psf2HeaderSize) return "is cut short inside its PSF2 header";
    layout.Wide = true;
    // The glyphs start where the header says it ends, so a header longer than 32 bytes is accepted
    // and its extra fields are passed over.
    layout.First = Le32At(b, 8);
    layout.HasTable = Le32At(b, 12) & Psf2HasTable;
    layout.Glyphs = Le32At(b, 16);
    layout.GlyphBytes = Le32At(b, 20);
    layout.Height = Le32At(b, 24);
    layout.Width = Le32At(b, 28);
    if (layout.First < Psf2HeaderSize) return "has a PSF2 header size of " + std::to_string(layout.First);
  } else if (b.size() >= 2 && b[0] == Psf1Magic[0] && b[1] == Psf1Magic[1]) {
    if (b.size() < 4) return "is cut short inside its PSF1 header";
    layout.First = 4;
    // In PSF1 the mode byte's lowest bit doubles the glyph count, and either of the next two
    // announces a table. Width is fixed at 8, so a glyph's bytes equal its height.
    layout.Glyphs = (b[2] & 1) ? 512 : 256;
    layout.HasTable = b[2] & 6;
    layout.Height = b[3];
    layout.Width = 8;
    layout.GlyphBytes = b[3];
  } else {
    return "is not a PSF font (no PSF1 or PSF2 magic)";
  }
  if (layout.Glyphs == 0 || layout.Glyphs > MostGlyphs)
    return "claims " + CountOf(layout.Glyphs, "glyph") + " (1 to 65536 make sense)";
  if (layout.Width == 0 || layout.Height == 0) return "has glyphs of no size";
  int most = cropping ? MostCropSide : CellSize;
  if (layout.Width > static_cast<uint64_t>(most) || layout.Height > static_cast<uint64_t>(most))
    return "has glyphs of " + std::to_string(layout.Width) + " x " + std::to_string(layout.Height) + "; at most " +
           std::to_string(most) + " x " + std::to_string(most) + " fit" + (cropping ? "" : CropHint);
  // Rows are padded to whole bytes: 12 x 16 pixels need 16 * 2 = 32 bytes. ImportPsf steps by
  // GlyphBytes between glyphs and by the row size within one, so the two must agree.
  if (layout.GlyphBytes != layout.Height * ((layout.Width + 7) / 8))
    return "gives " + CountOf(layout.GlyphBytes, "byte") + " a glyph for glyphs of " + std::to_string(layout.Width) +
           " x " + std::to_string(layout.Height);
  // A longer file is fine, since the table follows the glyphs.
  if (b.size() < layout.First + layout.Glyphs * layout.GlyphBytes)
    return "is cut short: " + CountOf(layout.Glyphs, "glyph") + " need " +
           CountOf(layout.First + layout.Glyphs * layout.GlyphBytes, "byte") + ", it has " + std::to_string(b.size());
  return "";
}

// The Unicode characters of each glyph, from the table behind the glyphs.
// Sequences (several characters for one glyph) are skipped.
std::string ReadTable(const Bytes& b, const PsfLayout& layout, std::map<char32_t, uint64_t>& glyphOf) {
  // The layout was checked against the file's size, so it fits a size_t.
  size_t at = static_cast<size_t>(layout.First + layout.Glyphs * layout.GlyphBytes);
  for (uint64_t glyph = 0; glyph < layout.Glyphs; ++glyph) {
    // Starts afresh for each glyph. Once a sequence begins, the rest of the entry up to its end
    // mark belongs to sequences, so it is read but not stored.
    bool inSequence = false;
    while (true) {
      char32_t point = 0;
      if (layout.Wide) {
        if (at >= b.size()) return "is cut short inside its Unicode table";
        uint8_t lead = b[at++];
        // 0xFF ends a glyph's entry and 0xFE starts a sequence; neither byte occurs in UTF-8, so
        // testing the lead byte is enough.
        if (lead == 0xFF) break;
        if (lead == 0xFE) {
          inSequence = true;
          continue;
        }
        // Steps back to the lead byte, which at has already passed. For the same reason only
        // length - 1 is added below: a character of three bytes moves at by two more.
        std::string_view rest(reinterpret_cast<const char*>(b.data()) + at - 1, b.size() - at + 1);
        size_t length = DecodeUtf8(rest, 0, point);
        if (length == 0) return "has a broken character in its Unicode table";
        at += length - 1;
      } else {
        if (at + 2 > b.size()) return "is cut short inside its Unicode table";
        // Little-endian, with 0xFFFF and 0xFFFE in the roles of the two marks above.
        point = b[at] | b[at + 1] << 8;
        at += 2;
        if (point == 0xFFFF) break;
        if (point == 0xFFFE) {
          inSequence = true;
          continue;
        }
      }
      // emplace keeps the first entry, so a character listed under several glyphs stays with the
      // lowest of them.
      if (!inSequence) glyphOf.emplace(point, glyph);
    }
  }
  return "";
}

}  // namespace

namespace {

// Characters that look the same as one of the 100 (or the space) in any
// cell font, so that the console draws them too: the spaces of other widths,
// the hyphens and the minus, and the Greek and Cyrillic letters that are the
// Latin ones (and the Kelvin sign).
struct Equivalents {
  char32_t Character;
  std::u32string_view Others;
};
constexpr Equivalents PsfEquivalents[] = {
    {U' ', U"\u00A0\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u202F"},
    {U'-', U"\u00AD\u2010\u2011\u2012\u2013\u2212"},
    {U'A', U"\u0391\u0410"},
    {U'B', U"\u0392\u0412"},
    {U'C', U"\u0421"},
    {U'E', U"\u0395\u0415"},
    {U'H', U"\u0397\u041D"},
    {U'I', U"\u0399\u0406"},
    {U'J', U"\u0408"},
    {U'K', U"\u039A\u041A\u212A"},
    {U'M', U"\u039C\u041C"},
    {U'N', U"\u039D"},
    {U'O', U"\u039F\u041E"},
    {U'P', U"\u03A1\u0420"},
    {U'S', U"\u0405"},
    {U'T', U"\u03A4\u0422"},
    {U'X', U"\u03A7\u0425"},
    {U'Y', U"\u04AE"},
    {U'Z', U"\u0396"},
    {U'a', U"\u0430"},
    {U'c', U"\u0441"},
    {U'e', U"\u0435"},
    {U'i', U"\u0456"},
    {U'j', U"\u0458"},
    {U'o', U"\u043E"},
    {U'p', U"\u0440"},
    {U's', U"\u0455"},
    {U'x', U"\u0445"},
    {U'y', U"\u0443"},
};

}  // namespace

Bytes ExportPsf(const FontImage& font) {
  Bytes out(Psf2Magic, Psf2Magic + 4);
  // In the order ReadLayout takes them: version, header size, flags, glyph count, bytes a glyph,
  // height, width. Seven fields and the magic fill the 32 bytes, and the 256 * 8 bytes of glyphs
  // put the table at offset 2080.
  for (uint32_t field : {0u, uint32_t{Psf2HeaderSize}, Psf2HasTable, 256u, 8u, 8u, 8u}) AppendLe32(out, field);
  // Positions outside the font's codes still get eight blank rows, because a glyph's number is its
  // place in the file.
  for (int position = 0; position < 256; ++position)
    for (int r = 0; r < CellSize; ++r)
      out.push_back(position >= FirstCode && position <= LastCode ? InkRow(font, position, r) : 0);
  // One entry for each of the 256 glyphs, in the same order. A position without a character still
  // needs its 0xFF, or the entries after it would slide onto the wrong glyphs.
  for (int position = 0; position < 256; ++position) {
    if (char32_t point = UnicodeOfCode(position)) {
      std::string utf8;
      AppendUtf8(utf8, point);
      for (const auto& equivalents : PsfEquivalents)
        if (equivalents.Character == point)
          for (char32_t other : equivalents.Others) AppendUtf8(utf8, other);
      out.insert(out.end(), utf8.begin(), utf8.end());
    }
    out.push_back(0xFF);
  }
  return out;
}

FontImport ImportPsf(const Bytes& bytes, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  Bytes unpacked;
  bool packed = IsGzip(bytes);
  if (packed && !(import.Error = Gunzip(bytes, unpacked)).empty()) return import;
  // ReadLayout compares against the unpacked size, so this must name the unpacked bytes.
  const Bytes& b = packed ? unpacked : bytes;
  PsfLayout layout;
  if (!(import.Error = ReadLayout(b, layout, crop.On)).empty()) return import;
  std::map<char32_t, uint64_t> glyphOf;
  if (layout.HasTable && !(import.Error = ReadTable(b, layout, glyphOf)).empty()) return import;
  uint64_t rowBytes = (layout.Width + 7) / 8;
  bool found = false;
  for (int code = FirstCode; code <= LastCode; ++code) {
    uint64_t glyph = static_cast<uint64_t>(code);
    if (layout.HasTable) {
      auto entry = glyphOf.find(UnicodeOfCode(code));
      // A code whose character the table lacks is left out and is no error; the import fails only
      // when no code is found.
      if (entry == glyphOf.end()) continue;
      glyph = entry->second;
    } else if (glyph >= layout.Glyphs) {
      // A font of 128 glyphs without a table still gives codes 33 to 127.
      continue;
    }
    found = true;
    size_t start = static_cast<size_t>(layout.First + glyph * layout.GlyphBytes);
    // ReadLayout has already refused glyphs larger than the limit for this crop setting, so no
    // pixel is reported here as not fitting. Only Width bits of a row are looked at, which leaves
    // out the padding.
    for (uint64_t r = 0; r < layout.Height; ++r)
      for (uint64_t c = 0; c < layout.Width; ++c)
        if (b[start + static_cast<size_t>(r * rowBytes + c / 8)] & (0x80 >> (c % 8)))
          PlaceImportedPixel(import, code, static_cast<int>(r), static_cast<int>(c));
  }
  if (!found) import.Error = NoCodesError();
  else if (!layout.HasTable) import.Note = "has no Unicode table; its glyphs are read as code page 437, by position";
  FinishImport(import, crop, -1);  // a PSF tells no baseline: its capitals do
  return import;
}
