#include "ttf.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "bitmap_strikes.h"
#include "codepage/code_page_437.h"

namespace {

constexpr int Advance = UnitsPerEm;
constexpr uint32_t FixedDate = 0xE0000000u;  // 2023-03-03: the same font gives the same bytes

struct Bounds {
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

struct OutlineGlyph {
  Bytes Data;  // empty for a glyph with no ink
  Bounds Box;
  int Points = 0;
  int Contours = 0;
};

int Units(int pixels) { return pixels * PixelUnits; }
int YOfRow(int row) { return Units(AscentPixels - row); }  // the top edge of row

// The x or y deltas of a glyph's points: a byte and a sign bit in the flags
// where they fit, nothing for no change, else 16 bits.
void PutDeltas(Bytes& flags, Bytes& out, const std::vector<int>& deltas, uint8_t shortBit, uint8_t sameOrPositiveBit) {
  for (size_t p = 0; p < deltas.size(); ++p) {
    int delta = deltas[p];
    if (delta == 0) {
      flags[p] |= sameOrPositiveBit;
    } else if (delta >= -255 && delta <= 255) {
      flags[p] |= shortBit | (delta > 0 ? sameOrPositiveBit : 0);
      PutU8(out, static_cast<uint32_t>(delta < 0 ? -delta : delta));
    } else {
      PutI16(out, delta);
    }
  }
}

OutlineGlyph MakeGlyph(const std::vector<PixelContour>& contours) {
  OutlineGlyph glyph;
  if (contours.empty()) return glyph;
  glyph.Box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::vector<int> dx, dy;
  int lastX = 0, lastY = 0;
  Bytes& d = glyph.Data;
  Bytes ends;
  for (const PixelContour& contour : contours) {
    for (PixelCorner corner : contour) {
      int x = Units(corner.X), y = YOfRow(corner.Y);
      dx.push_back(x - std::exchange(lastX, x));
      dy.push_back(y - std::exchange(lastY, y));
      glyph.Box = {std::min(glyph.Box.XMin, x), std::min(glyph.Box.YMin, y), std::max(glyph.Box.XMax, x),
                   std::max(glyph.Box.YMax, y)};
    }
    PutU16(ends, static_cast<uint32_t>(dx.size() - 1));
  }
  glyph.Contours = static_cast<int>(contours.size());
  glyph.Points = static_cast<int>(dx.size());
  Bytes flags(dx.size(), 0x01), xs, ys;  // every point on the curve
  PutDeltas(flags, xs, dx, 0x02, 0x10);
  PutDeltas(flags, ys, dy, 0x04, 0x20);
  PutI16(d, glyph.Contours);
  PutI16(d, glyph.Box.XMin);
  PutI16(d, glyph.Box.YMin);
  PutI16(d, glyph.Box.XMax);
  PutI16(d, glyph.Box.YMax);
  d.insert(d.end(), ends.begin(), ends.end());
  PutU16(d, 0);                            // no instructions
  for (size_t p = 0; p < flags.size();) {  // a flag and how often it repeats
    size_t run = 1;
    while (p + run < flags.size() && flags[p + run] == flags[p] && run < 256) ++run;
    if (run > 1) {
      PutU8(d, flags[p] | 0x08u);
      PutU8(d, static_cast<uint32_t>(run - 1));
    } else {
      PutU8(d, flags[p]);
    }
    p += run;
  }
  d.insert(d.end(), xs.begin(), xs.end());
  d.insert(d.end(), ys.begin(), ys.end());
  d.resize((d.size() + 1) / 2 * 2, 0);  // short loca offsets count words
  return glyph;
}

// A box with a gap, as fonts show a character they lack.
PixelMask NotdefMask() {
  PixelMask mask = {};
  for (int r = 0; r < 7; ++r)
    for (int c = 1; c < 7; ++c) mask[r * 8 + c] = r == 0 || r == 6 || c == 1 || c == 6;
  return mask;
}

void PutUtf16(Bytes& out, const std::u32string& text) {
  for (char32_t point : text) PutU16(out, point);  // the Basic Multilingual Plane only
}

// A version such as "2.05" as head's 16.16 revision; 1.0 when it starts with no number.
uint32_t FontRevision(std::string_view version) {
  uint32_t whole = 0, fraction = 0, scale = 1;
  size_t at = 0;
  for (; at < version.size() && std::isdigit(static_cast<unsigned char>(version[at])) && whole < 10000; ++at)
    whole = whole * 10 + static_cast<uint32_t>(version[at] - '0');
  if (at == 0) return 0x00010000;
  if (at < version.size() && version[at] == '.')
    for (++at; at < version.size() && std::isdigit(static_cast<unsigned char>(version[at])) && scale < 10000; ++at) {
      fraction = fraction * 10 + static_cast<uint32_t>(version[at] - '0');
      scale *= 10;
    }
  return whole << 16 | (fraction * 65536 + scale / 2) / scale;
}

std::u32string PostScriptName(const std::u32string& family) {
  std::u32string name;
  for (char32_t c : family)
    if (c > 32 && c < 127 && std::u32string_view(U"[](){}<>/%").find(c) == std::u32string_view::npos &&
        name.size() < 63)
      name += c;
  return name.empty() ? U"GlyfoFont" : name;
}

Bytes NameTable(const FontImage& font, const FontNames& given, std::u32string_view familySuffix) {
  std::u32string family = FamilyName(font, given);
  family = (family.empty() ? U"Glyfo font" : family) + std::u32string(familySuffix);
  std::u32string vendor = NameText(given.Vendor), version = NameText("Version " + VersionText(given));
  // By name ID; the empty ones (no copyright or vendor given) are left out.
  const std::u32string names[] = {NameText(given.Copyright),
                                  family,
                                  U"Regular",
                                  (vendor.empty() ? U"Glyfo" : vendor) + U": " + family,
                                  family,
                                  version,
                                  PostScriptName(family),
                                  U"",
                                  vendor};
  constexpr int Count = std::size(names);
  int present = static_cast<int>(std::count_if(names, names + Count, [](const auto& name) { return !name.empty(); }));
  Bytes strings;
  uint32_t offsets[Count] = {};
  Bytes table;
  PutU16(table, 0);
  PutU16(table, static_cast<uint32_t>(present));
  PutU16(table, static_cast<uint32_t>(6 + present * 12));
  for (int id = 0; id < Count; ++id) {
    if (names[id].empty()) continue;
    Bytes text;
    PutUtf16(text, names[id]);
    // A name the same as an earlier one is stored once (the family and full names are).
    size_t earlier = static_cast<size_t>(std::find(names, names + id, names[id]) - names);
    offsets[id] = earlier < static_cast<size_t>(id) ? offsets[earlier] : static_cast<uint32_t>(strings.size());
    for (uint32_t field : {3u, 1u, 0x409u, static_cast<uint32_t>(id), static_cast<uint32_t>(text.size()), offsets[id]})
      PutU16(table, field);
    if (offsets[id] == strings.size()) strings.insert(strings.end(), text.begin(), text.end());
  }
  table.insert(table.end(), strings.begin(), strings.end());
  return table;
}

// Format 4: the space and ASCII as one run, the code page 437 letters one each.
Bytes CmapTable() {
  struct Segment {
    uint32_t Start, End;
    int Delta;
  };
  std::vector<Segment> segments = {{32, 126, FirstCodeGlyphId - FirstCode}};
  for (int code = 127; code <= LastCode; ++code) {
    uint32_t point = UnicodeOfCode(code);
    segments.push_back({point, point, FirstCodeGlyphId + code - FirstCode - static_cast<int>(point)});
  }
  std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) { return a.Start < b.Start; });
  segments.push_back({0xFFFF, 0xFFFF, 1});
  auto count = static_cast<uint32_t>(segments.size());
  Bytes sub;
  PutU16(sub, 4);
  PutU16(sub, 16 + 8 * count);
  PutU16(sub, 0);
  PutU16(sub, 2 * count);
  PutSearchFields(sub, count, 2);
  for (const auto& s : segments) PutU16(sub, s.End);
  PutU16(sub, 0);
  for (const auto& s : segments) PutU16(sub, s.Start);
  for (const auto& s : segments) PutI16(sub, static_cast<int16_t>(s.Delta));
  for (size_t i = 0; i < segments.size(); ++i) PutU16(sub, 0);
  Bytes table;
  PutU16(table, 0);
  PutU16(table, 2);
  for (uint32_t platform : {0u, 3u}) {  // Unicode BMP, and Windows Unicode BMP
    PutU16(table, platform);
    PutU16(table, platform == 0 ? 3 : 1);
    PutU32(table, 4 + 8 * 2);
  }
  table.insert(table.end(), sub.begin(), sub.end());
  return table;
}

int TopOf(const OutlineGlyph& glyph) { return glyph.Data.empty() ? 0 : glyph.Box.YMax; }

}  // namespace

PixelMask InkMask(const FontImage& font, int code) {
  PixelMask mask;
  for (int i = 0; i < 64; ++i) mask[i] = IsInk(font, code, i / 8, i % 8);
  return mask;
}

std::vector<PixelContour> InkContours(const PixelMask& mask) {
  auto ink = [&](int row, int column) {
    return row >= 0 && row < CellSize && column >= 0 && column < CellSize && mask[row * 8 + column];
  };
  // Each ink pixel's sides that face no ink, in the direction that keeps the
  // pixel on the right as the font draws it, y up: up the left side, along
  // the top, down the right side, back along the bottom.
  struct Edge {
    PixelCorner From, To;
    int Pixel;
    bool Used = false;
  };
  std::vector<Edge> edges;
  for (int r = 0; r < CellSize; ++r)
    for (int c = 0; c < CellSize; ++c) {
      if (!ink(r, c)) continue;
      int pixel = r * 8 + c;
      if (!ink(r, c - 1)) edges.push_back({{c, r + 1}, {c, r}, pixel});
      if (!ink(r - 1, c)) edges.push_back({{c, r}, {c + 1, r}, pixel});
      if (!ink(r, c + 1)) edges.push_back({{c + 1, r}, {c + 1, r + 1}, pixel});
      if (!ink(r + 1, c)) edges.push_back({{c + 1, r + 1}, {c, r + 1}, pixel});
    }
  std::vector<PixelContour> contours;
  for (Edge& first : edges) {
    if (first.Used) continue;
    PixelContour corners;  // every grid corner passed, the turns among them
    Edge* edge = &first;
    while (!edge->Used) {
      edge->Used = true;
      corners.push_back(edge->From);
      // Two edges leave a corner only where ink pixels meet at it diagonally:
      // go on around the same pixel.
      Edge* next = nullptr;
      for (Edge& candidate : edges)
        if (candidate.From == edge->To && (!next || candidate.Pixel == edge->Pixel)) next = &candidate;
      edge = next;  // there is always one, and the used one closes the contour
    }
    PixelContour turns;
    size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
      PixelCorner before = corners[(i + n - 1) % n], here = corners[i], after = corners[(i + 1) % n];
      bool straight = (before.X == here.X && here.X == after.X) || (before.Y == here.Y && here.Y == after.Y);
      if (!straight) turns.push_back(here);
    }
    contours.push_back(turns);
  }
  return contours;
}

namespace {

// The ink as one clockwise rectangle for each run of ink pixels in a row.
std::vector<PixelContour> RowRunContours(const PixelMask& mask) {
  std::vector<PixelContour> contours;
  for (int r = 0; r < CellSize; ++r)
    for (int c = 0; c < CellSize; ++c) {
      if (!mask[r * 8 + c] || (c > 0 && mask[r * 8 + c - 1])) continue;
      int end = c + 1;
      while (end < CellSize && mask[r * 8 + end]) ++end;
      contours.push_back({{c, r + 1}, {c, r}, {end, r}, {end, r + 1}});
    }
  return contours;
}

}  // namespace

std::vector<SfntTable> PixelOutlineTables(const FontImage& font, const FontNames& names,
                                          const std::vector<PixelMask>& extra, std::u32string_view familySuffix,
                                          CodeOutlines outlines) {
  std::vector<OutlineGlyph> glyphs = {MakeGlyph(InkContours(NotdefMask())), MakeGlyph({})};
  for (int code = FirstCode; code <= LastCode; ++code) {
    PixelMask mask = InkMask(font, code);
    bool runs = outlines == CodeOutlines::RowRuns && UnicodeOfCode(code) != 0x2302;
    glyphs.push_back(MakeGlyph(runs ? RowRunContours(mask) : InkContours(mask)));
  }
  for (const auto& mask : extra) glyphs.push_back(MakeGlyph(InkContours(mask)));
  Bytes glyf, hmtx;
  std::vector<uint32_t> offsets;
  Bounds all = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  int maxPoints = 0, maxContours = 0, minRight = INT32_MAX;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const OutlineGlyph& glyph = glyphs[g];
    offsets.push_back(static_cast<uint32_t>(glyf.size()));
    glyf.insert(glyf.end(), glyph.Data.begin(), glyph.Data.end());
    if (g == 0) PutU16(hmtx, Advance);  // one advance for all: every glyph is a cell wide
    PutI16(hmtx, glyph.Box.XMin);
    if (glyph.Data.empty()) continue;
    all = {std::min(all.XMin, glyph.Box.XMin), std::min(all.YMin, glyph.Box.YMin), std::max(all.XMax, glyph.Box.XMax),
           std::max(all.YMax, glyph.Box.YMax)};
    maxPoints = std::max(maxPoints, glyph.Points);
    maxContours = std::max(maxContours, glyph.Contours);
    minRight = std::min(minRight, Advance - glyph.Box.XMax);
  }
  offsets.push_back(static_cast<uint32_t>(glyf.size()));
  // Offsets in words while they fit, as every glyph is padded to two bytes.
  bool shortOffsets = glyf.size() < 0x20000;
  Bytes loca;
  for (uint32_t offset : offsets) shortOffsets ? PutU16(loca, offset / 2) : PutU32(loca, offset);
  auto count = static_cast<uint32_t>(glyphs.size());

  Bytes head;
  for (uint32_t field : {0x00010000u, FontRevision(VersionText(names)), 0u, 0x5F0F3CF5u}) PutU32(head, field);
  PutU16(head, 0x000B);  // baseline at 0, left side bearing at 0, whole-pixel sizes
  PutU16(head, UnitsPerEm);
  for (int date = 0; date < 2; ++date) {
    PutU32(head, 0);
    PutU32(head, FixedDate);
  }
  PutI16(head, all.XMin);
  PutI16(head, all.YMin);
  PutI16(head, all.XMax);
  PutI16(head, all.YMax);
  PutU16(head, 0);         // macStyle
  PutU16(head, CellSize);  // lowestRecPPEM
  PutI16(head, 2);         // fontDirectionHint
  PutI16(head, shortOffsets ? 0 : 1);
  PutI16(head, 0);

  Bytes hhea;
  PutU32(hhea, 0x00010000);
  PutI16(hhea, Units(AscentPixels));
  PutI16(hhea, -Units(CellSize - AscentPixels));
  PutI16(hhea, 0);
  PutU16(hhea, Advance);
  PutI16(hhea, all.XMin);
  PutI16(hhea, minRight);
  PutI16(hhea, all.XMax);
  PutI16(hhea, 1);  // caret straight up
  for (int i = 0; i < 7; ++i) PutI16(hhea, 0);
  PutU16(hhea, 1);

  Bytes maxp;
  PutU32(maxp, 0x00010000);
  PutU16(maxp, count);
  PutU16(maxp, static_cast<uint32_t>(maxPoints));
  PutU16(maxp, static_cast<uint32_t>(maxContours));
  PutU16(maxp, 0);  // no composite glyphs
  PutU16(maxp, 0);
  PutU16(maxp, 1);                              // maxZones: no twilight points
  for (int i = 0; i < 8; ++i) PutU16(maxp, 0);  // the control program below needs no storage, stack or functions

  Bytes os2;
  int xHeight = TopOf(glyphs[FirstCodeGlyphId + 'x' - FirstCode]);
  int capHeight = TopOf(glyphs[FirstCodeGlyphId + 'H' - FirstCode]);
  PutU16(os2, 4);
  PutI16(os2, Advance);
  PutU16(os2, 400);  // regular weight
  PutU16(os2, 5);    // normal width
  PutU16(os2, 0);    // installable without restrictions
  for (int value : {512, 512, 0, 128, 512, 512, 0, 384, PixelUnits, 3 * PixelUnits, 0}) PutI16(os2, value);
  for (int value : {2, 0, 0, 9, 0, 0, 0, 0, 0, 0}) PutU8(os2, static_cast<uint32_t>(value));  // Panose: monospaced
  for (uint32_t range : {0x00000003u, 0x00008000u, 0u, 0u}) PutU32(os2, range);  // Latin, Latin-1, technical
  std::string vendor = PrintableAscii(NameText(names.Vendor)).substr(0, 4);
  PutTag(os2, vendor.empty() ? "NONE" : vendor + std::string(4 - vendor.size(), ' '));
  PutU16(os2, 0x00C0);  // regular, and the typographic metrics are the ones to use
  PutU16(os2, 0x0020);
  PutU16(os2, 0x2302);
  PutI16(os2, Units(AscentPixels));
  PutI16(os2, -Units(CellSize - AscentPixels));
  PutI16(os2, 0);
  PutU16(os2, static_cast<uint32_t>(Units(AscentPixels)));
  PutU16(os2, static_cast<uint32_t>(Units(CellSize - AscentPixels)));
  PutU32(os2, 0x00000001u);  // code page 1252, Latin 1
  PutU32(os2, 0x80000000u);  // code page 437
  PutI16(os2, xHeight);
  PutI16(os2, capHeight);
  PutU16(os2, 0);
  PutU16(os2, 32);
  PutU16(os2, 0);

  Bytes post;
  for (uint32_t field : {0x00030000u, 0u}) PutU32(post, field);
  PutI16(post, 0);  // underlinePosition is the stroke's top: the stroke fills the row below the baseline
  PutI16(post, PixelUnits);
  for (uint32_t field : {1u, 0u, 0u, 0u, 0u}) PutU32(post, field);

  // A font with no TrueType program is auto-hinted by FreeType, which moves
  // the pixels' edges off the grid. One instruction that changes nothing (set
  // the vectors to the y axis) makes it run the font's own, empty, hinting.
  Bytes prep = {0x00};

  return {{"head", head}, {"hhea", hhea}, {"maxp", maxp},
          {"OS/2", os2},  {"hmtx", hmtx}, {"cmap", CmapTable()},
          {"loca", loca}, {"glyf", glyf}, {"name", NameTable(font, names, familySuffix)},
          {"post", post}, {"prep", prep}};
}

Bytes ExportTtf(const FontImage& font, const FontNames& names) {
  std::vector<SfntTable> tables = PixelOutlineTables(font, names, {});
  for (SfntTable& strike : BitmapStrikeTables(font)) tables.push_back(std::move(strike));
  return AssembleSfnt(std::move(tables));
}
