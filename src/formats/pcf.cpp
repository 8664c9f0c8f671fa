/*
 * Writes a font as a PCF of eight tables and reads PCF files back into a font import. The export
 * fills a map from table type to bytes, each table opening with its format word, then pads the
 * tables and lays them out behind a table of contents. The import unpacks gzip, reads the contents
 * into a map and opens the tables it needs through a TableReader that follows each table's own
 * byte order. Encoding, ascent and leftmost bearing are settled before the encodings are walked,
 * because the code, row and column of a pixel rest on them.
 */
#include "pcf.h"

#include <algorithm>
#include <map>

#include "gzip.h"
#include "little_endian.h"
#include "x11_fonts.h"

namespace {

// The tables of a PCF file, by type, and the bits of each table's format.
enum : uint32_t {
  Properties = 1 << 0,
  Accelerators = 1 << 1,
  Metrics = 1 << 2,
  Bitmaps = 1 << 3,
  Encodings = 1 << 5,
  ScalableWidths = 1 << 6,
  GlyphNames = 1 << 7,
  BdfAccelerators = 1 << 8,
};
// CompressedMetrics has the same value as BdfAccelerators, but it is a bit of a table's format
// word and not a table type. The byte and bit order flags sit in that word too, above the two bits
// that give the row padding.
constexpr uint32_t CompressedMetrics = 0x100, MostSignificantByte = 1 << 2, MostSignificantBit = 1 << 3;
constexpr uint32_t Written = MostSignificantByte | MostSignificantBit;  // one-byte rows, one-byte units

// Keeps the low 16 bits, so 0xFFFF, the mark for a character without a glyph, comes out as FF FF.
void Be16(Bytes& out, int value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}
// Takes 64 bits so that sizes and signed property numbers both pass without a cast; the low 32
// bits are written.
void Be32(Bytes& out, int64_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

constexpr int GlyphTotal = GlyphCount + 1;  // the space, then codes 33 to 132

// Glyph 0 is the space and glyph g is code FirstCode + g - 1, so glyph 1 is code 33. The bitmaps
// use the same shift, and the encodings and glyph names go through this function, which keeps
// their glyph numbers in step.
char32_t PointOfGlyph(int glyph) { return glyph == 0 ? U' ' : UnicodeOfCode(FirstCode + glyph - 1); }

// Every glyph's metrics: left and right bearing, width, ascent, descent, attributes.
void PutCellMetrics(Bytes& out) {
  // Ascent 7 and descent 1 add up to the 8 rows of a cell, and the same 7 and 1 stand in the
  // accelerators as the font's ascent and descent. Change them together.
  for (int value : {0, CellSize, CellSize, 7, 1, 0}) Be16(out, value);
}

// With the format word this comes to 48 bytes: 4, then 8 of flags, 12 for three numbers and 24 for
// two sets of full metrics. ImportPcf skips the flags by that count of 8.
Bytes AcceleratorTable() {
  Bytes table;
  AppendLe32(table, Written);
  // noOverlap, constantMetrics, terminalFont, constantWidth, inkInside, inkMetrics, drawDirection, padding
  for (int flag : {1, 1, 1, 1, 1, 0, 0, 0}) table.push_back(static_cast<uint8_t>(flag));
  Be32(table, 7);         // fontAscent
  Be32(table, 1);         // fontDescent
  Be32(table, 0);         // maxOverlap
  PutCellMetrics(table);  // minbounds
  PutCellMetrics(table);  // maxbounds
  return table;
}

}  // namespace

Bytes ExportPcf(const FontImage& font, const FontNames& names) {
  // Ordered by type, so the two loops at the end meet the tables in the same order. The references
  // taken into it below stay good while more tables are added, since a std::map does not move its
  // elements.
  std::map<uint32_t, Bytes> tables;

  std::vector<XlfdProperty> properties = XlfdProperties(font, names);
  // Goes in before the count is written, so the count includes it. ImportPcf falls back on this
  // name when a font has no CHARSET_REGISTRY.
  properties.insert(properties.begin(), {"FONT", XlfdName(font, names), 0, true});
  Bytes& props = tables[Properties];
  AppendLe32(props, Written);
  Be32(props, static_cast<int64_t>(properties.size()));
  std::string strings;
  for (const auto& property : properties) {
    // Names and texts are stored as offsets into one block of zero-ended strings, so each offset
    // is taken just before its string is appended.
    Be32(props, static_cast<int64_t>(strings.size()));
    strings += property.Name + '\0';
    props.push_back(property.IsText);
    if (property.IsText) {
      Be32(props, static_cast<int64_t>(strings.size()));
      strings += property.Text + '\0';
    } else {
      Be32(props, property.Number);
    }
  }
  // A property takes 9 bytes (4 + 1 + 4), so the count modulo 4 tells how far the list is from a
  // multiple of four: 5 properties are 45 bytes and get 3 more, making 48.
  props.resize(props.size() + (4 - properties.size() % 4) % 4, 0);
  Be32(props, static_cast<int64_t>(strings.size()));
  props.insert(props.end(), strings.begin(), strings.end());

  tables[Accelerators] = AcceleratorTable();
  tables[BdfAccelerators] = AcceleratorTable();

  Bytes& metrics = tables[Metrics];
  AppendLe32(metrics, Written);
  Be32(metrics, GlyphTotal);
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) PutCellMetrics(metrics);

  Bytes& bitmaps = tables[Bitmaps];
  AppendLe32(bitmaps, Written);
  Be32(bitmaps, GlyphTotal);
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) Be32(bitmaps, glyph * CellSize);
  // Readers pick one of these four sizes by the padding bits of the format. With 101 glyphs they
  // are 808, 1616, 3232 and 6464; the first is the true size of the rows that follow, as Written
  // leaves the padding bits at 0.
  for (int pad = 1; pad <= 8; pad *= 2) Be32(bitmaps, GlyphTotal * CellSize * pad);  // the size at each row padding
  for (int glyph = 0; glyph < GlyphTotal; ++glyph)
    for (int r = 0; r < CellSize; ++r) bitmaps.push_back(glyph == 0 ? 0 : InkRow(font, FirstCode + glyph - 1, r));

  // Two-byte encodings: the high byte a row, the low byte a column.
  Bytes& encodings = tables[Encodings];
  AppendLe32(encodings, Written);
  // The high range is written as starting at 0, so only its top is sought; the low range is
  // narrowed at both ends to keep the grid small.
  uint32_t lowMin = 0xFF, lowMax = 0, highMax = 0;
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) {
    uint32_t point = PointOfGlyph(glyph);
    lowMin = std::min(lowMin, point & 0xFF);
    lowMax = std::max(lowMax, point & 0xFF);
    highMax = std::max(highMax, point >> 8);
  }
  for (uint32_t value : {lowMin, lowMax, 0u, highMax, uint32_t{' '}}) Be16(encodings, static_cast<int>(value));
  // A full grid of rows by columns, with 0xFFFF wherever no glyph is set below.
  std::vector<int> index((highMax + 1) * (lowMax - lowMin + 1), 0xFFFF);
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) {
    uint32_t point = PointOfGlyph(glyph);
    // Row times columns plus the place in the row. If lowMin were 0x20 and lowMax 0xFF, a row
    // would have 224 places and U+0041 would land at 0 * 224 + 0x41 - 0x20 = 33.
    index[(point >> 8) * (lowMax - lowMin + 1) + (point & 0xFF) - lowMin] = glyph;
  }
  for (int glyph : index) Be16(encodings, glyph);

  Bytes& widths = tables[ScalableWidths];
  AppendLe32(widths, Written);
  Be32(widths, GlyphTotal);
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) Be32(widths, 960);  // as the BDF's SWIDTH

  Bytes& glyphNames = tables[GlyphNames];
  AppendLe32(glyphNames, Written);
  Be32(glyphNames, GlyphTotal);
  std::string nameText;
  for (int glyph = 0; glyph < GlyphTotal; ++glyph) {
    Be32(glyphNames, static_cast<int64_t>(nameText.size()));
    static const char Digits[] = "0123456789ABCDEF";
    uint32_t point = PointOfGlyph(glyph);
    // Glyphs other than the space are named by four hexadecimal digits, so U+0041 becomes uni0041.
    // Four digits hold characters up to U+FFFF.
    nameText += glyph == 0 ? std::string("space")
                           : std::string("uni") + Digits[point >> 12 & 15] + Digits[point >> 8 & 15] +
                                 Digits[point >> 4 & 15] + Digits[point & 15];
    nameText += '\0';
  }
  Be32(glyphNames, static_cast<int64_t>(nameText.size()));
  glyphNames.insert(glyphNames.end(), nameText.begin(), nameText.end());

  Bytes out = {1, 'f', 'c', 'p'};
  AppendLe32(out, static_cast<uint32_t>(tables.size()));
  // The first table starts behind the 8 bytes of magic and count and 16 bytes for each entry: 8 +
  // 16 * 8 = 136.
  uint32_t offset = 8 + 16 * static_cast<uint32_t>(tables.size());
  for (auto& [type, table] : tables) {
    // Must come before the size and offset are taken, as both count the padding; it also keeps
    // each table's start on a multiple of four.
    table.resize((table.size() + 3) / 4 * 4, 0);
    AppendLe32(out, type);
    AppendLe32(out, Written);
    AppendLe32(out, static_cast<uint32_t>(table.size()));
    AppendLe32(out, offset);
    offset += static_cast<uint32_t>(table.size());
  }
  // Same order as the entries above, or their offsets would point at the wrong tables.
  for (auto& [type, table] : tables) out.insert(out.end(), table.begin(), table.end());
  return out;
}

namespace {

struct GlyphMetrics {
  int Left = 0, Right = 0, Width = 0, Ascent = 0, Descent = 0;
};

// A table's fields, in the byte order its format says; any read past the
// table's end sets Short and gives 0.
struct TableReader {
  // A reference, so the bytes must outlive the reader.
  const Bytes& File;
  size_t At, End;
  bool Big = false;
  bool Short = false;
  uint32_t Format = 0;
  // Reads an unsigned number of 1 to 4 bytes: 01 02 gives 258 with big set and 513 without. After
  // a failed read At stands at End, so later reads fail as well and a caller may test Short once
  // after a run of them.
  uint32_t Take(int bytes, bool big) {
    if (At + static_cast<size_t>(bytes) > End) {
      Short = true;
      At = End;
      return 0;
    }
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      uint32_t byte = File[At + static_cast<size_t>(i)];
      value |= big ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
    }
    At += static_cast<size_t>(bytes);
    return value;
  }
  uint32_t U8() { return Take(1, Big); }
  // The cast through int16_t restores the sign: FF FE read big-endian is -2. I32 does the same for
  // four bytes.
  int I16() { return static_cast<int16_t>(Take(2, Big)); }
  uint32_t U16() { return Take(2, Big); }
  int64_t I32() { return static_cast<int32_t>(Take(4, Big)); }
  uint32_t U32() { return Take(4, Big); }
};

struct PcfTable {
  size_t Offset = 0, Size = 0;
  bool Present = false;
};

// Compressed metrics are five bytes, each stored with 0x80 added, so 0x87 means 7. Full metrics
// are six 16-bit fields, and the sixth must be read though it is not kept, or the next glyph would
// start two bytes early.
GlyphMetrics ReadMetrics(TableReader& in, bool compressed) {
  GlyphMetrics m;
  if (compressed) {
    m.Left = static_cast<int>(in.U8()) - 0x80;
    m.Right = static_cast<int>(in.U8()) - 0x80;
    m.Width = static_cast<int>(in.U8()) - 0x80;
    m.Ascent = static_cast<int>(in.U8()) - 0x80;
    m.Descent = static_cast<int>(in.U8()) - 0x80;
  } else {
    m.Left = in.I16();
    m.Right = in.I16();
    m.Width = in.I16();
    m.Ascent = in.I16();
    m.Descent = in.I16();
    in.U16();  // attributes
  }
  return m;
}

constexpr int MostGlyphs = 1 << 16;
constexpr int MostSide = 1024;  // a glyph dimension no bitmap font reaches

}  // namespace

FontImport ImportPcf(const Bytes& input, const CropRequest& crop) {
  FontImport import = StartImport(crop);
  Bytes unpacked;
  if (IsGzip(input) && !(import.Error = Gunzip(input, unpacked)).empty()) return import;
  // From here on the font's bytes are read through this name, whichever buffer holds them. Both
  // live until the function returns.
  const Bytes& file = IsGzip(input) ? unpacked : input;
  // Returns a copy of import as it stands, so whatever was filled in before the failure travels
  // along with Error.
  auto fail = [&](const std::string& what) {
    import.Error = what;
    return import;
  };
  if (file.size() < 8 || file[0] != 1 || file[1] != 'f' || file[2] != 'c' || file[3] != 'p')
    return fail("is not a PCF font (no \\1fcp at its start)");
  TableReader header{file, 4, file.size()};
  uint32_t count = header.U32();
  // The limit of 64 comes first, and the product is taken in size_t, so a wild count can neither
  // wrap nor cause a long loop.
  if (count > 64 || header.At + size_t{count} * 16 > file.size())
    return fail("is cut short inside its table of contents");
  std::map<uint32_t, PcfTable> tables;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t type = header.U32();
    header.U32();  // the format, repeated at the table's start
    // Separate declarators are evaluated from left to right, so size is read before offset, as the
    // file stores them.
    uint32_t size = header.U32(), offset = header.U32();
    // A table starting exactly at the file's end passes here; it is empty and its first read sets
    // Short. The check also keeps the subtraction below from wrapping.
    if (offset > file.size()) return fail("has a table that starts past its end");
    // bdftopcf counts the last table's padding, which may not be there: as
    // FreeType does, a table ends at the file's end at the latest.
    tables[type] = {offset, std::min<size_t>(size, file.size() - offset), true};
  }
  auto open = [&](uint32_t type) {
    TableReader in{file, tables[type].Offset, tables[type].Offset + tables[type].Size};
    // The format word is little-endian in every table, so it is read before Big is set from it.
    in.Format = in.Take(4, false);
    in.Big = in.Format & MostSignificantByte;
    return in;
  };
  // Looking up a missing type adds an entry whose Present is false, which is what the test needs.
  for (uint32_t needed : {Metrics, Bitmaps, Encodings})
    if (!tables[needed].Present)
      return fail(std::string("has no ") +
                  (needed == Metrics   ? "metrics"
                   : needed == Bitmaps ? "bitmaps"
                                       : "encodings") +
                  " table");

  // The properties this import reads: the character set, the ascent and the family.
  std::map<std::string, std::string> text;
  std::map<std::string, int64_t> numbers;
  if (tables[Properties].Present) {
    TableReader in = open(Properties);
    int64_t props = in.I32();
    if (props < 0 || props > 4096) return fail("has a properties table that makes no sense");
    struct Prop {
      uint32_t Name;
      bool IsText;
      int64_t Value;
    };
    // Names and texts can only be looked up once the string block is reached, and that comes after
    // the whole list, so the raw offsets wait here.
    std::vector<Prop> list;
    for (int64_t i = 0; i < props; ++i) {
      uint32_t name = in.U32();
      bool isText = in.U8() != 0;
      list.push_back({name, isText, in.I32()});
    }
    // Mirrors the padding of ExportPcf, since a property is 9 bytes.
    in.At += static_cast<size_t>((4 - props % 4) % 4);
    uint32_t stringSize = in.U32();
    if (in.Short || in.At + stringSize > in.End) return fail("is cut short inside its properties");
    std::string_view strings(reinterpret_cast<const char*>(file.data()) + in.At, stringSize);
    // An offset outside the block gives an empty string, and a string without its closing zero
    // runs to the block's end.
    auto stringAt = [&](int64_t at) {
      if (at < 0 || static_cast<size_t>(at) >= strings.size()) return std::string();
      std::string_view rest = strings.substr(static_cast<size_t>(at));
      return std::string(rest.substr(0, rest.find('\0')));
    };
    for (const Prop& prop : list) {
      if (prop.IsText) text[stringAt(prop.Name)] = stringAt(prop.Value);
      else numbers[stringAt(prop.Name)] = prop.Value;
    }
  }
  BitmapEncoding map;
  std::string registry = text["CHARSET_REGISTRY"], encoding = text["CHARSET_ENCODING"];
  if (registry.empty()) {  // the last two fields of the XLFD name
    std::string name = text["FONT"];
    size_t last = name.rfind('-');
    // With the only hyphen at position 0, last - 1 would wrap round and the search would find the
    // same hyphen again.
    size_t before = last == std::string::npos || last == 0 ? std::string::npos : name.rfind('-', last - 1);
    // A full XLFD name has 14 hyphens. One ending in -iso10646-1 gives registry iso10646 and
    // encoding 1.
    if (before != std::string::npos && std::count(name.begin(), name.end(), '-') == 14) {
      registry = name.substr(before + 1, last - before - 1);
      encoding = name.substr(last + 1);
    }
  }
  if (std::string error = ChooseBitmapEncoding(registry, encoding, map, import.Note); !error.empty())
    return fail(error);

  // Without the property this starts at the lowest ascent a glyph may have, so the values below
  // can only raise it.
  int64_t ascent = numbers.count("FONT_ASCENT") ? numbers["FONT_ASCENT"] : -MostSide;
  int left = 0;
  // The BDF accelerators are preferred, and the loop stops at the first table present.
  for (uint32_t type : {BdfAccelerators, Accelerators})
    if (tables[type].Present) {
      TableReader in = open(type);
      in.At += 8;  // the flags
      ascent = std::max<int64_t>(ascent, in.I32());
      in.I32();  // descent
      in.I32();  // max overlap
      // The minimum bounds follow, in full metrics whatever the format of the metrics table; their
      // left bearing is the smallest in the font. Left starts at 0, so it moves only when a
      // bearing is negative.
      left = std::min(left, ReadMetrics(in, false).Left);
      break;
    }

  TableReader metricsIn = open(Metrics);
  bool compressed = metricsIn.Format & CompressedMetrics;
  // The count is 16 bits wide in compressed tables and 32 in full ones.
  int glyphs = compressed ? static_cast<int>(metricsIn.U16()) : static_cast<int>(metricsIn.I32());
  if (glyphs < 0 || glyphs > MostGlyphs) return fail("has a metrics table that makes no sense");
  std::vector<GlyphMetrics> metrics;
  for (int g = 0; g < glyphs; ++g) {
    metrics.push_back(ReadMetrics(metricsIn, compressed));
    const GlyphMetrics& m = metrics.back();
    if (m.Right - m.Left < 0 || m.Right - m.Left > MostSide || m.Ascent + m.Descent < 0 ||
        m.Ascent + m.Descent > MostSide || std::abs(m.Left) > MostSide || std::abs(m.Ascent) > MostSide)
      return fail("glyph " + std::to_string(g) + " has metrics that make no sense");
    // Together with the ascent below, this makes m.Left - left and ascent - m.Ascent zero or more,
    // so no pixel gets a negative row or column.
    left = std::min(left, m.Left);
    ascent = std::max<int64_t>(ascent, m.Ascent);
  }
  if (metricsIn.Short) return fail("is cut short inside its metrics");

  TableReader bitmapsIn = open(Bitmaps);
  if (static_cast<int>(bitmapsIn.I32()) != glyphs) return fail("has bitmaps for another number of glyphs than metrics");
  std::vector<uint32_t> offsets;
  for (int g = 0; g < glyphs; ++g) offsets.push_back(bitmapsIn.U32());
  uint32_t sizes[4];
  for (uint32_t& size : sizes) size = bitmapsIn.U32();
  // The low two bits of the format give the row padding as a power of two and also pick the
  // matching size: the format 0xE has 2 there, so rows are padded to 4 bytes and sizes[2] counts.
  int pad = 1 << (bitmapsIn.Format & 3);
  size_t data = bitmapsIn.At, dataSize = sizes[bitmapsIn.Format & 3];
  if (bitmapsIn.Short || dataSize > bitmapsIn.End - data) return fail("is cut short inside its bitmaps");
  bool msbBit = bitmapsIn.Format & MostSignificantBit;
  int unit = 1 << (bitmapsIn.Format >> 4 & 3);
  // A unit's leftmost pixel is its most (or least) significant bit as the bit
  // order says; stored in the other byte order, its bytes come reversed.
  bool swapUnits = msbBit != ((bitmapsIn.Format & MostSignificantByte) != 0) && unit > 1;

  TableReader encodingsIn = open(Encodings);
  int lowMin = encodingsIn.I16(), lowMax = encodingsIn.I16(), highMin = encodingsIn.I16(), highMax = encodingsIn.I16();
  encodingsIn.I16();  // the default character
  // Bounds the walk below to 256 x 256 entries.
  if (lowMin < 0 || lowMax > 255 || lowMin > lowMax || highMin < 0 || highMax > 255 || highMin > highMax)
    return fail("has an encodings table that makes no sense");
  bool found = false;
  for (int high = highMin; high <= highMax; ++high)
    for (int low = lowMin; low <= lowMax; ++low) {
      // Read before any test, so that a skipped entry still moves the reader on to the next one.
      uint32_t glyph = encodingsIn.U16();
      if (encodingsIn.Short) return fail("is cut short inside its encodings");
      if (glyph == 0xFFFF) continue;
      if (glyph >= static_cast<uint32_t>(glyphs)) return fail("encodes a glyph it does not have");
      int code = CodeOfEncoding(map, high << 8 | low);
      if (code < FirstCode || code > LastCode) continue;
      const GlyphMetrics& m = metrics[glyph];
      int width = m.Right - m.Left, height = m.Ascent + m.Descent;
      // Rounds the row up to whole pads: a width of 9 with pads of 4 bytes gives (9 + 31) / 32 * 4
      // = 4 bytes.
      size_t rowBytes = static_cast<size_t>((width + pad * 8 - 1) / (pad * 8) * pad);
      // The offset is compared first, so the subtraction cannot wrap.
      if (offsets[glyph] > dataSize || rowBytes * static_cast<size_t>(height) > dataSize - offsets[glyph])
        return fail("glyph " + std::to_string(glyph) + " runs past the bitmaps");
      for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
          size_t byteAt = static_cast<size_t>(r) * rowBytes + static_cast<size_t>(c / 8);
          // Mirrors the byte within its unit: with units of 4 bytes, byte 1 is read from 0 + 3 - 1
          // = 2 and byte 5 from 4 + 3 - 1 = 6.
          if (swapUnits)
            byteAt = byteAt / static_cast<size_t>(unit) * static_cast<size_t>(unit) + static_cast<size_t>(unit - 1) -
                     byteAt % static_cast<size_t>(unit);
          uint8_t byte = file[data + offsets[glyph] + byteAt];
          if (!(byte & (msbBit ? 0x80 >> (c % 8) : 1 << (c % 8)))) continue;
          // A glyph with ascent 5 in a font with ascent 7 starts in row 2; with a leftmost bearing
          // of -1, a glyph whose own is 0 starts in column 1.
          int row = static_cast<int>(ascent - m.Ascent) + r, column = m.Left - left + c;
          if (!PlaceImportedPixel(import, code, row, column))
            return fail("glyph " + std::to_string(glyph) + " (code " + std::to_string(code) + ") does not fit in " +
                        (import.LargeSide ? "64 x 64" : std::string("8 x 8") + CropHint));
        }
      // Set for a glyph without ink too, so a blank glyph at one of the codes still counts as
      // found.
      found = true;
    }
  if (!found) return fail(NoCodesError());
  std::string family;
  // Goes byte by byte, so a character of several UTF-8 bytes becomes as many underscores.
  for (char c : text["FAMILY_NAME"]) family += c >= 32 && c < 127 ? c : '_';
  SetDescription(import.Font, family.substr(0, DescriptionSize));
  FinishImport(import, crop, static_cast<int>(ascent));
  return import;
}
