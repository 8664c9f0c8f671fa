// The editor's start-up, its main loop's first steps and its ways out,
// driven through the headless bench.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "editor/main_loop.h"
#include "editor/startup.h"
#include "editor_bench.h"
#include "input/mouse.h"
#include "platform/runtime.h"
#include "screen/video_modes.h"

namespace {

namespace fs = std::filesystem;

bool ModeSwitched(host::HeadlessPc& pc) {
  for (const host::BiosCall& call : pc.BiosLog())
    if (call.AX == FunctionNumber(VideoFunction::SetVesaMode)) return true;
  return false;
}

TEST(StartUp, CreatesAnEmptyTemporaryFileEveryTime) {
  host::HeadlessPc pc;
  { std::ofstream(pc.PathOf("GLYFO.TMP")) << "left over from an earlier run"; }
  pc.Start();
  ASSERT_TRUE(fs::exists(pc.PathOf("GLYFO.TMP")));
  EXPECT_EQ(fs::file_size(pc.PathOf("GLYFO.TMP")), 0u);
  EXPECT_FALSE(pc.Ended());
  EXPECT_EQ(pc.VideoMode(), 0x13);
}

TEST(StartUp, StopsInTextModeWhereNoFileCanBeCreated) {
  // A directory in the way of the file, and a current directory that is gone.
  for (bool removeDirectory : {false, true}) {
    host::HeadlessPc pc([removeDirectory] {
      if (removeDirectory) {
        fs::create_directory("gone");
        if (chdir("gone") != 0) return -1;
        fs::remove("../gone");
      } else {
        fs::create_directory("GLYFO.TMP");
      }
      return RunGlyfo();
    });
    pc.Start();
    ASSERT_TRUE(pc.Ended());
    EXPECT_EQ(pc.ExitCode(), FileNotOpen);
    EXPECT_TRUE(pc.Console().starts_with("Runtime error 103 at ")) << pc.Console();
    EXPECT_TRUE(pc.Console().ends_with(".\n")) << pc.Console();
    EXPECT_FALSE(ModeSwitched(pc)) << "the screen changed before the stop";
  }
}

TEST(StartUp, HandsOverToTheLoopWithTheHookInAndThePointerShown) {
  host::HeadlessPc pc;
  pc.Start();
  EXPECT_TRUE(TickHookInstalled());
  EXPECT_TRUE(PointerShown(pc));
  PointAt(pc, 400, 400);  // confined to columns 2..636 and rows 0..197 of the driver
  pc.Tick();
  EXPECT_EQ(MouseState.X.load(), 317);
  EXPECT_EQ(MouseState.Y.load(), 196);
}

TEST(ExitButton, EndsWithCodeZeroInTextModeWithTheHookRemoved) {
  host::HeadlessPc pc;
  pc.Start();
  pc.Click(294, 5);
  ExpectEndedCleanly(pc, 0);
  EXPECT_TRUE(fs::exists(pc.PathOf("GLYFO.TMP"))) << "the start-up file stays";
}

TEST(ExitButton, ReleasedOutsideItDoesNotEnd) {
  host::HeadlessPc pc;
  pc.Start();
  PointAt(pc, 293, 3);
  pc.Press(host::Button::Left);
  pc.Tick(3);
  EXPECT_TRUE(PointerShown(pc)) << "the exit button waits with the pointer shown";
  PointAt(pc, 250, 3);
  pc.Release();
  pc.Tick(3);
  EXPECT_FALSE(pc.Ended());
  pc.Click(294, 5);  // and it still works afterwards
  EXPECT_TRUE(pc.Ended());
}

TEST(MainLoop, OnlyTheLeftButtonAloneActs) {
  for (int buttons : {2, 3, 4, 5}) {
    host::HeadlessPc pc;
    pc.Start();
    pc.MoveTo(294, 5);
    pc.Press(static_cast<uint16_t>(buttons));
    pc.Tick(2);
    pc.Release();
    pc.Tick(2);
    EXPECT_FALSE(pc.Ended()) << "buttons " << buttons;
  }
}

TEST(MainLoop, TheLetterAButtonDoesNothing) {
  host::HeadlessPc pc;
  pc.Start();
  std::vector<uint8_t> before = pc.Screen();
  pc.MoveTo(264, 5);
  pc.Press(host::Button::Left);
  pc.Tick(2);
  EXPECT_TRUE(PointerShown(pc));
  pc.Release();
  pc.Tick(2);
  EXPECT_FALSE(pc.Ended());
  EXPECT_EQ(pc.Screen(), before);
}

// Whether a fresh editor hides the pointer while the left button is held at
// MouseState (x, y), and shows it again after the release.
struct HoldSeen {
  bool HiddenWhileHeld;
  bool ShownAfterRelease;
};

HoldSeen HoldAt(int x, int y) {
  host::HeadlessPc pc;
  pc.Start();
  PointAt(pc, x, y);
  pc.Press(host::Button::Left);
  pc.Tick(2);
  HoldSeen seen{!PointerShown(pc), false};
  pc.Release();
  pc.Tick();
  seen.ShownAfterRelease = PointerShown(pc);
  return seen;
}

TEST(MainLoop, ControlsThatWaitForTheReleaseHideThePointerAtTheirExactBounds) {
  // Regions 1-3, 5-7, 9 and 10 hide the pointer while the button is held,
  // from the first to the last pixel of their bounds and not one beyond.
  for (int index : {0, 1, 2, 4, 5, 6, 8, 9}) {
    const HitRegion& region = HitRegions[index];
    const int inside[][2] = {{region.XFrom, region.YFrom}, {region.XTo, region.YTo}};
    const int outside[][2] = {{region.XTo + 1, region.YTo}, {region.XFrom, region.YFrom - 1}};
    for (const auto& point : inside) {
      HoldSeen seen = HoldAt(point[0], point[1]);
      EXPECT_TRUE(seen.HiddenWhileHeld) << "region " << index + 1 << " at " << point[0] << "," << point[1];
      EXPECT_TRUE(seen.ShownAfterRelease) << "region " << index + 1 << " after the release";
    }
    for (const auto& point : outside)
      EXPECT_FALSE(HoldAt(point[0], point[1]).HiddenWhileHeld)
          << "region " << index + 1 << " reaches " << point[0] << "," << point[1];
  }
}

TEST(RuntimeStop, LeavesWithTheHookRemovedAndTextModeSet) {
  // A failed write after start-up stops the program where it stands.
  host::HeadlessPc pc([] {
    return RunProgram([] {
      SetVideoMode(VideoModeTable[EditorModeIndex]);
      InstallTickHook();
      SetIoError(DiskWriteError);
      CheckIoError();
    });
  });
  pc.Start();
  ExpectEndedCleanly(pc, DiskWriteError);
  EXPECT_TRUE(pc.Console().starts_with("Runtime error 101 at ")) << pc.Console();
}

// A wait before start-up has put the hook in (and saved the vector it
// displaces): the close shuts down with nothing to remove, and the tick that
// follows still finds the BIOS's handler, not an empty entry.
TEST(Window, ClosedBeforeTheHookIsInEndsCleanlyAndTicksGoOn) {
  host::HeadlessPc pc([] {
    return RunProgram([] {
      SetVideoMode(VideoModeTable[EditorModeIndex]);
      AwaitNextTick();
      InstallTickHook();
    });
  });
  pc.Start();
  ASSERT_FALSE(pc.Ended());
  pc.CloseWindow();
  ExpectEndedCleanly(pc, 0);
  EXPECT_EQ(pc.Pc().Vectors.Entries[TimerTickVector].load(), &host::BiosTickHandler);
  pc.Tick();
  EXPECT_EQ(pc.Pc().Vectors.BiosTicks.load(), 1u);
}

TEST(Window, ClosingEndsTheProgramAsTheExitButtonDoes) {
  host::HeadlessPc pc;
  pc.Start();
  PointAt(pc, 50, 160);  // in the middle of a slider drag
  pc.Press(host::Button::Left);
  pc.Tick(2);
  pc.CloseWindow();
  ExpectEndedCleanly(pc, 0);
}

}  // namespace
