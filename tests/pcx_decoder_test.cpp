// ShowPcxPicture on small pictures made here, each showing one rule of the
// decoder, and on damaged ones that must neither read past their bytes nor
// write outside the screen.

#include <algorithm>
#include <cstring>

#include "pcx_test_support.h"
#include "screen/palette.h"

namespace {

constexpr uint8_t Untouched = 0xEE;   // what the screen holds before a picture
constexpr uint8_t SentinelLevel = 7;  // what every colour register holds before

struct Geometry {
  uint16_t XMin, YMin, XMax, YMax;
};

uint8_t PaletteByte(int i) { return static_cast<uint8_t>(i * 7 + 3); }

constexpr int NoPalette = -1;

// A header, the data, gap bytes of the marker 0Ch and the 768-byte palette
// (none for NoPalette).
Bytes MakePcx(uint8_t encoding, Geometry g, const Bytes& data, int gap = 1) {
  Bytes file(128 + data.size(), 0);
  std::copy(data.begin(), data.end(), file.begin() + 128);
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = encoding;
  file[3] = 8;
  const uint16_t words[4] = {g.XMin, g.YMin, g.XMax, g.YMax};
  for (int i = 0; i < 4; ++i) {
    file[4 + 2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    file[5 + 2 * i] = static_cast<uint8_t>(words[i] >> 8);
  }
  if (gap != NoPalette) {
    file.insert(file.end(), static_cast<size_t>(gap), 0x0C);
    for (int i = 0; i < 768; ++i) file.push_back(PaletteByte(i));
  }
  return file;
}

struct DecoderPc : LibraryPc {
  DecoderPc() {
    std::fill(Pc.Video.Memory.begin(), Pc.Video.Memory.end(), Untouched);
    std::memset(Pc.Colours.Levels, SentinelLevel, sizeof Pc.Colours.Levels);
    Pc.Video.Log.clear();
  }
  // The picture from its own allocation of exactly its size, so that the
  // sanitizer sees any read past it.
  void Show(const Bytes& file, uint16_t x = 0, uint16_t y = 0, uint8_t skip = 1) {
    std::vector<uint8_t> exact(file);
    exact.shrink_to_fit();
    ShowPcxPicture(exact.empty() ? nullptr : exact.data(), exact.size(), x, y, skip);
  }
  bool PaletteLoaded() const {
    for (int i = 0; i < 255; ++i)
      for (int c = 0; c < 3; ++c)
        if (Pc.Colours.Levels[i][c] != PaletteByte(i * 3 + c) / 4) return false;
    return true;
  }
  bool RegistersUntouched() const {
    for (const auto& levels : Pc.Colours.Levels)
      for (uint8_t level : levels)
        if (level != SentinelLevel) return false;
    return true;
  }
};

Bytes GreyLevels() {
  Bytes palette(768);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i / 3);
  return palette;
}

// A block of expected pixels with its top-left corner on the screen.
struct Block {
  int X, Y, Width;
  Bytes Pixels;
};

Bytes ScreenWith(const Block& block) {
  Bytes screen(ScreenPixels, Untouched);
  for (size_t i = 0; i < block.Pixels.size(); ++i)
    screen[(block.Y + i / block.Width) * 320 + block.X + i % block.Width] = block.Pixels[i];
  return screen;
}

struct DecodeCase {
  const char* Name;
  uint8_t Encoding;
  Geometry Picture;
  Bytes Data;
  int Gap;
  uint16_t X, Y;
  uint8_t Skip;
  Block Expected;
  bool PaletteExpected;
};

const DecodeCase DecodeCases[] = {
    {"single pixels and runs", 1, {0, 0, 3, 0}, {0x05, 0xC2, 0x06, 0x07}, 1, 0, 0, 1, {0, 0, 4, {5, 6, 6, 7}}, true},
    {"a run crosses into the next row",
     1,
     {0, 0, 2, 1},
     {0xC5, 0x07, 0x09},
     1,
     0,
     0,
     1,
     {0, 0, 3, {7, 7, 7, 7, 7, 9}},
     true},
    {"a run of 0 writes nothing and takes two bytes",
     1,
     {0, 0, 1, 0},
     {0xC0, 0x33, 0x01, 0x02},
     1,
     0,
     0,
     1,
     {0, 0, 2, {1, 2}},
     true},
    {"a run of 63", 1, {0, 0, 62, 0}, {0xFF, 0x04}, 1, 0, 0, 1, {0, 0, 63, Bytes(63, 4)}, true},
    // The palette is found right after the run that wrote the last pixel.
    {"a run past the last pixel stops there", 1, {0, 0, 1, 1}, {0xFF, 0x05}, 1, 0, 0, 1, {0, 0, 2, {5, 5, 5, 5}}, true},
    {"encoding 0: every byte is one pixel",
     0,
     {0, 0, 3, 0},
     {0xC3, 0xFF, 0xC0, 0x05},
     1,
     0,
     0,
     1,
     {0, 0, 4, {0xC3, 0xFF, 0xC0, 0x05}},
     true},
    {"placed at (x + Xmin, y + Ymin)", 1, {2, 1, 3, 2}, {1, 2, 3, 4}, 1, 10, 20, 1, {12, 21, 2, {1, 2, 3, 4}}, true},
    {"a skip of 0 finds the palette right after the data", 1, {0, 0, 0, 0}, {9}, 0, 0, 0, 0, {0, 0, 1, {9}}, true},
    {"a skip of 3 jumps over a gap of 3", 1, {0, 0, 0, 0}, {9}, 3, 0, 0, 3, {0, 0, 1, {9}}, true},
    // Damaged data: what was decoded stays, the registers are left alone.
    {"data ends before the last pixel", 1, {0, 0, 3, 3}, {0xC3, 0x07}, NoPalette, 0, 0, 1, {0, 0, 4, {7, 7, 7}}, false},
    {"a run without its value at the end", 1, {0, 0, 3, 0}, {0x01, 0xC5}, NoPalette, 0, 0, 1, {0, 0, 4, {1}}, false},
    {"runs of 0 to the end of the data",
     1,
     {0, 0, 319, 199},
     [] {
       Bytes data;
       for (int i = 0; i < 5000; ++i) data.insert(data.end(), {0xC0, 0x21});
       return data;
     }(),
     NoPalette,
     0,
     0,
     1,
     {0, 0, 1, {}},
     false},
    {"a picture going off the right edge is cut there",
     0,
     {0, 0, 9, 1},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     1,
     315,
     0,
     1,
     {315, 0, 5, {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}},
     true},
};

TEST(PcxDecoder, DecodesEachCaseToItsPixels) {
  for (const DecodeCase& c : DecodeCases) {
    SCOPED_TRACE(c.Name);
    DecoderPc pc;
    pc.Show(MakePcx(c.Encoding, c.Picture, c.Data, c.Gap), c.X, c.Y, c.Skip);
    ExpectSamePicture(pc.Screen(), ScreenWith(c.Expected), std::string("decode-") + c.Name, GreyLevels());
    if (c.PaletteExpected) {
      EXPECT_TRUE(pc.PaletteLoaded());
    } else {
      EXPECT_TRUE(pc.RegistersUntouched());
    }
  }
}

TEST(PcxDecoder, LoadsThePaletteDividedBy4AndKeepsRegister255) {
  DecoderPc pc;
  pc.Show(MakePcx(1, {0, 0, 0, 0}, {3}));
  EXPECT_TRUE(pc.PaletteLoaded());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(pc.Pc.Colours.Levels[255][c], SentinelLevel);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(PcxPaletteBuffer[i], PaletteByte(i) >> 2) << i;
}

TEST(PcxDecoder, SwitchesRefreshOffAroundOneBlockLoadOf255Registers) {
  DecoderPc pc;
  pc.Show(MakePcx(1, {0, 0, 0, 0}, {3}));
  const std::vector<host::BiosCall>& log = pc.Pc.Video.Log;
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].AX, 0x1201);
  EXPECT_EQ(log[0].BX, RefreshSubfunction);
  EXPECT_EQ(log[1].AX, FunctionNumber(VideoFunction::SetDacBlock));
  EXPECT_EQ(log[1].BX, 0);
  EXPECT_EQ(log[1].CX, 255);
  EXPECT_EQ(log[2].AX, 0x1200);
  EXPECT_EQ(log[2].BX, RefreshSubfunction);
  EXPECT_TRUE(pc.Pc.Video.RefreshOn);
}

TEST(PcxDecoder, AHeaderCutShortShowsNothing) {
  for (size_t size : {0u, 1u, 11u, 12u, 127u}) {
    SCOPED_TRACE(size);
    DecoderPc pc;
    Bytes file = MakePcx(1, {0, 0, 0, 0}, {3});
    file.resize(size);
    pc.Show(file);
    EXPECT_EQ(pc.Screen(), Bytes(ScreenPixels, Untouched));
    EXPECT_TRUE(pc.RegistersUntouched());
    EXPECT_TRUE(pc.Pc.Video.Log.empty());
  }
}

TEST(PcxDecoder, APaletteCutShortLeavesTheRegistersAlone) {
  DecoderPc pc;
  Bytes file = MakePcx(1, {0, 0, 1, 0}, {1, 2});
  file.pop_back();
  pc.Show(file);
  EXPECT_EQ(pc.Pc.Video.Memory[0], 1);
  EXPECT_EQ(pc.Pc.Video.Memory[1], 2);
  EXPECT_TRUE(pc.RegistersUntouched());
  EXPECT_TRUE(pc.Pc.Video.RefreshOn);
}

// A skip that reaches past the end of the data must not wrap the position round.
TEST(PcxDecoder, ASkipPastTheEndLeavesTheRegistersAlone) {
  DecoderPc pc;
  Bytes file = MakePcx(1, {0, 0, 0, 0}, {3});
  pc.Show(file, 0, 0, 255);
  EXPECT_EQ(pc.Pc.Video.Memory[0], 3);
  EXPECT_TRUE(pc.RegistersUntouched());
}

// Nothing lands outside the 64,000 bytes of the screen, nor wraps onto
// another row, however large the picture claims to be.
TEST(PcxDecoder, APictureLargerThanTheScreenIsCutAtItsEdges) {
  DecoderPc pc;
  Bytes data;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 400; ++x) data.push_back(static_cast<uint8_t>((x + 3 * y) % 192));
  pc.Show(MakePcx(0, {0, 0, 399, 249}, data), 0, 0, 1);
  Bytes expected(ScreenPixels);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) expected[y * 320 + x] = static_cast<uint8_t>((x + 3 * y) % 192);
  ExpectSamePicture(pc.Screen(), expected, "decode-larger-than-screen", GreyLevels());
  EXPECT_TRUE(std::all_of(pc.Pc.Video.Memory.begin() + ScreenPixels, pc.Pc.Video.Memory.end(),
                          [](uint8_t b) { return b == Untouched; }));
  EXPECT_TRUE(pc.PaletteLoaded());
}

// Xmin above Xmax makes every row run round the 16-bit columns; still safe.
TEST(PcxDecoder, RowsWrappingRoundTheColumnsStaySafe) {
  DecoderPc pc;
  Bytes data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 100);
  pc.Show(MakePcx(0, {5, 0, 2, 0}, data, NoPalette));
  Bytes expected(ScreenPixels, Untouched);
  for (int x = 5; x < 320; ++x) expected[x] = static_cast<uint8_t>((x - 5) % 100);
  ExpectSamePicture(pc.Screen(), expected, "decode-wrapping-columns", GreyLevels());
  EXPECT_TRUE(pc.RegistersUntouched());
}

}  // namespace
