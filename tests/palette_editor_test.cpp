// The palette editor driven as a person would: the sliders dragged and the
// swatches pressed, the colour registers and the screen read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "input/mouse.h"

namespace {

// The mappings as defined, in floating point: value = d * 63 / 80 and
// offset = v * 80 / 63, halves rounded away from zero.
int ValueAt(int d) { return static_cast<int>(std::lround(63.0 * d / 80.0)); }
int OffsetOf(int v) { return static_cast<int>(std::lround(80.0 * v / 63.0)); }

std::string ValueText(int v) { return v < 10 ? std::to_string(v) + " " : std::to_string(v); }

void SetRegister(host::HeadlessPc& pc, int index, host::DacLevels levels) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  uint8_t* reg = pc.Pc().Colours.Levels[index];
  reg[0] = static_cast<uint8_t>(levels.red);
  reg[1] = static_cast<uint8_t>(levels.green);
  reg[2] = static_cast<uint8_t>(levels.blue);
}

// Presses the slider at MouseState x and lets go there.
void DragTo(host::HeadlessPc& pc, int channel, int x) {
  PressAt(pc, SliderPoint(channel, x));
  pc.Release();
  pc.Tick();
}

uint8_t& WriteIndex(host::HeadlessPc& pc) { return pc.Pc().Colours.WriteIndex; }

TEST(Slider, EveryKnobPositionGivesItsValue) {
  host::HeadlessPc pc;
  pc.Start();
  for (int d = 80; d >= 0; --d) {  // downwards: the knob starts at 15
    DragTo(pc, RedChannel, 15 + d);
    ASSERT_EQ(EditorState.KnobX[RedChannel], 15 + d);
    EXPECT_EQ(EditorState.ChannelValue[RedChannel], ValueAt(d)) << "d " << d;
    EXPECT_EQ(pc.Dac(0).red, ValueAt(d)) << "d " << d;
  }
  // The same mapping by hand at a few positions, so that the loop above does
  // not rest on ValueAt alone.
  const int listed[][2] = {{1, 1}, {2, 2}, {3, 2}, {40, 32}, {41, 32}, {80, 63}};
  for (const auto& [d, value] : listed) {
    DragTo(pc, RedChannel, 15 + d);
    EXPECT_EQ(EditorState.ChannelValue[RedChannel], value) << "d " << d;
    EXPECT_EQ(pc.Dac(0).red, value) << "d " << d;
  }
}

TEST(Slider, EveryValueGetsItsKnobAndItsText) {
  host::HeadlessPc pc;
  pc.Start();
  for (int v = 0; v < 64; ++v) {
    SetRegister(pc, 0, {v, 63 - v, v / 2});
    ClickAt(pc, SwatchPoint(0));
    const int components[3] = {v, 63 - v, v / 2};
    for (int channel = 0; channel < 3; ++channel) {
      ASSERT_EQ(EditorState.KnobX[channel], 15 + OffsetOf(components[channel])) << "value " << components[channel];
      EXPECT_EQ(EditorState.ChannelValue[channel], components[channel]);
    }
    Picture expected = pc.Screen();
    for (int channel = 0; channel < 3; ++channel)
      PaintText(expected, ValueText(components[channel]), 115, SliderValueRow[channel], 64, 55);
    ExpectSamePicture(pc.Screen(), expected, "values-" + std::to_string(v));
    // The round trip: the knob where the program put it gives the value back.
    for (int channel = 0; channel < 3; ++channel) {
      DragTo(pc, channel, EditorState.KnobX[channel]);
      EXPECT_EQ(EditorState.ChannelValue[channel], components[channel]) << "value " << components[channel];
    }
  }
}

// 81 positions map onto 64 values; a refresh puts the knob at offset(value).
TEST(Slider, ARefreshMovesAKnobByOnePixelFromTheSeventeenSharedPositions) {
  const int moves[][2] = {{2, 3},   {7, 8},   {12, 11}, {16, 17}, {21, 22}, {26, 25}, {31, 30}, {35, 36}, {40, 41},
                          {45, 44}, {49, 50}, {54, 55}, {59, 58}, {64, 63}, {68, 69}, {73, 72}, {78, 77}};
  host::HeadlessPc pc;
  pc.Start();
  int moved = 0;
  for (int d = 0; d <= 80; ++d) {
    DragTo(pc, GreenChannel, 15 + d);
    int value = EditorState.ChannelValue[GreenChannel];
    ClickAt(pc, SwatchPoint(0));
    int after = EditorState.KnobX[GreenChannel] - 15;
    EXPECT_EQ(EditorState.ChannelValue[GreenChannel], value) << "d " << d;
    if (after == d) continue;
    ASSERT_LT(moved, 17) << "d " << d << " moved to " << after;
    EXPECT_EQ(d, moves[moved][0]);
    EXPECT_EQ(after, moves[moved][1]);
    ++moved;
  }
  EXPECT_EQ(moved, 17);
}

TEST(Slider, APressAtTheKnobsOwnXWritesAndDrawsNothing) {
  host::HeadlessPc pc;
  pc.Start();
  DragTo(pc, BlueChannel, 40);
  Picture before = pc.Screen();
  {
    std::lock_guard<std::mutex> hold(pc.Pc().Lock);
    WriteIndex(pc) = 77;  // any register write moves it
  }
  DragTo(pc, BlueChannel, 40);
  {
    std::lock_guard<std::mutex> hold(pc.Pc().Lock);
    EXPECT_EQ(WriteIndex(pc), 77) << "a register was written";
  }
  ExpectSamePicture(pc.Screen(), before, "knob-own-x");
}

TEST(Slider, DraggingRedOfColourThreeKeepsGreenAndBlue) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(3));
  host::DacLevels before = pc.Dac(3);
  ASSERT_NE(before.green, 0);
  DragTo(pc, RedChannel, 60);
  EXPECT_EQ(pc.Dac(3), (host::DacLevels{ValueAt(45), before.green, before.blue}));
  EXPECT_EQ(pc.Dac(0), (host::DacLevels{0, 0, 0})) << "colour 0 is not the one selected";
}

TEST(Slider, APressAtX96IsTakenAs95) {
  host::HeadlessPc pc;
  pc.Start();
  PressAt(pc, SliderPoint(RedChannel, 96));  // the first step runs before the confinement reaches MouseState
  EXPECT_EQ(EditorState.KnobX[RedChannel], 95);
  EXPECT_EQ(pc.Dac(0).red, 63);
  for (int y = KnobTop[RedChannel]; y < KnobTop[RedChannel] + 6; ++y)
    EXPECT_EQ(pc.Pixel(101, y), 16) << "knob past the trough";
  pc.Release();
  pc.Tick();
}

TEST(Slider, TheKnobFollowsWhileAnyButtonIsHeldWithThePointerConfinedAndHidden) {
  host::HeadlessPc pc;
  pc.Start();
  PressAt(pc, SliderPoint(GreenChannel, 30));
  EXPECT_FALSE(PointerShown(pc));
  pc.Press(host::Button::Right);
  pc.Tick();
  host::ReleaseMouse(pc.Pc(), static_cast<uint16_t>(host::Button::Left));  // the right button alone keeps it going
  PointAt(pc, 70, 20);                                                     // far above: the rows are held to the slider
  pc.Tick();
  EXPECT_EQ(EditorState.KnobX[GreenChannel], 70);
  EXPECT_EQ(MouseState.Y.load(), 172) << "confined to the green knob's rows";
  PointAt(pc, 300, 174);
  pc.Tick();
  EXPECT_EQ(EditorState.KnobX[GreenChannel], 95) << "confined to columns 32..192";
  EXPECT_EQ(pc.Dac(0).green, 63);
  pc.Release();
  pc.Tick();
  EXPECT_TRUE(PointerShown(pc));
  PointAt(pc, 40, 20);
  pc.Tick();
  EXPECT_EQ(EditorState.KnobX[GreenChannel], 95) << "the drag ended with the release";
  EXPECT_EQ(MouseState.Y.load(), 20) << "the normal limits are back";
  ExpectNormalMouseLimits(pc);
}

TEST(Slider, DraggingShowsTheNewColourEverywhereItIsOnTheScreen) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(4));
  ClickAt(pc, CellPoint(0, 0));
  Picture before = pc.Screen();
  DragTo(pc, BlueChannel, 95);
  EXPECT_EQ(pc.Dac(4).blue, 63);
  // Indices stay; the register under them changed. Knob and value text aside,
  // the screen is as it was.
  Bytes mask(ScreenPixels, 1);
  FillPicture(mask, 15, KnobTop[BlueChannel], 100, KnobTop[BlueChannel] + 5, 0);
  FillPicture(mask, 115, SliderValueRow[BlueChannel], 130, SliderValueRow[BlueChannel] + 7, 0);
  ExpectSamePicture(pc.Screen(), before, "drag-keeps-indices", {}, mask);
  EXPECT_EQ(pc.Pixel(GridCellX(0), GridCellY(0)), 4);
  EXPECT_EQ(pc.Pixel(110, 135), 4) << "the selected-colour box";
}

TEST(Swatch, SeparatorsTheFrameAndThePanelSelectNothing) {
  const Point misses[] = {{24, 134}, {57, 134}, {50, 140}, {13, 134}, {50, 128},
                          {50, 129}, {35, 145}, {46, 148}, {90, 145}, {13, 145}};
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(5));
  Picture before = pc.Screen();
  for (const Point& miss : misses) {
    ASSERT_GT(pc.Pixel(miss.X, miss.Y), 15) << miss.X << ", " << miss.Y << " is a swatch";
    ClickAt(pc, miss);
    EXPECT_EQ(EditorState.SelectedColour, 5) << miss.X << ", " << miss.Y;
    ExpectSamePicture(pc.Screen(), before, "swatch-miss-" + std::to_string(miss.X) + "-" + std::to_string(miss.Y));
    EXPECT_TRUE(PointerShown(pc));
  }
}

TEST(Swatch, EverySwatchSelectsItsColour) {
  host::HeadlessPc pc;
  pc.Start();
  for (int colour = 15; colour >= 0; --colour) {
    ClickAt(pc, SwatchPoint(colour));
    EXPECT_EQ(EditorState.SelectedColour, colour);
    EXPECT_EQ(pc.Pixel(107, 130), colour);
    EXPECT_EQ(pc.Pixel(116, 139), colour);
    host::DacLevels levels = pc.Dac(colour);
    EXPECT_EQ(EditorState.ChannelValue[RedChannel], levels.red);
    EXPECT_EQ(EditorState.KnobX[BlueChannel], 15 + OffsetOf(levels.blue));
  }
}

TEST(Swatch, DraggingAcrossSelectsEachInTurnAndASeparatorKeepsTheLast) {
  host::HeadlessPc pc;
  pc.Start();
  PressAt(pc, SwatchPoint(0));
  for (int colour = 1; colour < 8; ++colour) {
    Point at = SwatchPoint(colour);
    PointAt(pc, at.X, at.Y);
    pc.Tick();
    EXPECT_EQ(EditorState.SelectedColour, colour);
    EXPECT_EQ(pc.Pixel(110, 135), colour);
  }
  PointAt(pc, 90, 140);  // the line under swatch 7
  pc.Tick();
  pc.Release();
  pc.Tick();
  EXPECT_EQ(EditorState.SelectedColour, 7);
  EXPECT_TRUE(PointerShown(pc));
}

}  // namespace
