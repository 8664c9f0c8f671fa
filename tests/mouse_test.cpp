// The mouse driver, PollMouse and the timer-tick hook.
#include <gtest/gtest.h>

#include <vector>

#include "editor/startup.h"
#include "input/mouse.h"
#include "machine/machine.h"
#include "platform/vectors.h"
#include "screen/video_modes.h"

namespace {

// Each test gets a fresh simulated machine, attached as the one the program's calls act on, with
// the program and the mouse driver brought to their starting state. A test moves the pointer or
// presses buttons through the host functions, lets PollMouse run directly or from a host tick, and
// reads MouseState. The positions expected follow x = column / 2 - 1 in whole numbers and y = row
// - 1, neither going below 0. The later tests follow the timer vector as the hook is put in, run
// and taken out.
class MouseTest : public testing::Test {
 protected:
  MouseTest() {
    host::AttachMachine(&pc);
    ResetProgramVariables();
    SetVideoMode(VideoModeTable[EditorModeIndex]);
    MouseReset();
  }
  // pc is destroyed only after this body has run, so the program is never left attached to a dead
  // machine.
  ~MouseTest() override { host::AttachMachine(nullptr); }

  host::Machine pc;
};

TEST_F(MouseTest, PollTurnsDriverUnitsIntoScreenPixels) {
  struct Case {
    int column, row;
    int16_t x, y;
  };
  const Case cases[] = {
      {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 5, 0, 4}, {4, 1, 1, 0}, {639, 199, 318, 198}, {320, 100, 159, 99},
  };
  for (const Case& c : cases) {
    host::MoveMouseTo(pc.Mouse, c.column, c.row);
    PollMouse();
    EXPECT_EQ(MouseState.X.load(), c.x) << "column " << c.column;
    EXPECT_EQ(MouseState.Y.load(), c.y) << "row " << c.row;
  }
}

TEST_F(MouseTest, RangesClampThePointer) {
  SetMouseRows(0, 197);
  // Column 639 is held to 636, giving 636 / 2 - 1 = 317, and row 199 to 197, giving 196.
  SetMouseColumns(2, 636);
  host::MoveMouseTo(pc.Mouse, 639, 199);
  PollMouse();
  EXPECT_EQ(MouseState.X.load(), 317);  // columns 318 and 319 are out of reach
  EXPECT_EQ(MouseState.Y.load(), 196);
  host::MoveMouseTo(pc.Mouse, 0, 0);
  PollMouse();
  EXPECT_EQ(MouseState.X.load(), 0);
  // The pointer is at column 2 and is not moved again, so the new range 32 to 192 must itself pull
  // it in: 32 / 2 - 1 = 15.
  SetMouseColumns(192, 32);  // bounds in either order
  PollMouse();
  EXPECT_EQ(MouseState.X.load(), 15);
}

TEST_F(MouseTest, HidesAndShowsNest) {
  EXPECT_FALSE(host::MousePointerShown(pc.Mouse)) << "hidden after a reset";
  MouseShow();
  EXPECT_TRUE(host::MousePointerShown(pc.Mouse));
  MouseShow();  // extra shows do not bank up
  MouseHide();
  EXPECT_FALSE(host::MousePointerShown(pc.Mouse));
  // Counting shown as 0, this second hide goes from -1 to -2, so it takes two shows to get back.
  MouseHide();
  MouseShow();
  EXPECT_FALSE(host::MousePointerShown(pc.Mouse)) << "a show after two hides leaves it hidden";
  MouseShow();
  EXPECT_TRUE(host::MousePointerShown(pc.Mouse));
}

TEST_F(MouseTest, APressShorterThanATickIsStillSeenOnce) {
  host::PressMouseButtons(pc.Mouse, 1);
  // The button is already up when PollMouse first runs, so the driver has to remember the press
  // until then.
  host::ReleaseMouseButtons(pc.Mouse, 1);
  PollMouse();
  EXPECT_EQ(MouseState.Buttons.load(), 1);
  PollMouse();
  EXPECT_EQ(MouseState.Buttons.load(), 0);
  host::PressMouseButtons(pc.Mouse, 1 | 2);
  PollMouse();
  PollMouse();
  EXPECT_EQ(MouseState.Buttons.load(), 3) << "a held press stays reported";
}

TEST_F(MouseTest, UnknownDriverFunctionsChangeNothing) {
  host::MoveMouseTo(pc.Mouse, 100, 50);
  host::MouseDriver before = pc.Mouse;
  for (int function : {4, 5, 9, 0x21, 0xFFFF}) {
    Registers regs;
    regs.AX = static_cast<uint16_t>(function);
    regs.CX = 7;
    regs.DX = 9;
    Int33h(regs);
  }
  EXPECT_EQ(pc.Mouse.X, before.X);
  EXPECT_EQ(pc.Mouse.Y, before.Y);
  EXPECT_EQ(pc.Mouse.MinX, before.MinX);
  EXPECT_EQ(pc.Mouse.MaxY, before.MaxY);
  EXPECT_EQ(pc.Mouse.ShowCount, before.ShowCount);
}

// What the old handler saw of MouseState each time it ran.
std::vector<int> SeenByOldHandler;
void RecordingTickHandler() { SeenByOldHandler.push_back(MouseState.X.load()); }

TEST_F(MouseTest, TickHookRunsTheOldHandlerBeforeItPolls) {
  SeenByOldHandler.clear();
  // The recorder goes in before InstallTickHook, which saves the handler it finds in the vector.
  SetInterruptVector(TimerTickVector, &RecordingTickHandler);
  InstallTickHook();
  EXPECT_EQ(SavedTickVector.load(), &RecordingTickHandler);
  EXPECT_EQ(MouseState.Buttons.load(), 0) << "nothing before the first tick";
  host::MoveMouseTo(pc.Mouse, 200, 80);
  host::PressMouseButtons(pc.Mouse, 1);
  host::Tick(pc);
  EXPECT_EQ(MouseState.X.load(), 99);
  EXPECT_EQ(MouseState.Y.load(), 79);
  EXPECT_EQ(MouseState.Buttons.load(), 1);
  host::MoveMouseTo(pc.Mouse, 100, 80);
  host::Tick(pc);
  EXPECT_EQ(MouseState.X.load(), 49);
  // Each time, the old handler saw the position of the poll before: it ran first.
  EXPECT_EQ(SeenByOldHandler, (std::vector<int>{0, 99}));
  RemoveTickHook();
  EXPECT_EQ(GetInterruptVector(TimerTickVector), &RecordingTickHandler);
  host::MoveMouseTo(pc.Mouse, 0, 0);
  // With the pointer now at 0, a poll here would turn X from 49 to 0.
  host::Tick(pc);
  EXPECT_EQ(SeenByOldHandler, (std::vector<int>{0, 99, 49})) << "the old handler alone runs";
  EXPECT_EQ(MouseState.X.load(), 49) << "no polling once the hook is out";
}

TEST_F(MouseTest, TheBiosTickHandlerIsInPlaceAtPowerOn) {
  host::Tick(pc);
  host::Tick(pc);
  EXPECT_EQ(pc.Vectors.BiosTicks.load(), 2u);
}

TEST_F(MouseTest, RemovingAHookThatIsNotInLeavesTheVectorAlone) {
  RemoveTickHook();  // before any InstallTickHook: the saved vector is still empty
  EXPECT_EQ(GetInterruptVector(TimerTickVector), &host::BiosTickHandler);
  InstallTickHook();
  RemoveTickHook();
  // A repeated removal must leave the restored handler in place.
  RemoveTickHook();
  EXPECT_EQ(GetInterruptVector(TimerTickVector), &host::BiosTickHandler);
  host::Tick(pc);
  EXPECT_EQ(pc.Vectors.BiosTicks.load(), 1u);
}

TEST_F(MouseTest, AnEmptyTickVectorIsSkippedNotCalled) {
  SetInterruptVector(TimerTickVector, nullptr);
  host::Tick(pc);  // would call address 0 on the host's thread
  EXPECT_EQ(pc.Ticks, 1u);
  EXPECT_EQ(pc.Vectors.BiosTicks.load(), 0u);
}

}  // namespace
