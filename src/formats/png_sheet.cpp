/*
 * Draws the glyphs into a square picture and reads such a picture back into a font. Both
 * directions find a cell through CellLeft and CellTop, so they agree on the layout. The picture
 * does not record its scale or grid: the import works both out from the side length, then samples
 * the top left pixel of each scaled square. The first failure ends the import with its text in
 * Error.
 */
#include "png_sheet.h"

#include <algorithm>

namespace {

constexpr PaletteColour Paper = {255, 255, 255, 0};
constexpr PaletteColour Ink = {0, 0, 0, 255};
constexpr PaletteColour GridColour = {128, 128, 128, 255};

// The grid adds a line before each cell, and SheetSide adds the closing one: at scale 2 the pitch
// is 17 and the side 171, against 160 without a grid.
int Pitch(SheetLayout layout) { return CellSize * layout.Scale + (layout.Grid ? 1 : 0); }
int SheetSide(SheetLayout layout) { return SheetColumns * Pitch(layout) + (layout.Grid ? 1 : 0); }

bool IsDarkInk(PaletteColour colour) {
  // Comparing the sum with 384 tests the average without rounding: 127, 127, 129 is ink, 128, 128,
  // 128 is not.
  return colour.Alpha >= 128 && colour.Red + colour.Green + colour.Blue < 3 * 128;
}

}  // namespace

int CellLeft(int code, SheetLayout layout) {
  // The remainder is taken before the product. Code 45 is glyph 12, so at scale 1 with a grid its
  // column 2 starts at 1 + 2 * 9 = 19, and CellTop puts its row 1 at 10.
  return (layout.Grid ? 1 : 0) + (code - FirstCode) % SheetColumns * Pitch(layout);
}

int CellTop(int code, SheetLayout layout) {
  return (layout.Grid ? 1 : 0) + (code - FirstCode) / SheetColumns * Pitch(layout);
}

PngPicture DrawSheet(const FontImage& font, SheetLayout layout) {
  bool colour = IsColourImage(font.Mode);
  PngPicture sheet;
  sheet.Width = sheet.Height = SheetSide(layout);
  if (colour)
    for (int i = 0; i < 16; ++i) sheet.Palette.push_back(FontColour(font, i));
  else sheet.Palette = {Paper, Ink};
  // The index of the entry added next, 2 for Mono and 16 for Colour. The whole sheet is filled
  // with it and the cells are painted over, which leaves the lines.
  auto grid = static_cast<uint8_t>(sheet.Palette.size());
  if (layout.Grid) sheet.Palette.push_back(GridColour);
  sheet.Pixels.assign(static_cast<size_t>(sheet.Width) * sheet.Height, layout.Grid ? grid : 0);
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int y = 0; y < CellSize * layout.Scale; ++y)
      for (int x = 0; x < CellSize * layout.Scale; ++x) {
        uint8_t pixel = PixelAt(font, code, y / layout.Scale, x / layout.Scale);
        if (!colour) pixel = pixel != 0;
        sheet.Pixels[static_cast<size_t>(CellTop(code, layout) + y) * sheet.Width + CellLeft(code, layout) + x] =
            static_cast<uint8_t>(pixel & 15);
      }
  return sheet;
}

Bytes ExportPngSheet(const FontImage& font, SheetLayout layout) { return EncodePng(DrawSheet(font, layout)); }

FontImport ImportPngSheet(const Bytes& bytes, bool colour) {
  FontImport import = StartImport();
  PngPicture sheet;
  if (!(import.Error = DecodePng(bytes, sheet, SheetSide({MostScale, true}))).empty()) return import;
  SheetLayout layout;
  int side = sheet.Width;
  // A grid makes the side 80 * scale + 11, so no side fits both forms: 171 is scale 2 with a grid,
  // 160 scale 2 without.
  if (sheet.Width == sheet.Height && side > 11 && (side - 11) % 80 == 0) {
    layout = {(side - 11) / 80, true};
  } else if (sheet.Width == sheet.Height && side > 0 && side % 80 == 0) {
    layout = {side / 80, false};
  } else {
    import.Error = "is " + std::to_string(sheet.Width) + " x " + std::to_string(sheet.Height) +
                   ", not a sheet of 10 x 10 glyphs (80 x 80 at scale 1, 91 x 91 with a grid)";
    return import;
  }
  std::vector<PaletteColour> seen;  // a picture without a palette: its colours as they appear
  if (colour && !sheet.Indexed)
    seen.push_back(ColourAt(sheet, CellLeft(FirstCode, layout), CellTop(FirstCode, layout)));
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int r = 0; r < CellSize; ++r)
      for (int c = 0; c < CellSize; ++c) {
        int x = CellLeft(code, layout) + c * layout.Scale, y = CellTop(code, layout) + r * layout.Scale;
        uint8_t value = 0;
        if (!colour) {
          value = IsDarkInk(ColourAt(sheet, x, y));
        } else if (sheet.Indexed) {
          value = sheet.Pixels[static_cast<size_t>(y) * sheet.Width + x];
          // Only pixels sampled inside cells are tested, so grid lines may use index 16.
          if (value > 15) {
            import.Error = "uses colour index " + std::to_string(value) + "; a Colour font has 16 colours (0 to 15)";
            return import;
          }
        } else {
          // Alpha takes part in the comparison, so colours that differ in alpha alone use up
          // separate entries.
          PaletteColour here = ColourAt(sheet, x, y);
          auto found = std::find(seen.begin(), seen.end(), here);
          if (found == seen.end() && seen.size() == 16) {
            import.Error = "has more than 16 colours in its glyphs";
            return import;
          }
          if (found == seen.end()) found = seen.insert(seen.end(), here);
          value = static_cast<uint8_t>(found - seen.begin());
        }
        SetImportedPixel(import.Font, code, r, c, value);
      }
  if (!colour) return import;
  import.Font.Mode = Colour;
  // DecodePng pads the palette to 256 entries, so 16 can be taken even when the file lists fewer.
  if (sheet.Indexed) seen.assign(sheet.Palette.begin(), sheet.Palette.begin() + 16);
  seen.resize(16);
  for (int i = 0; i < 16; ++i) {
    import.Font.Palette[i * 3] = SixBitLevel(seen[i].Red);
    import.Font.Palette[i * 3 + 1] = SixBitLevel(seen[i].Green);
    import.Font.Palette[i * 3 + 2] = SixBitLevel(seen[i].Blue);
  }
  return import;
}
