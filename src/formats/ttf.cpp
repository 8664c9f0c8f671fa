#include "ttf.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

OutlineGlyph MakeGlyph(const PixelMask& mask) {
  OutlineGlyph glyph;
  std::vector<PixelRectangle> rectangles = InkRectangles(mask);
  if (rectangles.empty()) return glyph;
  glyph.Box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::vector<std::pair<int, int>> points;
  for (const auto& r : rectangles) {
    // Clockwise with y up: up the left edge, along the top, down the right.
    points.insert(points.end(), {{Units(r.Left), YOfRow(r.Bottom)}, {Units(r.Left), YOfRow(r.Top)},
                                 {Units(r.Right), YOfRow(r.Top)}, {Units(r.Right), YOfRow(r.Bottom)}});
    glyph.Box.XMin = std::min(glyph.Box.XMin, Units(r.Left));
    glyph.Box.XMax = std::max(glyph.Box.XMax, Units(r.Right));
    glyph.Box.YMin = std::min(glyph.Box.YMin, YOfRow(r.Bottom));
    glyph.Box.YMax = std::max(glyph.Box.YMax, YOfRow(r.Top));
  }
  glyph.Contours = static_cast<int>(rectangles.size());
  glyph.Points = static_cast<int>(points.size());
  Bytes& d = glyph.Data;
  PutI16(d, glyph.Contours);
  PutI16(d, glyph.Box.XMin);
  PutI16(d, glyph.Box.YMin);
  PutI16(d, glyph.Box.XMax);
  PutI16(d, glyph.Box.YMax);
  for (int c = 0; c < glyph.Contours; ++c) PutU16(d, static_cast<uint32_t>(4 * c + 3));
  PutU16(d, 0);                                  // no instructions
  for (int p = 0; p < glyph.Points; ++p) PutU8(d, 0x01);  // on the curve, 16-bit deltas
  int last = 0;
  for (const auto& point : points) PutI16(d, point.first - std::exchange(last, point.first));
  last = 0;
  for (const auto& point : points) PutI16(d, point.second - std::exchange(last, point.second));
  d.resize((d.size() + 3) / 4 * 4, 0);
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

std::u32string FamilyName(const FontImage& font) {
  std::u32string name;
  for (char c : DescriptionText(font)) {
    auto code = static_cast<uint8_t>(c);
    if (code >= 32) name += UnicodeOfCodePage(code);
  }
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name.empty() ? U"Glyfo font" : name;
}

std::u32string PostScriptName(const std::u32string& family) {
  std::u32string name;
  for (char32_t c : family)
    if (c > 32 && c < 127 && std::u32string_view(U"[](){}<>/%").find(c) == std::u32string_view::npos && name.size() < 63)
      name += c;
  return name.empty() ? U"GlyfoFont" : name;
}

Bytes NameTable(const FontImage& font) {
  std::u32string family = FamilyName(font);
  const std::u32string names[] = {family, U"Regular", U"Glyfo: " + family, family, U"Version 1.0",
                                  PostScriptName(family)};
  Bytes strings;
  Bytes table;
  PutU16(table, 0);
  PutU16(table, 6);
  PutU16(table, 6 + 6 * 12);
  for (int id = 0; id < 6; ++id) {
    Bytes text;
    PutUtf16(text, names[id]);
    for (uint32_t field : {3u, 1u, 0x409u, static_cast<uint32_t>(id + 1), static_cast<uint32_t>(text.size()),
                           static_cast<uint32_t>(strings.size())})
      PutU16(table, field);
    strings.insert(strings.end(), text.begin(), text.end());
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

std::vector<PixelRectangle> InkRectangles(const PixelMask& mask) {
  std::vector<PixelRectangle> done, open;  // open: rectangles that reach the row above
  for (int row = 0; row <= CellSize; ++row) {
    std::vector<PixelRectangle> runs;
    for (int c = 0; row < CellSize && c < CellSize;) {
      if (!mask[row * 8 + c]) {
        ++c;
        continue;
      }
      int start = c;
      while (c < CellSize && mask[row * 8 + c]) ++c;
      runs.push_back({start, row, c, row + 1});
    }
    std::vector<PixelRectangle> next;
    for (auto run : runs) {
      auto above = std::find_if(open.begin(), open.end(),
                                [&](const PixelRectangle& r) { return r.Left == run.Left && r.Right == run.Right; });
      if (above != open.end()) {
        run.Top = above->Top;
        open.erase(above);
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = next;
  }
  std::sort(done.begin(), done.end(), [](const PixelRectangle& a, const PixelRectangle& b) {
    return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
  });
  return done;
}

std::vector<SfntTable> PixelOutlineTables(const FontImage& font, const std::vector<PixelMask>& extra) {
  std::vector<OutlineGlyph> glyphs = {MakeGlyph(NotdefMask()), MakeGlyph({})};
  for (int code = FirstCode; code <= LastCode; ++code) glyphs.push_back(MakeGlyph(InkMask(font, code)));
  for (const auto& mask : extra) glyphs.push_back(MakeGlyph(mask));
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
    all = {std::min(all.XMin, glyph.Box.XMin), std::min(all.YMin, glyph.Box.YMin),
           std::max(all.XMax, glyph.Box.XMax), std::max(all.YMax, glyph.Box.YMax)};
    maxPoints = std::max(maxPoints, glyph.Points);
    maxContours = std::max(maxContours, glyph.Contours);
    minRight = std::min(minRight, Advance - glyph.Box.XMax);
  }
  offsets.push_back(static_cast<uint32_t>(glyf.size()));
  // Offsets in words while they fit, as every glyph is padded to four bytes.
  bool shortOffsets = glyf.size() < 0x20000;
  Bytes loca;
  for (uint32_t offset : offsets) shortOffsets ? PutU16(loca, offset / 2) : PutU32(loca, offset);
  auto count = static_cast<uint32_t>(glyphs.size());

  Bytes head;
  for (uint32_t field : {0x00010000u, 0x00010000u, 0u, 0x5F0F3CF5u}) PutU32(head, field);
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
  PutU16(head, 0);             // macStyle
  PutU16(head, CellSize);      // lowestRecPPEM
  PutI16(head, 2);             // fontDirectionHint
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
  PutU16(maxp, 0);
  PutU16(maxp, 0);
  PutU16(maxp, 2);  // maxZones
  for (int i = 0; i < 8; ++i) PutU16(maxp, 0);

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
  PutTag(os2, "NONE");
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
  PutI16(post, -PixelUnits / 2);
  PutI16(post, PixelUnits);
  for (uint32_t field : {1u, 0u, 0u, 0u, 0u}) PutU32(post, field);

  return {{"head", head}, {"hhea", hhea}, {"maxp", maxp}, {"OS/2", os2}, {"hmtx", hmtx},
          {"cmap", CmapTable()}, {"loca", loca}, {"glyf", glyf}, {"name", NameTable(font)}, {"post", post}};
}

Bytes ExportTtf(const FontImage& font) { return AssembleSfnt(PixelOutlineTables(font, {})); }
