// Video modes, pixel plotting and the colour registers, on a bare machine.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "test_support.h"
#include "editor/startup.h"
#include "machine/machine.h"
#include "screen/palette.h"
#include "screen/video_modes.h"

namespace {

// Each test gets its own machine: gtest builds a new fixture per test, so video memory, the BIOS
// log and the colour registers do not carry over. The destructor body runs before pc is destroyed,
// so the code under test is detached while the machine still exists.
class ScreenTest : public testing::Test {
 protected:
  ScreenTest() {
    host::AttachMachine(&pc);
    ResetProgramVariables();
  }
  ~ScreenTest() override { host::AttachMachine(nullptr); }

  // Copies from the start of video memory itself, not through the bank window, so the selected
  // bank does not matter. The default 64000 is one 320 x 200 picture; count must not exceed the
  // memory's size.
  std::vector<uint8_t> Memory(size_t count = 64000) {
    return {pc.Video.Memory.begin(), pc.Video.Memory.begin() + static_cast<long>(count)};
  }
  // Counts over the whole log, so a test that wants only its own bank switches clears the log
  // after setting the mode.
  int WindowCalls() {
    int calls = 0;
    for (const host::BiosCall& call : pc.Video.Log) calls += call.AX == FunctionNumber(VideoFunction::VesaWindow);
    return calls;
  }

  host::Machine pc;
};

// Colour 7 goes only into the reversed rectangles, one in x and one in y, and is absent from the
// expected picture, so a single stray pixel fails the comparison. The equal corners must still
// give one pixel.
TEST_F(ScreenTest, FillRectIncludesBothCornersAndDrawsNothingWhenReversed) {
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  Bytes expected(ScreenPixels);
  FillRect(5, 5, 5, 5, 9);
  expected[5 * 320 + 5] = 9;
  FillRect(6, 5, 5, 5, 7);
  FillRect(5, 9, 5, 8, 7);
  FillRect(300, 190, 302, 191, 4);
  FillPicture(expected, 300, 190, 302, 191, 4);
  ExpectSamePicture(Memory(), expected, "fill-rect");
}

// The farthest pixel is at 199 * 320 + 319 = 63999, below 65536, so no pixel of this mode needs
// another bank.
TEST_F(ScreenTest, PutPixelInMode13hStaysInBankZero) {
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  pc.Video.Log.clear();
  PutPixel(319, 199, 42);
  PutPixel(0, 0, 17);
  EXPECT_EQ(pc.Video.Memory[63999], 42);
  EXPECT_EQ(pc.Video.Memory[0], 17);
  EXPECT_EQ(WindowCalls(), 0);
}

// At 640 bytes a row, (0, 103) is 65920 = 65536 + 384: bank 1, byte 384. Its neighbour shares the
// bank and must add no call; the counts are running totals, so the return to bank 0 makes two.
TEST_F(ScreenTest, PutPixelSwitchesBanksOnlyWhenTheBankChanges) {
  VideoModeRecord wide = VideoModeTable[2];  // 640 x 400
  ASSERT_TRUE(SetVideoMode(wide));
  pc.Video.Log.clear();
  PutPixel(0, 103, 5);  // offset 65,920
  // Fatal on failure, because the next line reads the log's first entry.
  ASSERT_EQ(WindowCalls(), 1);
  EXPECT_EQ(pc.Video.Log[0].DX, 1);
  EXPECT_EQ(VideoState.CurrentBank, 1);
  EXPECT_EQ(pc.Video.Memory[65536 + 384], 5);
  PutPixel(1, 103, 6);
  EXPECT_EQ(WindowCalls(), 1);
  EXPECT_EQ(pc.Video.Memory[65536 + 385], 6);
  PutPixel(0, 0, 7);  // back to bank 0
  EXPECT_EQ(WindowCalls(), 2);
  EXPECT_EQ(pc.Video.Memory[0], 7);
}

TEST_F(ScreenTest, EveryModeOfTheTableIsSetAndClearsTheScreen) {
  for (const VideoModeRecord& mode : VideoModeTable) {
    // The fill and the bank of 3 are set afresh for each mode, so a zero byte and bank 0
    // afterwards can only come from the mode set.
    std::memset(pc.Video.Memory.data(), 0xAA, pc.Video.Memory.size());
    SetBank(3);
    EXPECT_TRUE(SetVideoMode(mode)) << mode.ModeNumber;
    EXPECT_EQ(pc.Video.Mode.ModeNumber, mode.ModeNumber);
    EXPECT_EQ(pc.Video.Memory[12345], 0) << "mode " << mode.ModeNumber << " left the screen";
    EXPECT_EQ(VideoState.CurrentBank, 0);
    EXPECT_EQ(VideoState.ScreenWidth, mode.Width);
    EXPECT_EQ(VideoState.ScreenHeight, mode.Height);
  }
}

TEST_F(ScreenTest, RefusedModeStillUpdatesTheLibraryState) {
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  PutPixel(10, 10, 3);
  // Moves off bank 0, so that finding 0 below shows the refused call reset it.
  SetBank(2);
  EXPECT_FALSE(SetVideoMode({0x12F, 333, 111}));
  EXPECT_NE(pc.Video.Log.back().ResultAX, VesaSucceeded);
  EXPECT_EQ(VideoState.CurrentBank, 0);
  EXPECT_EQ(VideoState.ScreenWidth, 333);
  EXPECT_EQ(VideoState.ScreenHeight, 111);
  EXPECT_EQ(pc.Video.Mode.ModeNumber, 0x13);  // the display did not switch
  EXPECT_EQ(pc.Video.Memory[10 * 320 + 10], 3);
}

TEST_F(ScreenTest, PixelsOutsideTheModeNeverLeaveVideoMemory) {
  // Offsets far below or above the window: the BIOS refuses banks past the
  // end of video memory, so the write lands inside the window it had.
  SetVideoMode(VideoModeTable[6]);  // 1280 x 1024, the largest
  // The order matters: (1279, 1023) comes last, so its write to the last byte is not followed by
  // one from a stray corner.
  const int16_t corners[][2] = {{-1, -1}, {32767, 32767}, {-32768, 0}, {0, -32768}, {1279, 1023}};
  for (const auto& corner : corners) PutPixel(corner[0], corner[1], 9);
  EXPECT_EQ(pc.Video.Memory[host::VideoMemorySize - 1], 9);  // (1279, 1023) is the last byte
  SetVideoMode(VideoModeTable[EditorModeIndex]);
  PutPixel(320, 199, 1);
  PutPixel(-5, -5, 1);
  FillRect(65530, 0, 65535, 0, 1);  // no wrap-round, no endless loop
  // Each lands in the window the display has, at its offset's low 16 bits
  // (and the sanitizers watch every write).
  const size_t window = static_cast<size_t>(pc.Video.WindowBank) * 0x10000;
  // Masking the offset gives the place in the window: (320, 199) is 64000, (-5, -5) is -1605 and
  // lands at 63931, and -6 and -1, the two ends of the filled run, land at 65530 and 65535. The
  // bank is taken from the display, not from VideoState, since a refused switch leaves the
  // display's window where it was.
  for (int32_t offset : {199 * 320 + 320, -5 * 320 - 5, -6, -1})
    EXPECT_EQ(pc.Video.Memory[window + (static_cast<uint32_t>(offset) & 0xFFFF)], 1) << "offset " << offset;
}

TEST_F(ScreenTest, DacColourWritesAndReadsOneRegister) {
  SetDacColour(5, 63, 0, 0);
  ReadDacColour(5);
  EXPECT_EQ(DacReadBack.Red, 63);
  EXPECT_EQ(DacReadBack.Green, 0);
  EXPECT_EQ(DacReadBack.Blue, 0);
  SetDacColour(6, 1, 2, 3);
  ReadDacColour(6);
  EXPECT_EQ(DacReadBack.Blue, 3);
  ReadDacColour(5);  // the read-back keeps only the last register read
  EXPECT_EQ(DacReadBack.Red, 63);
}

TEST_F(ScreenTest, FontPaletteWritesSixteenRegistersUnlessItWouldWrap) {
  std::array<uint8_t, 48> table;
  // No entry is zero, so any register written from this table shows up against cleared ones.
  // Register 240 receives 1, 2, 3 and register 255 receives 46, 47, 48.
  for (int i = 0; i < 48; ++i) table[i] = static_cast<uint8_t>(i + 1);
  SetFontPalette(240, table);
  for (int i = 240; i <= 255; ++i)
    for (int level = 0; level < 3; ++level) EXPECT_EQ(pc.Colours.Levels[i][level], 3 * (i - 240) + level + 1) << i;
  EXPECT_EQ(pc.Colours.Levels[239][0], 0);
  std::memset(pc.Colours.Levels, 0, sizeof pc.Colours.Levels);
  // First register 240 just fits, as 240 + 16 = 256. From 241 on the block would run past 255, and
  // the whole call must be dropped rather than cut short.
  for (int first : {241, 250, 255}) {
    SetFontPalette(static_cast<uint8_t>(first), table);
    for (auto& reg : pc.Colours.Levels)
      ASSERT_EQ(reg[0] | reg[1] | reg[2], 0) << "first " << first << " wrote a register";
  }
}

// A count of 255 from register 0 ends at register 254, so 255 must keep the levels set beforehand.
TEST_F(ScreenTest, DacBlockOf255LeavesTheLastRegister) {
  SetDacColour(255, 10, 20, 30);
  std::vector<uint8_t> table(768, 63);
  SetDacBlock(0, table.data(), 255);
  EXPECT_EQ(pc.Colours.Levels[254][2], 63);
  EXPECT_EQ(pc.Colours.Levels[255][0], 10);
  EXPECT_EQ(pc.Colours.Levels[255][2], 30);
  // A count of 0 writes no register, not 256 of them.
  uint8_t before[256][3];
  std::memcpy(before, pc.Colours.Levels, sizeof before);
  // Level 1 differs from everything the registers hold by now, so even one written register
  // changes the comparison.
  std::vector<uint8_t> ones(768, 1);
  SetDacBlock(0, ones.data(), 0);
  EXPECT_EQ(std::memcmp(before, pc.Colours.Levels, sizeof before), 0);
}

TEST_F(ScreenTest, RefreshSwitchGoesOffAndOn) {
  // Switching off first means the second check cannot pass on the machine's initial state.
  ScreenRefreshOff();
  EXPECT_FALSE(pc.Video.RefreshOn);
  ScreenRefreshOn();
  EXPECT_TRUE(pc.Video.RefreshOn);
}

}  // namespace
