#include "font_overview.h"

#include <algorithm>

#include "codepage/code_page_437.h"

namespace host {

namespace {

// The overview's own colours, after the font's sixteen.
constexpr uint8_t InkIndex = 16;  // the screen's ink: Mono ink, the frame, the caret
constexpr uint8_t PaperIndex = 17;
constexpr uint8_t PanelIndex = 18;
constexpr uint8_t BorderIndex = 19;
constexpr uint8_t Levels[][3] = {{0, 0, 0}, {10, 10, 12}, {28, 28, 30}};  // paper, panel, border

constexpr int FirstGlyphCode = 33;
constexpr int LastGlyphCode = FirstGlyphCode + FontViewGlyphCount - 1;
constexpr int SampleTextX = OverviewMargin + 2;

void Fill(Frame& picture, int x, int y, int width, int height, uint8_t index) {
  for (int row = y; row < y + height; ++row)
    std::fill_n(picture.Pixels.begin() + row * picture.Width + x, width, index);
}

void Outline(Frame& picture, int x, int y, int width, int height, uint8_t index) {
  Fill(picture, x, y, width, 1, index);
  Fill(picture, x, y + height - 1, width, 1, index);
  Fill(picture, x, y, 1, height, index);
  Fill(picture, x + width - 1, y, 1, height, index);
}

// As glyfo-font's render: Colour values through registers 0 to 15, Mono ink
// any value but 0.
void DrawGlyph(Frame& picture, const FontViewRecord& view, int glyph, int x, int y) {
  const uint8_t* pixels = view.Pixels + glyph * 64;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t value = pixels[r * 8 + c];
      uint8_t index = view.Colour ? static_cast<uint8_t>(value & 15) : value != 0 ? InkIndex : PaperIndex;
      picture.Pixels[static_cast<size_t>((y + r) * picture.Width + x + c)] = index;
    }
}

int SampleLineY(int line) { return SampleFieldTop + 2 + 9 * line; }

void DrawSample(Frame& picture, const FontViewRecord& view, const SampleLine& sample) {
  Outline(picture, OverviewMargin, SampleFieldTop, OverviewTableSize, SampleFieldHeight,
          sample.Focused ? InkIndex : BorderIndex);
  uint8_t ground = view.Colour ? 0 : PaperIndex;
  Fill(picture, OverviewMargin + 1, SampleFieldTop + 1, OverviewTableSize - 2, SampleFieldHeight - 2, ground);
  for (size_t i = 0; i < sample.Codes.size() && i < static_cast<size_t>(SampleLimit); ++i) {
    int code = static_cast<uint8_t>(sample.Codes[i]);
    if (code < FirstGlyphCode || code > LastGlyphCode) continue;
    int place = static_cast<int>(i);
    DrawGlyph(picture, view, code - FirstGlyphCode, SampleTextX + 8 * (place % SampleCharactersALine),
              SampleLineY(place / SampleCharactersALine));
  }
  if (!sample.Focused) return;
  int end = static_cast<int>(std::min(sample.Codes.size(), static_cast<size_t>(SampleLimit)));
  int line = std::min(end / SampleCharactersALine, SampleLines - 1);
  int column = end - line * SampleCharactersALine;
  Fill(picture, SampleTextX + 8 * column - (column == SampleCharactersALine ? 2 : 0), SampleLineY(line), 1, 8,
       InkIndex);
}

}  // namespace

SampleLine StartingSample() {
  SampleLine sample;
  // Two lines of the field, the second with letters of code page 437.
  AppendToSample(sample,
                 "Glyfo fonts \xC3\x87"
                 "a \xC3\xBC"
                 "ber caf\xC3\xA9");
  return sample;
}

int OverviewGlyphX(int glyph) { return OverviewMargin + (glyph % OverviewColumns) * OverviewPitch + 1; }
int OverviewGlyphY(int glyph) { return OverviewMargin + (glyph / OverviewColumns) * OverviewPitch + 1; }

int OverviewGlyphAt(int x, int y) {
  int column = x - OverviewMargin, row = y - OverviewMargin;
  if (column < 0 || row < 0 || column >= OverviewTableSize || row >= OverviewTableSize) return -1;
  return row / OverviewPitch * OverviewColumns + column / OverviewPitch;
}

bool SampleFieldHolds(int x, int y) {
  return x >= OverviewMargin && x < OverviewMargin + OverviewTableSize && y >= SampleFieldTop &&
         y < SampleFieldTop + SampleFieldHeight;
}

void DrawFontOverview(const Frame& screen, const SampleLine& sample, Frame& overview) {
  overview.Mode = screen.Mode;
  overview.RefreshOn = screen.RefreshOn;
  overview.Version = screen.Version;
  overview.HasFontView = false;
  if (screen.Width == 0 || !screen.HasFontView) {
    overview.Width = overview.Height = 0;
    overview.Pixels.clear();
    return;
  }
  overview.Width = OverviewWidth;
  overview.Height = OverviewHeight;
  overview.Pixels.assign(static_cast<size_t>(OverviewWidth * OverviewHeight), PanelIndex);
  std::fill(&overview.Palette[0][0], &overview.Palette[0][0] + sizeof overview.Palette, uint8_t{0});
  for (int index = 0; index < FontViewColourCount; ++index)
    std::copy_n(screen.Palette[index], 3, overview.Palette[index]);
  std::copy_n(screen.Palette[FontViewInkRegister], 3, overview.Palette[InkIndex]);
  for (int k = 0; k < 3; ++k) std::copy_n(Levels[k], 3, overview.Palette[PaperIndex + k]);

  const FontViewRecord& view = screen.FontView;
  for (int glyph = 0; glyph < FontViewGlyphCount; ++glyph)
    DrawGlyph(overview, view, glyph, OverviewGlyphX(glyph), OverviewGlyphY(glyph));
  if (view.CurrentGlyph < FontViewGlyphCount)
    Outline(overview, OverviewGlyphX(view.CurrentGlyph) - 1, OverviewGlyphY(view.CurrentGlyph) - 1, 10, 10, InkIndex);
  DrawSample(overview, view, sample);
}

void AppendToSample(SampleLine& sample, std::string_view utf8) {
  for (char32_t character : CharactersOfUtf8(utf8)) {
    if (sample.Codes.size() >= static_cast<size_t>(SampleLimit)) return;
    int code = character == U' ' ? ' ' : CodePageOfUnicode(character);
    if (code == ' ' || (code >= FirstGlyphCode && code <= LastGlyphCode))
      sample.Codes.push_back(static_cast<char>(code));
  }
}

void RemoveLastFromSample(SampleLine& sample) {
  if (!sample.Codes.empty()) sample.Codes.pop_back();
}

}  // namespace host
