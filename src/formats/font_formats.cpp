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
