// What start-up leaves: the screen the user sees and the state the first
// action starts from.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "editor/editor_state.h"
#include "editor/startup.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "platform/runtime.h"
#include "platform_fixture.h"

namespace {

// The list is the file browser's; it is left out of the comparison.
Bytes OutsideTheFileList() {
  Bytes mask(ScreenPixels, 1);
  FillPicture(mask, 186, 79, 307, 88, 0);
  FillPicture(mask, 186, 93, 307, 192, 0);
  return mask;
}

TEST(EditorStartUp, ShowsGlyphOneAndTheColourPanelForColourZero) {
  std::optional<ShownPicture> picture = EditorScreenPictureAsPilReadsIt();
  if (!picture) GTEST_SKIP() << "no python3 with PIL (Debian's python3-pil) to read the picture";
  Picture expected = picture->Screen;
  PaintText(expected, "R", 105, 159, 64, 55, false);
  PaintText(expected, "G", 105, 172, 64, 55, false);
  PaintText(expected, "B", 105, 185, 64, 55, false);
  PaintText(expected, "Created by Glyfo V5.0", 128, 19, 64, 16);
  PaintText(expected, "1  ", 15, 15, 64, 55);
  PaintText(expected, "\"", 5, 15, 64, 55);  // glyph 1 is code 34, not the "!" of glyph 0
  FillPicture(expected, 107, 130, 116, 139, 0);
  for (int row : SliderValueRow) PaintText(expected, "0 ", 115, row, 64, 55);
  // Register 0 is black, so the knobs stay where the picture has them, at x 15.

  host::HeadlessPc pc;
  pc.Start();
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  ExpectSamePicture(pc.Screen(), expected, "editor-startup", picture->Palette8, OutsideTheFileList());
  EXPECT_EQ(pc.Dac(0), (host::DacLevels{0, 0, 0}));
}

TEST(EditorStartUp, LeavesTheEditedFontActiveAndTheBracketStateAsItsLastHalfLeftIt) {
  host::HeadlessPc pc;
  pc.Start();
  EXPECT_EQ(EditorState.CurrentGlyph, 1);
  EXPECT_EQ(EditorState.SelectedColour, 0);
  EXPECT_EQ(EditorState.FileListIndex, 1);
  for (int channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(EditorState.KnobX[channel], 15) << "channel " << channel;
    EXPECT_EQ(EditorState.ChannelValue[channel], 0) << "channel " << channel;
  }
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
  EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs) << "the built-in glyphs are still in the active font";
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(ActiveFont.Description.View(), "Created by Glyfo V5.0");
  EXPECT_EQ(InterfaceBracket.SavedMode, Colour);
  EXPECT_EQ(InterfaceBracket.SavedDescription.View(), "Created by Glyfo V5.0");
  EXPECT_EQ(EditorState.CurrentFontFile.View(), std::string(32, ' '));
  EXPECT_TRUE(PointerShown(pc));
}

// A stop hands the host what failed, so that the window can say it in words:
// the operation, the name, the directory and the host's reason.
TEST(EditorStartUp, AStopRecordsWhatFailedWhereAndWhy) {
  struct Case {
    const char* Planted;  // what stands at GLYFO.TMP
    const char* Operation;
    int HostError;
  };
  const Case cases[] = {
      {"a directory", "create", EISDIR},
      {"a link", "create", ELOOP},
      {"a read-only file", "create", EACCES},  // also for root, who could write it
  };
  for (const Case& c : cases) {
    host::HeadlessPc pc([&c] {
      std::string planted = c.Planted;
      if (planted == "a directory") std::filesystem::create_directory("GLYFO.TMP");
      if (planted == "a link" && symlink("elsewhere", "GLYFO.TMP") != 0) return -1;
      if (planted == "a read-only file") {
        WriteHostFile("GLYFO.TMP", "");
        chmod("GLYFO.TMP", 0444);
      }
      return RunGlyfo();
    });
    pc.Start();
    ASSERT_TRUE(pc.Ended()) << c.Planted;
    EXPECT_EQ(pc.ExitCode(), FileNotOpen) << c.Planted;
    std::lock_guard<std::mutex> hold(pc.Pc().Lock);
    EXPECT_TRUE(pc.Pc().Stopped) << c.Planted;
    const StopReasonRecord& reason = pc.Pc().StopReason;
    EXPECT_EQ(reason.Code, FileNotOpen) << c.Planted;
    EXPECT_EQ(reason.Operation, c.Operation) << c.Planted;
    EXPECT_EQ(reason.Name, "GLYFO.TMP") << c.Planted;
    EXPECT_EQ(std::filesystem::path(reason.Directory), std::filesystem::canonical(pc.Directory())) << c.Planted;
    EXPECT_EQ(reason.HostError, c.HostError) << c.Planted;
  }
}

TEST(EditorStartUp, AStopWithNoFailedCallStillSaysItsCodeAndDirectory) {
  host::HeadlessPc pc([] {
    return RunProgram([] {
      ResetProgramVariables();
      SetIoError(DiskWriteError);
      CheckIoError();
    });
  });
  pc.Start();
  ASSERT_TRUE(pc.Ended());
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  EXPECT_TRUE(pc.Pc().Stopped);
  EXPECT_EQ(pc.Pc().StopReason.Code, DiskWriteError);
  EXPECT_EQ(pc.Pc().StopReason.Operation, "");
  EXPECT_EQ(std::filesystem::path(pc.Pc().StopReason.Directory), std::filesystem::canonical(pc.Directory()));
}

}  // namespace
