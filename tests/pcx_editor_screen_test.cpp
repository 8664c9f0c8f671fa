// The editor screen picture the program carries: the file is what our
// generator makes, it is a standard PCX file, its palette holds the colours
// the program relies on, and every element sits where the program expects it.

#include <set>

#include "pcx_test_support.h"
#include "screen/small_images.h"

namespace {

Bytes CommittedAsset() { return ReadBytes(SourcePath("assets/editor_screen.pcx")); }

int Word(const Bytes& file, size_t at) { return file[at] | (file[at + 1] << 8); }

TEST(EditorScreenPicture, IsWhatTheGeneratorMakes) {
  std::string made = OutputPath("generated_editor_screen.pcx");
  std::filesystem::remove(made);
  std::string command = std::string(GLYFO_MAKE_EDITOR_SCREEN) + " " + made;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Bytes asset = CommittedAsset();
  EXPECT_EQ(ReadBytes(made), asset) << "assets/editor_screen.pcx differs from what "
                                       "make_editor_screen makes: run it again";
  EXPECT_EQ(Bytes(EditorScreenPicture, EditorScreenPicture + EditorScreenPictureSize), asset);
}

// The 16 standard colours: the header's palette and entries 0 to 15.
const uint8_t StandardColours[16][3] = {
    {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170}, {170, 0, 0},    {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},  {85, 85, 255}, {85, 255, 85},  {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};

TEST(EditorScreenPicture, HasTheStandardHeader) {
  Bytes file = CommittedAsset();
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(file[0], 0x0A);
  EXPECT_EQ(file[1], 5);
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[3], 8);
  const int words[] = {0, 0, 319, 199, 320, 200};  // Xmin, Ymin, Xmax, Ymax, resolution
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Word(file, 4 + 2 * i), words[i]) << "word at " << 4 + 2 * i;
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(file[16 + 3 * i + c], StandardColours[i][c]) << i;
  EXPECT_EQ(file[64], 0);
  EXPECT_EQ(file[65], 1);               // planes
  EXPECT_EQ(Word(file, 66), 320);       // bytes per line
  EXPECT_EQ(Word(file, 68), 0);         // palette information
  for (size_t i = 70; i < 128; ++i) EXPECT_EQ(file[i], 0) << i;
}

// Read row by row, as other programs read it.
TEST(EditorScreenPicture, EncodesEachRowByItselfThenTheMarkerAndThePalette) {
  Bytes file = CommittedAsset();
  size_t p = 128;
  int packets = 0;
  size_t lastPacket = 0;
  for (int row = 0; row < 200; ++row) {
    int filled = 0;
    while (filled < 320) {
      ASSERT_LT(p + 1, file.size());
      lastPacket = p;
      ++packets;
      int count = 1;
      if (file[p] >= 0xC0) count = file[p++] & 0x3F;
      ++p;
      EXPECT_GT(count, 0) << "an empty run in row " << row;
      filled += count;
    }
    ASSERT_EQ(filled, 320) << "a run crosses from row " << row << " into the next";
  }
  EXPECT_EQ(file[lastPacket], 0xC4) << "the last packet is a run of 4";
  EXPECT_EQ(file[lastPacket + 1], 63);
  ASSERT_LT(p, file.size());
  EXPECT_EQ(file[p], 0x0C);
  EXPECT_EQ(file.size(), p + 1 + 768);
  RecordProperty("Packets", packets);
  RecordProperty("DataBytes", static_cast<int>(p - 128));
  RecordProperty("FileBytes", static_cast<int>(file.size()));
}

Bytes PaletteOf(const Bytes& file) { return Bytes(file.end() - 768, file.end()); }

struct PaletteEntry {
  int Entry;
  uint8_t Red, Green, Blue;
};

// The entries the picture's pixels use, beyond the 16 standard colours.
const PaletteEntry InterfaceEntries[] = {
    {16, 0, 0, 0},        {32, 195, 219, 235}, {33, 183, 211, 227}, {35, 163, 195, 215},
    {36, 151, 187, 211},  {38, 131, 171, 199}, {40, 115, 155, 187}, {43, 91, 135, 167},
    {48, 55, 103, 139},   {49, 47, 95, 131},   {50, 43, 91, 127},   {51, 35, 83, 119},
    {53, 27, 71, 107},    {55, 19, 63, 95},    {60, 7, 39, 67},     {63, 0, 27, 51},
    {64, 255, 255, 255},  {68, 219, 219, 219}, {80, 123, 123, 123}, {88, 55, 55, 55},
};

TEST(EditorScreenPicture, PaletteHoldsTheInterfaceColoursAndTheRamps) {
  Bytes palette = PaletteOf(CommittedAsset());
  auto colour = [&](int i) { return std::vector<int>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}; };
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(colour(i), (std::vector<int>{StandardColours[i][0], StandardColours[i][1], StandardColours[i][2]})) << i;
  for (const PaletteEntry& e : InterfaceEntries)
    EXPECT_EQ(colour(e.Entry), (std::vector<int>{e.Red, e.Green, e.Blue})) << e.Entry;
  for (int i = 17; i <= 31; ++i) EXPECT_EQ(colour(i), (std::vector<int>{255, 255, 255})) << i;
  for (int i = 128; i <= 254; ++i) EXPECT_EQ(colour(i), (std::vector<int>{0, 0, 0})) << i;
  EXPECT_EQ(colour(255), (std::vector<int>{255, 255, 255}));
  // Ramps: each level never rises from one entry to the next.
  struct Ramp {
    int First, Last;
    std::vector<int> Start, End;
  };
  const Ramp ramps[] = {{32, 63, {195, 219, 235}, {0, 27, 51}},
                        {64, 95, {255, 255, 255}, {0, 0, 0}},
                        {96, 127, {255, 0, 0}, {0, 0, 0}}};
  for (const Ramp& ramp : ramps) {
    EXPECT_EQ(colour(ramp.First), ramp.Start);
    EXPECT_EQ(colour(ramp.Last), ramp.End);
    for (int i = ramp.First; i < ramp.Last; ++i)
      for (int c = 0; c < 3; ++c) EXPECT_LE(colour(i + 1)[c], colour(i)[c]) << "entry " << i + 1;
  }
  for (int i = 64; i <= 95; ++i) EXPECT_EQ(colour(i)[0], colour(i)[2]) << "grey " << i;
  for (int i = 96; i <= 127; ++i) EXPECT_EQ(colour(i)[1] + colour(i)[2], 0) << "red " << i;
}

// ---- the layout, as the program relies on it ------------------------------------

constexpr int Open = -1;  // drawn, but its shape is the picture's own

struct FramedElement {
  const char* Name;
  int X1, Y1, X2, Y2;
  bool Raised;
  int Inside;  // the interior's entry, or Open
};

const FramedElement Elements[] = {
    {"title bar", 0, 0, 319, 11, true, 55},
    {"title button 1", 261, 2, 268, 9, true, Open},
    {"title button 2", 271, 2, 278, 9, true, Open},
    {"title button 3", 281, 2, 288, 9, true, Open},
    {"title button 4", 291, 2, 298, 9, true, Open},
    {"main panel", 0, 13, 319, 199, true, 55},
    {"description field", 126, 17, 314, 28, false, 16},
    {"glyph grid", 14, 24, 102, 112, false, 16},
    {"previous-glyph button", 106, 24, 115, 33, true, 55},
    {"preview box", 105, 62, 116, 73, false, 0},
    {"next-glyph button", 106, 103, 115, 112, true, 55},
    {"check box", 16, 117, 22, 123, false, 16},
    {"swatch panel", 13, 129, 101, 151, false, 16},
    {"selected-colour box", 106, 129, 117, 140, false, 0},
    {"red slider", 13, 158, 102, 167, false, 16},
    {"green slider", 13, 171, 102, 180, false, 16},
    {"blue slider", 13, 184, 102, 193, false, 16},
    {"open button", 169, 78, 178, 87, true, 55},
    {"file-name field", 185, 78, 308, 89, false, 16},
    {"list-up button", 169, 92, 178, 101, true, 55},
    {"file list panel", 185, 92, 308, 193, false, 16},
    {"list-down button", 169, 184, 178, 193, true, 55},
};

// Areas whose shapes are the picture's own, and the entries they may use.
struct OpenArea {
  const char* Name;
  int X1, Y1, X2, Y2;
  std::set<int> Entries;
};

const OpenArea OpenAreas[] = {
    {"title", 2, 2, 101, 9, {55, 64, 48}},
    {"letter A icon", 262, 3, 267, 8, {55, 35, 49}},
    {"new font icon", 272, 3, 277, 8, {55, 35, 33, 36, 49}},
    {"save icon", 282, 3, 287, 8, {55, 35, 38, 43, 50}},
    {"exit icon", 292, 3, 297, 8, {55, 38, 32, 35}},
    {"check box label", 25, 117, 100, 123, {55, 64, 48}},
    {"tick", 171, 81, 175, 85, {55, 64, 51, 49, 35}},
};

struct Image {
  int X, Y, Width, Height;
  std::vector<int> Pixels;
};

const std::vector<int> UpTriangle = {
    55, 55, 55, 60, 60, 55, 55, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 60, 16, 16,
    16, 16, 51, 55, 60, 16, 16, 16, 16, 16, 16, 51, 60, 51, 51, 51, 51, 51, 51, 51,
};
const std::vector<int> DownTriangle = {
    60, 60, 60, 60, 60, 60, 60, 60, 60, 16, 16, 16, 16, 16, 16, 51, 55, 60, 16, 16,
    16, 16, 51, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 55, 55, 53, 51, 55, 55, 55,
};
const std::vector<int> Knob = {
    40, 40, 40, 40, 40, 63, 40, 55, 55, 55, 55, 63, 40, 55, 55, 55, 55, 63,
    40, 55, 55, 55, 55, 63, 40, 55, 55, 55, 55, 63, 40, 63, 63, 63, 63, 63,
};
const std::vector<int> CheckMark = {
    16, 16, 16, 88, 64, 16, 16, 88, 64, 88, 88, 16, 64, 88, 16, 64, 80, 68, 16, 16, 88, 64, 88, 16, 16,
};

const Image Images[] = {
    {107, 26, 8, 5, UpTriangle},   {107, 106, 8, 5, DownTriangle}, {170, 94, 8, 5, UpTriangle},
    {170, 187, 8, 5, DownTriangle}, {15, 160, 6, 6, Knob},         {15, 173, 6, 6, Knob},
    {15, 186, 6, 6, Knob},          {17, 118, 5, 5, CheckMark},
};

struct Layout {
  Bytes Picture = Bytes(ScreenPixels, 55);
  Bytes Known = Bytes(ScreenPixels, 1);  // 0 where the shape is open
  void Fill(int x1, int y1, int x2, int y2, int entry) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        if (entry == Open) Known[y * 320 + x] = 0;
        else Picture[y * 320 + x] = static_cast<uint8_t>(entry);
      }
  }
};

// The picture as the program's tables describe it.
Layout ExpectedLayout() {
  Layout layout;
  for (const FramedElement& e : Elements) {
    int upperLeft = e.Raised ? 40 : 63, lowerRight = e.Raised ? 63 : 40;
    layout.Fill(e.X1, e.Y1, e.X1, e.Y2, upperLeft);
    layout.Fill(e.X1 + 1, e.Y1, e.X2 - 1, e.Y1, upperLeft);
    layout.Fill(e.X2, e.Y1, e.X2, e.Y2, lowerRight);
    layout.Fill(e.X1 + 1, e.Y2, e.X2 - 1, e.Y2, lowerRight);
    layout.Fill(e.X1 + 1, e.Y1 + 1, e.X2 - 1, e.Y2 - 1, e.Inside);
  }
  layout.Fill(0, 12, 319, 12, 16);  // the separator
  for (int k = 0; k <= 6; ++k) {
    layout.Fill(25 + 11 * k, 25, 25 + 11 * k, 111, 64);
    layout.Fill(15, 35 + 11 * k, 101, 35 + 11 * k, 64);
  }
  for (int k = 0; k < 16; ++k) {
    int x = 14 + 11 * (k % 8), y = 130 + 11 * (k / 8);
    layout.Fill(x, y, x + 9, y + 9, k);
  }
  for (const Image& image : Images)
    for (int i = 0; i < image.Width * image.Height; ++i)
      layout.Fill(image.X + i % image.Width, image.Y + i / image.Width, image.X + i % image.Width,
                  image.Y + i / image.Width, image.Pixels[i]);
  for (const OpenArea& area : OpenAreas) layout.Fill(area.X1, area.Y1, area.X2, area.Y2, Open);
  return layout;
}

Bytes ShownAsset(Bytes* palette8 = nullptr) {
  LibraryPc bench;
  Bytes file = CommittedAsset();
  ShowPcxPicture(file.data(), file.size(), 0, 0, 1);
  if (palette8 != nullptr) *palette8 = DacPalette8(bench.Pc);
  return bench.Screen();
}

TEST(EditorScreenPicture, EveryElementSitsWhereTheProgramExpectsIt) {
  Bytes palette8;
  Bytes screen = ShownAsset(&palette8);
  Layout expected = ExpectedLayout();
  ExpectSamePicture(screen, expected.Picture, "editor-screen-layout", palette8, expected.Known);
}

TEST(EditorScreenPicture, OpenShapesUseOnlyTheirOwnEntries) {
  Bytes screen = ShownAsset();
  for (const OpenArea& area : OpenAreas) {
    SCOPED_TRACE(area.Name);
    std::set<int> used;
    for (int y = area.Y1; y <= area.Y2; ++y)
      for (int x = area.X1; x <= area.X2; ++x) used.insert(screen[y * 320 + x]);
    for (int entry : used) EXPECT_TRUE(area.Entries.count(entry)) << "entry " << entry;
    EXPECT_GE(used.size(), 2u) << "nothing drawn";
  }
}

bool Inside(int x, int y, int x1, int y1, int x2, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Loading a font's palette into registers 0 to 15 must change nothing of the
// interface, and the swatch pick must find only swatches there.
TEST(EditorScreenPicture, OnlyTheSwatchesAndTheColour0BoxesUseTheFontEntries) {
  Bytes screen = ShownAsset();
  std::set<int> allowed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (const PaletteEntry& e : InterfaceEntries) allowed.insert(e.Entry);
  int font = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      int entry = screen[y * 320 + x];
      EXPECT_TRUE(allowed.count(entry)) << "entry " << entry << " at " << x << ", " << y;
      if (entry >= 16) continue;
      ++font;
      bool swatch = Inside(x, y, 14, 130, 100, 150) && (x - 14) % 11 != 10 && (y - 130) % 11 != 10;
      bool box = Inside(x, y, 106, 63, 115, 72) || Inside(x, y, 107, 130, 116, 139);
      EXPECT_TRUE(swatch || box) << "entry " << entry << " at " << x << ", " << y;
    }
  EXPECT_EQ(font, 16 * 100 + 2 * 100);
}

// ---- the small images ---------------------------------------------------------

const uint8_t Untouched = 0xEE;

Bytes DrawnAlone(const uint8_t* image, int16_t x, int16_t y, int rows) {
  LibraryPc bench;
  std::fill(bench.Pc.Video.Memory.begin(), bench.Pc.Video.Memory.end(), Untouched);
  DrawSmallImage(image, x, y, rows);
  return bench.Screen();
}

struct FaceCase {
  const char* Name;
  const uint8_t* Image;
  std::vector<int> Pixels;
};

TEST(SmallImages, FacesCoverTheirFivePixelsBySixRowsAndNothingElse) {
  const FaceCase faces[] = {
      {"frown", FrownImage, {55, 55, 55, 55, 55, 55, 40, 55, 40, 55, 55, 55, 55, 55, 55,
                             55, 55, 55, 55, 55, 48, 40, 40, 40, 48, 40, 55, 55, 55, 40}},
      {"smiley", SmileyImage, {55, 55, 55, 55, 55, 55, 40, 55, 40, 55, 55, 55, 55, 55, 55,
                               40, 55, 55, 55, 40, 40, 55, 55, 55, 40, 48, 40, 40, 40, 48}},
  };
  Bytes palette8 = PaletteOf(CommittedAsset());
  for (const FaceCase& face : faces) {
    SCOPED_TRACE(face.Name);
    Bytes expected(ScreenPixels, Untouched);
    for (int i = 0; i < 30; ++i) expected[(2 + i / 5) * 320 + 310 + i % 5] = static_cast<uint8_t>(face.Pixels[i]);
    ExpectSamePicture(DrawnAlone(face.Image, 310, 2, 6), expected, std::string("small-image-") + face.Name,
                      palette8);
  }
}

TEST(SmallImages, DrawsOnlyTheRowsAsked) {
  Bytes screen = DrawnAlone(FrownImage, 0, 0, 2);
  Bytes expected(ScreenPixels, Untouched);
  for (int i = 0; i < 10; ++i) expected[(i / 5) * 320 + i % 5] = FrownImage[i];
  ExpectSamePicture(screen, expected, "small-image-two-rows", PaletteOf(CommittedAsset()));
}

}  // namespace
