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

FontImport StartImport() {
  FontImport import;
  import.Font.Mode = Mono;
  return import;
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
