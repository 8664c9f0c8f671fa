// The editor's start-up, its main loop's first steps and its ways out,
// driven through the headless PC.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "editor/startup.h"
#include "editor_test_support.h"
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
  ExpectNormalMouseLimits(pc);
}

TEST(ExitButton, EndsWithCodeZeroInTextModeWithTheHookRemoved) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, ExitPoint);
  ExpectEndedCleanly(pc, 0);
  EXPECT_TRUE(fs::exists(pc.PathOf("GLYFO.TMP"))) << "the start-up file stays";
}

TEST(ExitButton, ReleasedOutsideItDoesNotEnd) {
  host::HeadlessPc pc;
  pc.Start();
  PointAt(pc, ExitPoint);
  pc.Press(host::Button::Left);
  pc.Tick(3);
  EXPECT_TRUE(PointerShown(pc)) << "the exit button waits with the pointer shown";
  PointAt(pc, PanelPoint);
  pc.Release();
  pc.Tick(3);
  EXPECT_FALSE(pc.Ended());
  ClickAt(pc, ExitPoint);  // and it still works afterwards
  EXPECT_TRUE(pc.Ended());
}

TEST(RuntimeStop, LeavesWithTheHookRemovedAndTextModeSet) {
  // A failed write after start-up stops the program where it stands.
  static int checkedAt = 0;
  host::HeadlessPc pc([] {
    return RunProgram([] {
      SetVideoMode(VideoModeTable[EditorModeIndex]);
      InstallTickHook();
      SetIoError(DiskWriteError);
      checkedAt = __LINE__ + 1;
      CheckIoError();
    });
  });
  pc.Start();
  ExpectEndedCleanly(pc, DiskWriteError);
  // The place is the check's caller, by file name and line.
  EXPECT_EQ(pc.Console(), "Runtime error 101 at spine_test.cpp:" + std::to_string(checkedAt) + ".\n");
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
  PointAt(pc, SliderPoint(RedChannel, 50));  // in the middle of a slider drag
  pc.Press(host::Button::Left);
  pc.Tick(2);
  pc.CloseWindow();
  ExpectEndedCleanly(pc, 0);
}

}  // namespace
