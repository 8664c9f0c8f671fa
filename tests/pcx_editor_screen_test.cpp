// The editor screen picture the program carries: the file is what our
// generator makes, it is a standard PCX file, its palette holds the colours
// the program relies on, and every element sits where the program expects it.

#include <set>

#include "pcx_test_support.h"
#include "editor/screen_layout.h"
#include "screen_images/small_images.h"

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
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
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
  EXPECT_EQ(file[65], 1);          // planes
  EXPECT_EQ(Word(file, 66), 320);  // bytes per line
  EXPECT_EQ(Word(file, 68), 0);    // palette information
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
    {16, 0, 0, 0},       {32, 195, 219, 235}, {33, 183, 211, 227}, {35, 163, 195, 215}, {36, 151, 187, 211},
    {38, 131, 171, 199}, {40, 115, 155, 187}, {43, 91, 135, 167},  {48, 55, 103, 139},  {49, 47, 95, 131},
    {50, 43, 91, 127},   {51, 35, 83, 119},   {53, 27, 71, 107},   {55, 19, 63, 95},    {60, 7, 39, 67},
    {63, 0, 27, 51},     {64, 255, 255, 255}, {68, 219, 219, 219}, {80, 123, 123, 123}, {88, 55, 55, 55},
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
  const Ramp ramps[] = {
      {32, 63, {195, 219, 235}, {0, 27, 51}}, {64, 95, {255, 255, 255}, {0, 0, 0}}, {96, 127, {255, 0, 0}, {0, 0, 0}}};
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

Bytes ShownAsset(Bytes* palette8 = nullptr) {
  LibraryPc library;
  Bytes file = CommittedAsset();
  ShowPcxPicture(file.data(), file.size(), 0, 0, 1);
  if (palette8 != nullptr) *palette8 = DacPalette8(library.Pc);
  return library.Screen();
}

// The picture as an outside reader sees it, where there is one; our own
// decoder otherwise (PcxReaders shows the two agree).
Bytes ReadAsset() {
  std::string python = PythonWithPil();
  if (python.empty()) return ShownAsset();
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  Decoded pil = PilIndices(python, SourcePath("assets/editor_screen.pcx"), "editor_screen_" + name);
  EXPECT_EQ(pil.Width, ScreenColumns);
  EXPECT_EQ(pil.Height, ScreenRows);
  if (pil.Pixels.size() != static_cast<size_t>(ScreenColumns * ScreenRows)) {
    ADD_FAILURE() << "PIL read no whole picture";
    return ShownAsset();
  }
  return pil.Pixels;
}

int At(const Bytes& picture, int x, int y) { return picture[static_cast<size_t>(y * ScreenColumns + x)]; }

// Every element of the shared table is in the picture: its bevel on the frame
// (or, flat, filled whole), so a place the program draws at or tests a press
// against is where the user sees it.
TEST(EditorScreenPicture, EveryElementOfTheLayoutIsFramedInThePicture) {
  Bytes picture = ReadAsset();
  for (const ScreenElement& element : ScreenElements) {
    SCOPED_TRACE(std::string(element.Name));
    const ScreenBox& f = element.Frame;
    int wrong = 0;
    auto expect = [&](int x, int y, int entry) {
      if (At(picture, x, y) != entry && ++wrong <= 3)
        ADD_FAILURE() << "(" << x << ", " << y << ") holds " << At(picture, x, y) << ", not " << entry;
    };
    if (element.Edge == Bevel::Flat) {
      for (int y = f.Y1; y <= f.Y2; ++y)
        for (int x = f.X1; x <= f.X2; ++x) expect(x, y, element.Inside);
      continue;
    }
    int upperLeft = element.Edge == Bevel::Raised ? LightEdgeColour : DarkEdgeColour;
    int lowerRight = element.Edge == Bevel::Raised ? DarkEdgeColour : LightEdgeColour;
    for (int y = f.Y1; y <= f.Y2; ++y) {
      expect(f.X1, y, upperLeft);
      expect(f.X2, y, lowerRight);
    }
    for (int x = f.X1 + 1; x < f.X2; ++x) {
      expect(x, f.Y1, upperLeft);
      expect(x, f.Y2, lowerRight);
    }
  }
}

// The element each control's press is meant for.
struct ControlElement {
  Control Of;
  const ScreenElement* Element;
};

const ControlElement ControlElements[] = {
    {RedSlider, &SliderTroughs[0]},
    {GreenSlider, &SliderTroughs[1]},
    {BlueSlider, &SliderTroughs[2]},
    {ColourSwatches, &SwatchPanel},
    {ListUpButton, &ListUpElement},
    {ListDownButton, &ListDownElement},
    {ListSelectButton, &OpenElement},
    {ExitButton, &ExitElement},
    {PreviousGlyphButton, &PreviousGlyphElement},
    {NextGlyphButton, &NextGlyphElement},
    {GlyphGrid, &GlyphGridElement},
    {SaveButton, &SaveElement},
    {NewFontButton, &NewFontElement},
    {DescriptionField, &DescriptionElement},
    {ModeCheckBox, &CheckBoxElement},
};

bool Same(const ScreenElement* a, const ScreenElement& b) { return a != nullptr && a->Name == b.Name; }

bool InFrame(const ScreenBox& f, int x, int y) { return x >= f.X1 && x <= f.X2 && y >= f.Y1 && y <= f.Y2; }

// A region in screen pixels: MouseState is one less in x and in y.
ScreenBox OnScreen(const HitRegion& region) {
  return {static_cast<int16_t>(region.XFrom + 1), static_cast<int16_t>(region.YFrom + 1),
          static_cast<int16_t>(region.XTo + 1), static_cast<int16_t>(region.YTo + 1)};
}

// The innermost element under a pixel: the last of the table (drawn last, so
// inside the others) whose frame holds it; the frames are the picture's
// (EveryElementOfTheLayoutIsFramedInThePicture).
const ScreenElement* ElementUnder(int x, int y) {
  const ScreenElement* under = nullptr;
  for (const ScreenElement& element : ScreenElements)
    if (InFrame(element.Frame, x, y)) under = &element;
  return under;
}

// Each region lies on its control: the middle of the region is on the
// control's element, and no pixel of it is on any other control's element
// (or on the elements no press acts on: the letter A button, the preview and
// colour boxes, the name field, the file list), only on the panel around it.
TEST(EditorScreenPicture, EveryHitRegionLiesOnItsControlsElement) {
  ASSERT_EQ(std::size(ControlElements), static_cast<size_t>(ControlCount));
  for (const ControlElement& c : ControlElements) {
    const ScreenElement& own = *c.Element;
    SCOPED_TRACE("region " + std::to_string(c.Of + 1) + ", " + std::string(own.Name));
    ScreenBox box = OnScreen(HitRegions[c.Of]);
    EXPECT_TRUE(Same(ElementUnder((box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2), own)) << "the middle is elsewhere";
    int stray = 0;
    for (int y = box.Y1; y <= box.Y2; ++y)
      for (int x = box.X1; x <= box.X2; ++x) {
        const ScreenElement* under = ElementUnder(x, y);
        bool fine = Same(under, own) || Same(under, MainPanel) || Same(under, TitleBar);
        if (!fine && ++stray <= 3)
          ADD_FAILURE() << "(" << x << ", " << y << ") is on the " << (under ? under->Name : "screen's edge");
      }
  }
}

// In the order of the table a pixel held by two regions would act on the
// first only; no pixel is held by two.
TEST(EditorScreenPicture, NoTwoHitRegionsOverlap) {
  for (int a = 0; a < ControlCount; ++a)
    for (int b = a + 1; b < ControlCount; ++b) {
      const HitRegion &p = HitRegions[a], &q = HitRegions[b];
      bool meet = p.XFrom <= q.XTo && q.XFrom <= p.XTo && p.YFrom <= q.YTo && q.YFrom <= p.YTo;
      EXPECT_FALSE(meet) << "regions " << a + 1 << " and " << b + 1;
    }
}

// The program's cells are the picture's: the grid's cells in the field's
// black with white lines between them, swatch k in entry k with black between.
TEST(EditorScreenPicture, TheProgramsCellsAreThePicturesCells) {
  Bytes picture = ReadAsset();
  struct Case {
    const char* Name;
    const CellArray& Cells;
    int Gap;
    bool Numbered;  // cell k in entry k, else the field colour
  };
  const Case cases[] = {{"glyph grid", GlyphGridCells, TextColour, false},
                        {"swatches", SwatchCells, FieldColour, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const CellArray& a = c.Cells;
    int wrong = 0;
    for (int row = 0; row < a.Rows; ++row)
      for (int column = 0; column < a.Columns; ++column)
        for (int dy = 0; dy < a.Pitch; ++dy)
          for (int dx = 0; dx < a.Pitch; ++dx) {
            int x = CellX(a, column) + dx, y = CellY(a, row) + dy;
            bool inCell = dx < a.Size && dy < a.Size;
            bool lastGap = (!inCell) &&
                           ((dx >= a.Size && column == a.Columns - 1) || (dy >= a.Size && row == a.Rows - 1));
            if (lastGap) continue;  // the frame's side, not a gap
            int expected = inCell ? (c.Numbered ? row * a.Columns + column : FieldColour) : c.Gap;
            if (At(picture, x, y) != expected && ++wrong <= 3)
              ADD_FAILURE() << "(" << x << ", " << y << ") holds " << At(picture, x, y) << ", not " << expected;
          }
  }
}

// Areas whose shapes are the picture's own, and the entries they may use.
struct OpenArea {
  const char* Name;
  ScreenBox Area;
  std::set<int> Entries;
};

TEST(EditorScreenPicture, OpenShapesUseOnlyTheirOwnEntries) {
  const OpenArea areas[] = {
      {"title", {2, 2, 101, 9}, {55, 64, 48}},
      {"letter A icon", InteriorOf(LetterButton), {55, 35, 49}},
      {"new font icon", InteriorOf(NewFontElement), {55, 35, 33, 36, 49}},
      {"save icon", InteriorOf(SaveElement), {55, 35, 38, 43, 50}},
      {"exit icon", InteriorOf(ExitElement), {55, 38, 32, 35}},
      {"check box label", {25, 117, 100, 123}, {55, 64, 48}},
      {"tick", InteriorOf(OpenElement), {55, 64, 51, 49, 35}},
  };
  Bytes picture = ReadAsset();
  for (const OpenArea& area : areas) {
    SCOPED_TRACE(area.Name);
    std::set<int> used;
    for (int y = area.Area.Y1; y <= area.Area.Y2; ++y)
      for (int x = area.Area.X1; x <= area.Area.X2; ++x) used.insert(At(picture, x, y));
    for (int entry : used) EXPECT_TRUE(area.Entries.count(entry)) << "entry " << entry;
    EXPECT_GE(used.size(), 2u) << "nothing drawn";
  }
}

// The program erases and redraws the knobs over the picture: the picture's
// knobs, at value 0, must be the program's knob where the program puts it.
TEST(EditorScreenPicture, TheKnobsInThePictureAreTheProgramsKnob) {
  Bytes picture = ReadAsset();
  for (int channel = 0; channel < 3; ++channel)
    for (int i = 0; i < KnobSize * KnobSize; ++i)
      EXPECT_EQ(At(picture, KnobXFirst + i % KnobSize, KnobTopRow(channel) + i / KnobSize), SliderKnobImage[i])
          << "channel " << channel << ", pixel " << i;
}

// The arrows as an outside reader sees them; both buttons of a direction carry
// the same one.
TEST(EditorScreenPicture, TheArrowsAreTheTrianglesOnTheirButtons) {
  const int up[40] = {
      55, 55, 55, 60, 60, 55, 55, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 60, 16, 16,
      16, 16, 51, 55, 60, 16, 16, 16, 16, 16, 16, 51, 60, 51, 51, 51, 51, 51, 51, 51,
  };
  const int down[40] = {
      60, 60, 60, 60, 60, 60, 60, 60, 60, 16, 16, 16, 16, 16, 16, 51, 55, 60, 16, 16,
      16, 16, 51, 55, 55, 55, 60, 16, 16, 51, 55, 55, 55, 55, 55, 53, 51, 55, 55, 55,
  };
  struct Case {
    const ScreenElement& Button;
    const int* Pixels;
    int Top;  // rows below the frame's top
  };
  const Case cases[] = {
      {PreviousGlyphElement, up, 2}, {ListUpElement, up, 2}, {NextGlyphElement, down, 3}, {ListDownElement, down, 3}};
  Bytes picture = ReadAsset();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Button.Name));
    for (int i = 0; i < 40; ++i)
      EXPECT_EQ(At(picture, c.Button.Frame.X1 + 1 + i % 8, c.Button.Frame.Y1 + c.Top + i / 8), c.Pixels[i]) << i;
  }
}

bool Inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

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
  LibraryPc library;
  std::fill(library.Pc.Video.Memory.begin(), library.Pc.Video.Memory.end(), Untouched);
  DrawSmallImage(image, x, y, rows);
  return library.Screen();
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
    ExpectSamePicture(DrawnAlone(face.Image, 310, 2, 6), expected, std::string("small-image-") + face.Name, palette8);
  }
}

TEST(SmallImages, DrawsOnlyTheRowsAsked) {
  Bytes screen = DrawnAlone(FrownImage, 0, 0, 2);
  Bytes expected(ScreenPixels, Untouched);
  for (int i = 0; i < 10; ++i) expected[(i / 5) * 320 + i % 5] = FrownImage[i];
  ExpectSamePicture(screen, expected, "small-image-two-rows", PaletteOf(CommittedAsset()));
}

}  // namespace
