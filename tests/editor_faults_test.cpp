// The editor's save, new font and directory change with each host call
// under them failing in turn: the editor either did the whole thing or says
// so with its message and changed nothing; it never ends, never leaks a
// descriptor, and ends cleanly afterwards with its hook out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "host_files/os_calls.h"
#include "platform/runtime.h"
#include "platform_fixture.h"
#include "screen_images/small_images.h"

namespace {

using host::HeadlessPc;
namespace fs = std::filesystem;

// The editor's three messages, each filled to the field's 22 characters.
constexpr std::string_view SavingError = "Error Saving Font     ", CreationError = "Error Creating File   ",
                           DirectoryError = "Error Opening Dir     ";

// The editor holds the directory of the font file it loaded or created.
int HeldDescriptors() {
  const FileRecord& record = EditorState.FontFileRecord;
  return OpenDescriptors() - (record.DirectoryHandle >= 0 ? 1 : 0) - (record.FileDirectoryHandle >= 0 ? 1 : 0);
}

struct FaultRun {
  HeadlessPc& Pc;
  bool Faulted;      // a call failed during the action
  std::string What;  // which, for messages
};

// The calls worth failing: all but the thousands of one-byte writes of a save,
// of which the first and last few of each run and every 500th stand for the rest.
std::vector<uint32_t> CallsToFail(const std::vector<OsCall>& trace) {
  std::vector<uint32_t> chosen;
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i] != OsCall::Write) {
      chosen.push_back(static_cast<uint32_t>(i + 1));
      continue;
    }
    size_t first = i, last = i;
    while (first > 0 && trace[first - 1] == OsCall::Write) --first;
    while (last + 1 < trace.size() && trace[last + 1] == OsCall::Write) ++last;
    if (i - first < 3 || last - i < 3 || (i - first) % 500 == 0) chosen.push_back(static_cast<uint32_t>(i + 1));
  }
  return chosen;
}

// Runs the action once without a fault, to count its host calls, and then
// once more for each call with that one failing, each time on a fresh editor
// that prepare has brought to the point of the action.
void FailEachCallInTurn(const std::function<void(HeadlessPc&)>& prepare, const std::function<void(HeadlessPc&)>& act,
                        const std::function<void(const FaultRun&)>& check) {
  std::vector<OsCall> trace;
  std::vector<uint32_t> failing = {0};
  for (size_t turn = 0; turn < failing.size(); ++turn) {
    HeadlessPc pc;
    prepare(pc);
    int descriptors = HeldDescriptors();
    OsFaults = {};
    OsFaults.FailCall = failing[turn];
    if (turn == 0) OsFaults.Trace = &trace;
    act(pc);
    if (turn == 0) {
      std::vector<uint32_t> chosen = CallsToFail(trace);
      failing.insert(failing.end(), chosen.begin(), chosen.end());
    }
    std::string what = turn == 0 ? "no call failing"
                                 : "call " + std::to_string(failing[turn]) + " of " + std::to_string(trace.size()) +
                                       " (" + OsCallName(OsFaults.Failed) + ") failing";
    OsFaults = {};
    ASSERT_FALSE(pc.Ended()) << what << ": " << pc.Console();
    check({pc, turn != 0, what});
    EXPECT_EQ(PendingIoError, 0) << what;
    EXPECT_TRUE(PointerShown(pc)) << what;
    EXPECT_EQ(HeldDescriptors(), descriptors) << what;
    pc.CloseWindow();
    ExpectEndedCleanly(pc, 0);
  }
  EXPECT_GT(trace.size(), 3u);
}

TEST(EditorFaults, ASaveEitherSavesOrSaysSoAndLeavesTheFileWhole) {
  // A font with one name is written through a copy; one with two names in place.
  for (bool linked : {false, true}) {
    std::string before, saved;
    GlyphTable work;
    auto prepare = [&](HeadlessPc& pc) {
      std::string font(ColourImageSize, '\x11');
      font.replace(DescriptionOffset, DescriptionSize, "A font on a bad disk  ");
      font.replace(MagicOffset, MagicSize, FontMagic);
      font[ModeOffset] = static_cast<char>(Colour);
      WriteHostFile(pc.PathOf("FONT.GLY"), font);
      if (linked) fs::create_hard_link(pc.PathOf("FONT.GLY"), pc.PathOf("OTHER.NAM"));
      before = font;
      pc.Start();
      SelectNamed(pc, "FONT.GLY");
      ClickAt(pc, CellPoint(0, 0));  // an edit that the save makes visible
      work = WorkGlyphs;
    };
    auto act = [](HeadlessPc& pc) { PressSave(pc); };
    auto check = [&](const FaultRun& run) {
      std::string what = run.What + (linked ? ", two names" : ", one name");
      std::string now = ReadHostFile(run.Pc.PathOf("FONT.GLY"));
      if (!run.Faulted) saved = now;
      ASSERT_NE(saved, before);
      bool backup = fs::exists(run.Pc.PathOf("FONT.BAK"));
      if (now == before) {
        EXPECT_TRUE(Shows(run.Pc, SavingError)) << what << ": not saved, and nothing said";
        EXPECT_FALSE(backup) << what << ": not saved, yet a backup was made";
      } else {
        EXPECT_TRUE(now == saved) << what << ": the file is neither the old one nor the saved one";
        EXPECT_FALSE(Shows(run.Pc, SavingError)) << what << ": saved, but said it was not";
        // Saved, but the backup could not be put in place: said so.
        EXPECT_TRUE(backup || ShowsSavedWithout(run.Pc)) << what << ": saved without a backup, and nothing said";
      }
      if (linked) {
        EXPECT_TRUE(ReadHostFile(run.Pc.PathOf("OTHER.NAM")) == now) << what << ": the names parted";
      }
      // The backup, where there is one, holds the old font whole.
      if (backup) {
        EXPECT_TRUE(ReadHostFile(run.Pc.PathOf("FONT.BAK")) == before) << what;
      }
      std::vector<std::string> names = {"FONT.GLY", "GLYFO.TMP"};
      if (backup) names.insert(names.begin(), "FONT.BAK");
      if (linked) names.push_back("OTHER.NAM");
      EXPECT_EQ(HostNames(run.Pc.Directory()), names) << what;
      EXPECT_EQ(WorkGlyphs, work) << what;
    };
    FailEachCallInTurn(prepare, act, check);
  }
}

TEST(EditorFaults, ANewFontIsEitherMadeAndSavedOrTheEditorSaysWhichStepFailed) {
  std::string made;
  auto prepare = [](HeadlessPc& pc) {
    WriteHostFile(pc.PathOf("OTHER.GLY"), "another font");
    pc.Start();
  };
  auto act = [](HeadlessPc& pc) {
    OpenNameField(pc);
    pc.Type("abc\r");
  };
  auto check = [&](const FaultRun& run) {
    std::string path = run.Pc.PathOf("ABC.GLY");
    bool exists = fs::exists(path);
    std::string now = exists ? ReadHostFile(path) : "";
    if (!run.Faulted) made = now;
    ASSERT_EQ(made.size(), static_cast<size_t>(ColourImageSize));
    if (Shows(run.Pc, CreationError)) {
      EXPECT_TRUE(!exists || now.empty()) << run.What << ": " << now.size() << " bytes";
    } else if (Shows(run.Pc, SavingError)) {
      EXPECT_EQ(now, "") << run.What << ": the new file stays as it was made";
    } else if (now.empty()) {
      ADD_FAILURE() << run.What << ": not saved, and nothing said";
    } else {
      EXPECT_TRUE(now == made) << run.What << ": no message, but the file is not the new font";
    }
    EXPECT_EQ(ReadHostFile(run.Pc.PathOf("OTHER.GLY")), "another font") << run.What;
    std::vector<std::string> names = HostNames(run.Pc.Directory());
    names.erase(std::remove(names.begin(), names.end(), "ABC.GLY"), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GLYFO.TMP", "OTHER.GLY"})) << run.What;
  };
  FailEachCallInTurn(prepare, act, check);
}

TEST(EditorFaults, ADirectoryChangeEitherMovesAndListsOrSaysSoAndStays) {
  auto prepare = [](HeadlessPc& pc) {
    fs::create_directory(pc.PathOf("SUB"));
    WriteHostFile(pc.PathOf("SUB/IN.GLY"), "inside");
    WriteHostFile(pc.PathOf("OUT.GLY"), "outside");
    pc.Start();
  };
  auto act = [](HeadlessPc& pc) { SelectNamed(pc, "SUB"); };
  auto check = [](const FaultRun& run) {
    std::vector<std::string> listed;
    for (int slot = 1; slot < EditorState.FileListCount; ++slot) {
      std::string text(EditorState.FileList[slot].EntryText.View());
      listed.push_back(text.substr(0, text.find(' ')));
    }
    std::string here = fs::current_path();
    if (Shows(run.Pc, DirectoryError)) {
      EXPECT_EQ(here, run.Pc.Directory()) << run.What;
    } else {
      EXPECT_EQ(here, run.Pc.PathOf("SUB")) << run.What << ": no message, but not moved";
      // A listing pass that fails after the move lists less, and says nothing;
      // one failing call fails one of the two passes, never both.
      const std::vector<std::string> whole = {".", "..", "IN.GLY"}, dots = {".", ".."}, fonts = {"IN.GLY"};
      EXPECT_TRUE(listed == whole || listed == dots || listed == fonts)
          << run.What << ": " << ::testing::PrintToString(listed);
    }
    EXPECT_EQ(ReadHostFile(run.Pc.PathOf("SUB/IN.GLY")), "inside") << run.What;
    EXPECT_EQ(ReadHostFile(run.Pc.PathOf("OUT.GLY")), "outside") << run.What;
  };
  FailEachCallInTurn(prepare, act, check);
}

}  // namespace
