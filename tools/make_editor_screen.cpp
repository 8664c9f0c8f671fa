// Draws the editor screen from its layout tables and writes it as a 320 x 200
// PCX file with 256 colours: make_editor_screen assets/editor_screen.pcx
//
// Every control is a fixed rectangle of this picture; the program's hit
// regions and drawing positions refer to it, so move nothing without them.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "editor/screen_layout.h"
#include "screen_images/small_images.h"

namespace {

constexpr int Width = ScreenColumns;
constexpr int Height = ScreenRows;

// The palette entries it draws with and the elements' places are the
// editor's (editor/screen_layout.h).

// ---- the palette ------------------------------------------------------------

struct Rgb {
  uint8_t Red, Green, Blue;
};

// The 16 standard colours; fonts' colours start as these.
constexpr Rgb StandardColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// A ramp passes through these entries exactly and is straight between them.
struct RampPoint {
  int Entry;
  Rgb Colour;
};

// Light blue to dark blue: the panel, the bevels, the icons' shading.
constexpr RampPoint BlueRamp[] = {
    {32, {195, 219, 235}}, {33, {183, 211, 227}}, {35, {163, 195, 215}}, {36, {151, 187, 211}}, {38, {131, 171, 199}},
    {40, {115, 155, 187}}, {43, {91, 135, 167}},  {48, {55, 103, 139}},  {49, {47, 95, 131}},   {50, {43, 91, 127}},
    {51, {35, 83, 119}},   {53, {27, 71, 107}},   {55, {19, 63, 95}},    {60, {7, 39, 67}},     {63, {0, 27, 51}},
};

// White to black: white text and the check mark's greys.
constexpr RampPoint GreyRamp[] = {
    {64, {255, 255, 255}}, {68, {219, 219, 219}}, {80, {123, 123, 123}}, {88, {55, 55, 55}}, {95, {0, 0, 0}},
};

// Full red to black.
constexpr RampPoint RedRamp[] = {{96, {255, 0, 0}}, {127, {0, 0, 0}}};

struct EntryRange {
  int First, Last;
  Rgb Colour;
};

// Everything the ramps do not cover.
constexpr EntryRange FlatEntries[] = {
    {16, 16, {0, 0, 0}},        // black of the fields
    {17, 31, {255, 255, 255}},  // white
    {128, 254, {0, 0, 0}},
    {255, 255, {255, 255, 255}},
};

uint8_t Between(uint8_t from, uint8_t to, int step, int steps) {
  int value = from * steps + (to - from) * step;
  return static_cast<uint8_t>((value + steps / 2) / steps);  // rounded, values stay >= 0
}

template <size_t N>
void DrawRamp(std::array<Rgb, 256>& palette, const RampPoint (&ramp)[N]) {
  for (size_t i = 0; i + 1 < N; ++i) {
    const RampPoint& from = ramp[i];
    const RampPoint& to = ramp[i + 1];
    int steps = to.Entry - from.Entry;
    for (int step = 0; step <= steps; ++step)
      palette[from.Entry + step] = {Between(from.Colour.Red, to.Colour.Red, step, steps),
                                    Between(from.Colour.Green, to.Colour.Green, step, steps),
                                    Between(from.Colour.Blue, to.Colour.Blue, step, steps)};
  }
}

std::array<Rgb, 256> MakePalette() {
  std::array<Rgb, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = StandardColours[i];
  for (const EntryRange& range : FlatEntries)
    for (int i = range.First; i <= range.Last; ++i) palette[i] = range.Colour;
  DrawRamp(palette, BlueRamp);
  DrawRamp(palette, GreyRamp);
  DrawRamp(palette, RedRamp);
  return palette;
}

// The glyph grid (GlyphGridCells): 8 x 8 black cells, white lines in the gaps
// between them. The 16 swatches (SwatchCells): swatch k in entry k, black
// separators in the gaps.

// ---- the small drawings -----------------------------------------------------

// Rows of palette entries, left to right.
struct EntryImage {
  std::string_view Name;
  int Width, Height;
  const uint8_t* Pixels;
};

constexpr uint8_t UpTriangle[40] = {
    55, 55, 55, 60, 60, 55, 55, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 60, 16, 16,
    16, 16, 51, 55, 60, 16, 16, 16, 16, 16, 16, 51, 60, 51, 51, 51, 51, 51, 51, 51,
};

constexpr uint8_t DownTriangle[40] = {
    60, 60, 60, 60, 60, 60, 60, 60, 60, 16, 16, 16, 16, 16, 16, 51, 55, 60, 16, 16,
    16, 16, 51, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 55, 55, 53, 51, 55, 55, 55,
};

// Saved from the screen at start-up and drawn back when Colour is switched on.
constexpr uint8_t CheckMark[25] = {
    16, 16, 16, 88, 64, 16, 16, 88, 64, 88, 88, 16, 64, 88, 16, 64, 80, 68, 16, 16, 88, 64, 88, 16, 16,
};

struct PlacedImage {
  int X, Y;
  EntryImage Image;
};

// An arrow sits one column in from its button's frame, an upward one two rows
// down, a downward one three.
constexpr PlacedImage UpArrowOn(const ScreenElement& button, const EntryImage& image) {
  return {button.Frame.X1 + 1, button.Frame.Y1 + 2, image};
}
constexpr PlacedImage DownArrowOn(const ScreenElement& button, const EntryImage& image) {
  return {button.Frame.X1 + 1, button.Frame.Y1 + 3, image};
}

constexpr EntryImage Up = {"upward triangle", 8, 5, UpTriangle};
constexpr EntryImage Down = {"downward triangle", 8, 5, DownTriangle};
constexpr EntryImage Knob = {"slider knob at value 0", KnobSize, KnobSize, SliderKnobImage};

const PlacedImage PlacedImages[] = {
    UpArrowOn(PreviousGlyphElement, Up),
    DownArrowOn(NextGlyphElement, Down),
    UpArrowOn(ListUpElement, Up),
    DownArrowOn(ListDownElement, Down),
    {CheckMarkBox.X1, CheckMarkBox.Y1, {"check mark", 5, 5, CheckMark}},
    {KnobXFirst, KnobTopRow(0), Knob},  // red
    {KnobXFirst, KnobTopRow(1), Knob},  // green
    {KnobXFirst, KnobTopRow(2), Knob},  // blue
};

// Drawings in marks: '.' is the panel, every other mark is named in the legend
// ("a35 b49": mark a is entry 35, mark b entry 49).
struct MarkedImage {
  std::string_view Name;
  int X, Y;  // the title buttons' icons one pixel in from the frame
  std::string_view Legend;
  std::array<std::string_view, 6> Rows;
};

const MarkedImage Icons[] = {
    {"letter A",
     LetterButton.Frame.X1 + 1,
     LetterButton.Frame.Y1 + 1,
     "a35 b49",
     {"..aa..", ".ab.a.", ".a..ab", ".aaaab", ".ab.ab", ".ab.ab"}},
    {"filled page",
     NewFontElement.Frame.X1 + 1,
     NewFontElement.Frame.Y1 + 1,
     "a35 h33 c36 s49",
     {"hhhc..", "haacc.", "haaaas", "haaaas", "haaaas", "hsssss"}},
    {"disk",
     SaveElement.Frame.X1 + 1,
     SaveElement.Frame.Y1 + 1,
     "a35 u38 l43 s50",
     {"auuuua", "auusua", "aaaaaa", "alllla", "alllla", "ssssss"}},
    {"cross",
     ExitElement.Frame.X1 + 1,
     ExitElement.Frame.Y1 + 1,
     "h32 a35 s38",
     {"ha..as", ".haas.", "..aa..", ".haas.", "ha..as", "......"}},
    {"tick",
     OpenElement.Frame.X1 + 2,
     OpenElement.Frame.Y1 + 3,
     "w64 s51 d49 l35",
     {"....w", "...ws", "w.ws.", "swsl.", ".dl..", ""}},
};

// Capitals 6 pixels wide: '#' white, '+' the soft edge, '.' the panel.
struct Letter {
  char Character;
  std::array<std::string_view, 8> Rows;
};

// The title's letters, 8 high.
const Letter TitleLetters[] = {
    {'G', {"+####+", "##..##", "##....", "##.###", "##..##", "##..##", "##..##", "+####+"}},
    {'L', {"##....", "##....", "##....", "##....", "##....", "##....", "##....", "######"}},
    {'Y', {"##..##", "##..##", "+#++#+", ".+##+.", "..##..", "..##..", "..##..", "..##.."}},
    {'F', {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "##...."}},
    {'O', {"+####+", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "+####+"}},
    {'E', {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "######"}},
    {'D', {"####+.", "##.+#+", "##..##", "##..##", "##..##", "##..##", "##.+#+", "####+."}},
    {'I', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
    {'R', {"#####+", "##..##", "##..##", "#####+", "##.##.", "##.+#+", "##..##", "##..##"}},
};

// The check box label's letters, 7 high.
const Letter LabelLetters[] = {
    {'C', {"+####+", "##..##", "##....", "##....", "##....", "##..##", "+####+"}},
    {'O', {"+####+", "##..##", "##..##", "##..##", "##..##", "##..##", "+####+"}},
    {'L', {"##....", "##....", "##....", "##....", "##....", "##....", "######"}},
    {'U', {"##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "+####+"}},
    {'R', {"#####+", "##..##", "##..##", "#####+", "##.##.", "##.+#+", "##..##"}},
    {'F', {"######", "##....", "##....", "#####.", "##....", "##....", "##...."}},
    {'N', {"##..##", "###.##", "###+##", "##+###", "##.###", "##..##", "##..##"}},
    {'T', {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}},
};

struct Caption {
  std::string_view Name;
  int X, Y;  // top left of the first letter
  std::string_view Text;
  std::span<const Letter> Letters;
  int Height;
};

constexpr int LetterAdvance = 7;  // 6 pixels and a gap

const Caption Captions[] = {
    {"title", 2, 2, "GLYFO EDITOR", TitleLetters, 8},              // x 2 to 84 of 2 to 101
    {"check box label", 25, 117, "COLOUR FONT", LabelLetters, 7},  // x 25 to 100
};

// ---- drawing ------------------------------------------------------------------

using Picture = std::vector<uint8_t>;

void Plot(Picture& picture, int x, int y, uint8_t entry) {
  if (x < 0 || x >= Width || y < 0 || y >= Height) {
    std::fprintf(stderr, "make_editor_screen: pixel (%d, %d) is off the screen\n", x, y);
    std::exit(1);
  }
  picture[static_cast<size_t>(y * Width + x)] = entry;
}

void Fill(Picture& picture, int x1, int y1, int x2, int y2, uint8_t entry) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Plot(picture, x, y, entry);
}

// Left column and top row in the upper-left colour, right column and bottom
// row in the lower-right one; the columns run the full height.
void DrawBevel(Picture& picture, const ScreenElement& e) {
  const ScreenBox& f = e.Frame;
  uint8_t upperLeft = e.Edge == Bevel::Raised ? LightEdgeColour : DarkEdgeColour;
  uint8_t lowerRight = e.Edge == Bevel::Raised ? DarkEdgeColour : LightEdgeColour;
  Fill(picture, f.X1, f.Y1, f.X1, f.Y2, upperLeft);
  Fill(picture, f.X1 + 1, f.Y1, f.X2 - 1, f.Y1, upperLeft);
  Fill(picture, f.X2, f.Y1, f.X2, f.Y2, lowerRight);
  Fill(picture, f.X1 + 1, f.Y2, f.X2 - 1, f.Y2, lowerRight);
}

void DrawElement(Picture& picture, const ScreenElement& e) {
  const ScreenBox& f = e.Frame;
  if (e.Edge == Bevel::Flat) {
    Fill(picture, f.X1, f.Y1, f.X2, f.Y2, e.Inside);
    return;
  }
  DrawBevel(picture, e);
  Fill(picture, f.X1 + 1, f.Y1 + 1, f.X2 - 1, f.Y2 - 1, e.Inside);
}

// Fills the gaps between the cells (the cells stay as the element left them).
void DrawCellGaps(Picture& picture, const CellArray& a, uint8_t entry) {
  int right = a.X + (a.Columns - 1) * a.Pitch + a.Size - 1;
  int bottom = a.Y + (a.Rows - 1) * a.Pitch + a.Size - 1;
  for (int k = 1; k < a.Columns; ++k)
    for (int x = a.X + k * a.Pitch - (a.Pitch - a.Size); x < a.X + k * a.Pitch; ++x)
      Fill(picture, x, a.Y, x, bottom, entry);
  for (int k = 1; k < a.Rows; ++k)
    for (int y = a.Y + k * a.Pitch - (a.Pitch - a.Size); y < a.Y + k * a.Pitch; ++y)
      Fill(picture, a.X, y, right, y, entry);
}

void DrawSwatches(Picture& picture) {
  for (int k = 0; k < SwatchCells.Columns * SwatchCells.Rows; ++k) {
    int x = CellX(SwatchCells, k % SwatchCells.Columns);
    int y = CellY(SwatchCells, k / SwatchCells.Columns);
    Fill(picture, x, y, x + SwatchCells.Size - 1, y + SwatchCells.Size - 1, static_cast<uint8_t>(k));
  }
  DrawCellGaps(picture, SwatchCells, FieldColour);
}

void DrawImage(Picture& picture, const PlacedImage& placed) {
  const EntryImage& image = placed.Image;
  for (int row = 0; row < image.Height; ++row)
    for (int column = 0; column < image.Width; ++column)
      Plot(picture, placed.X + column, placed.Y + row, image.Pixels[row * image.Width + column]);
}

uint8_t EntryOfMark(std::string_view legend, char mark, std::string_view name) {
  if (mark == '.') return PanelColour;
  for (size_t i = 0; i + 1 < legend.size(); ++i) {
    if (legend[i] != mark || (i > 0 && legend[i - 1] != ' ')) continue;
    int entry = 0;
    for (size_t j = i + 1; j < legend.size() && legend[j] != ' '; ++j) entry = entry * 10 + (legend[j] - '0');
    return static_cast<uint8_t>(entry);
  }
  std::fprintf(stderr, "make_editor_screen: mark '%c' of %.*s is not in its legend\n", mark,
               static_cast<int>(name.size()), name.data());
  std::exit(1);
}

template <size_t N>
void DrawMarks(Picture& picture, int x, int y, std::string_view legend, const std::array<std::string_view, N>& rows,
               size_t height, std::string_view name) {
  for (size_t row = 0; row < height; ++row)
    for (size_t column = 0; column < rows[row].size(); ++column)
      Plot(picture, x + static_cast<int>(column), y + static_cast<int>(row),
           EntryOfMark(legend, rows[row][column], name));
}

constexpr std::string_view LetterLegend = "#64 +48";

void DrawCaption(Picture& picture, const Caption& caption) {
  int x = caption.X;
  for (char character : caption.Text) {
    if (character != ' ') {
      const Letter* found = nullptr;
      for (const Letter& letter : caption.Letters)
        if (letter.Character == character) found = &letter;
      if (found == nullptr) {
        std::fprintf(stderr, "make_editor_screen: no letter %c for the %.*s\n", character,
                     static_cast<int>(caption.Name.size()), caption.Name.data());
        std::exit(1);
      }
      DrawMarks(picture, x, caption.Y, LetterLegend, found->Rows, static_cast<size_t>(caption.Height), caption.Name);
    }
    x += LetterAdvance;
  }
}

Picture DrawEditorScreen() {
  Picture picture(Width * Height, PanelColour);
  for (const ScreenElement& element : ScreenElements) DrawElement(picture, element);
  DrawCellGaps(picture, GlyphGridCells, TextColour);
  DrawSwatches(picture);
  for (const PlacedImage& placed : PlacedImages) DrawImage(picture, placed);
  for (const MarkedImage& icon : Icons)
    DrawMarks(picture, icon.X, icon.Y, icon.Legend, icon.Rows, icon.Rows.size(), icon.Name);
  for (const Caption& caption : Captions) DrawCaption(picture, caption);
  return picture;
}

// ---- the PCX file -------------------------------------------------------------

void PutWord(std::vector<uint8_t>& bytes, size_t at, int value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// ZSoft PCX version 5, 8 bits in one plane, run-length encoded row by row,
// then the marker byte and the 256-colour palette.
std::vector<uint8_t> EncodePcx(const Picture& picture, const std::array<Rgb, 256>& palette) {
  std::vector<uint8_t> bytes(128, 0);
  bytes[0] = 0x0A;  // manufacturer
  bytes[1] = 5;     // version
  bytes[2] = 1;     // run-length encoding
  bytes[3] = 8;     // bits per pixel
  PutWord(bytes, 8, Width - 1);
  PutWord(bytes, 10, Height - 1);
  PutWord(bytes, 12, Width);  // resolution
  PutWord(bytes, 14, Height);
  for (int i = 0; i < 16; ++i) {
    bytes[16 + 3 * i] = StandardColours[i].Red;
    bytes[17 + 3 * i] = StandardColours[i].Green;
    bytes[18 + 3 * i] = StandardColours[i].Blue;
  }
  bytes[65] = 1;              // planes
  PutWord(bytes, 66, Width);  // bytes per line
  for (int y = 0; y < Height; ++y) {
    const uint8_t* row = &picture[static_cast<size_t>(y * Width)];
    for (int x = 0; x < Width;) {
      int count = 1;
      while (x + count < Width && count < 63 && row[x + count] == row[x]) ++count;
      if (count > 1 || row[x] >= 0xC0) bytes.push_back(static_cast<uint8_t>(0xC0 | count));
      bytes.push_back(row[x]);
      x += count;
    }
  }
  bytes.push_back(0x0C);
  for (const Rgb& colour : palette) {
    bytes.push_back(colour.Red);
    bytes.push_back(colour.Green);
    bytes.push_back(colour.Blue);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_editor_screen OUTPUT.pcx\n");
    return 2;
  }
  std::vector<uint8_t> file = EncodePcx(DrawEditorScreen(), MakePalette());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_editor_screen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
