#include "font_formats.h"

#include <algorithm>

#include "codepage/code_page_437.h"

namespace {

int GlyphOf(int code) { return code - FirstCode; }

}  // namespace

char32_t UnicodeOfCode(int code) {
  return code >= 32 && code <= LastCode ? UnicodeOfCodePage(static_cast<uint8_t>(code)) : 0;
}

int CodeOfUnicode(char32_t point) {
  if (point < 32 || point == 0x7F) return -1;  // controls are no glyphs here
  int code = CodePageOfUnicode(point);
  return code >= 32 && code <= LastCode ? code : -1;
}

uint8_t PixelAt(const FontImage& font, int code, int row, int column) {
  return font.Glyphs[GlyphOf(code) * 64 + row * 8 + column];
}

bool IsInk(const FontImage& font, int code, int row, int column) { return PixelAt(font, code, row, column) != 0; }

uint8_t InkRow(const FontImage& font, int code, int row) { return EncodeMonoRow(font.Glyphs, GlyphOf(code), row); }

bool GlyphInUse(const FontImage& font, int code) {
  auto start = font.Glyphs.begin() + GlyphOf(code) * 64;
  return std::any_of(start, start + 64, [](uint8_t pixel) { return pixel != 0; });
}

bool FontHasInk(const FontImage& font) {
  return std::any_of(font.Glyphs.begin(), font.Glyphs.end(), [](uint8_t pixel) { return pixel != 0; });
}

std::string DescriptionText(const FontImage& font) {
  std::string text(font.Description.begin(), font.Description.end());
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

void SetDescription(FontImage& font, std::string_view text) {
  font.Description.fill(' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), DescriptionSize), font.Description.begin());
}

namespace {

char32_t Named(char32_t point) { return point < 32 || point == 0x7F || (point >= 0x80 && point < 0xA0) ? U'_' : point; }

std::u32string WithoutEndingBlanks(std::u32string name) {
  while (!name.empty() && name.back() == U' ') name.pop_back();
  return name;
}

}  // namespace

std::u32string NameText(std::string_view utf8) {
  std::u32string name;
  for (char32_t point : CharactersOfUtf8(utf8, U'_')) name += Named(point);
  return WithoutEndingBlanks(name);
}

std::u32string FamilyName(const FontImage& font, const FontNames& names) {
  if (!names.Family.empty()) return NameText(names.Family);
  std::u32string name;
  for (char c : DescriptionText(font)) {
    auto code = static_cast<uint8_t>(c);
    name += code < 32 || code == 0x7F ? U'_' : UnicodeOfCodePage(code);
  }
  return WithoutEndingBlanks(name);
}

std::string PrintableAscii(std::u32string_view name, std::string_view also) {
  std::string text;
  for (char32_t point : name) {
    bool printable = point >= 32 && point < 127 && also.find(static_cast<char>(point)) == std::string_view::npos;
    text += printable ? static_cast<char>(point) : '_';
  }
  return text;
}

std::string VersionText(const FontNames& names) {
  return names.Version.empty() ? "1.0" : PrintableAscii(NameText(names.Version));
}

FontImport StartImport(const CropRequest& crop) {
  FontImport import;
  import.Font.Mode = Mono;
  if (crop.On) {
    import.LargeSide = MostCropSide;
    import.Large.assign(static_cast<size_t>(GlyphCount * MostCropSide * MostCropSide), 0);
  }
  return import;
}

bool PlaceImportedPixel(FontImport& import, int code, int row, int column, uint8_t value) {
  if (import.LargeSide == 0) return SetImportedPixel(import.Font, code, row, column, value);
  int side = import.LargeSide;
  if (code < FirstCode || code > LastCode || row < 0 || row >= side || column < 0 || column >= side) return false;
  import.Large[static_cast<size_t>(((code - FirstCode) * side + row) * side + column)] = value;
  return true;
}

void FinishImport(FontImport& import, const CropRequest& crop, int baseline) {
  int side = import.LargeSide;
  if (side == 0 || !import.Error.empty()) return;
  auto pixel = [&](int code, int row, int column) {
    return import.Large[static_cast<size_t>(((code - FirstCode) * side + row) * side + column)];
  };
  // The extent of the ink, and where most capitals stand (Q and J may reach
  // below): the baseline of a format that does not tell it.
  int bottom = -1, right = -1;
  std::vector<int> standing(static_cast<size_t>(side + 1), 0);
  for (int code = FirstCode; code <= LastCode; ++code) {
    int lowest = -1;
    for (int row = 0; row < side; ++row)
      for (int column = 0; column < side; ++column)
        if (pixel(code, row, column)) {
          bottom = std::max(bottom, row);
          right = std::max(right, column);
          lowest = row;
        }
    if (code >= 'A' && code <= 'Z' && lowest >= 0) ++standing[static_cast<size_t>(lowest + 1)];
  }
  if (baseline < 0) {
    auto most = std::max_element(standing.begin(), standing.end());
    baseline = *most > 0 ? static_cast<int>(most - standing.begin()) : bottom + 1;
  }
  int top = crop.Top >= 0 ? crop.Top : std::max(0, baseline - AscentRows);
  int left = crop.Left;
  int lost = 0;
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int row = 0; row < side; ++row)
      for (int column = 0; column < side; ++column) {
        if (!pixel(code, row, column)) continue;
        int r = row - top, c = column - left;
        if (r >= 0 && r < CellSize && c >= 0 && c < CellSize)
          import.Font.Glyphs[static_cast<size_t>((code - FirstCode) * 64 + r * 8 + c)] = pixel(code, row, column);
        else ++lost;
      }
  import.Large.clear();
  import.LargeSide = 0;
  if (bottom < CellSize && right < CellSize && top == 0 && left == 0) return;  // it fitted as it was
  std::string note = "is cropped to rows " + std::to_string(top) + " to " + std::to_string(top + CellSize - 1) +
                     " and columns " + std::to_string(left) + " to " + std::to_string(left + CellSize - 1) +
                     (crop.Top < 0 ? " (its baseline on the cell's)" : "") + "; " +
                     CountOf(static_cast<uint64_t>(lost), "pixel") + " of ink outside them " +
                     (lost == 1 ? "is" : "are") + " lost";
  import.Note = import.Note.empty() ? note : import.Note + "; it " + note;
}

bool SetImportedPixel(FontImage& font, int code, int row, int column, uint8_t value) {
  if (code < FirstCode || code > LastCode) return false;
  if (row < 0 || row >= CellSize || column < 0 || column >= CellSize) return false;
  font.Glyphs[GlyphOf(code) * 64 + row * 8 + column] = value;
  return true;
}

std::string NoCodesError() { return "has no glyph for any of codes 33 to 132"; }

std::string CountOf(uint64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}
