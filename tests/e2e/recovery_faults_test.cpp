// The window's copy of unsaved work under every host call of a write, and of
// the next start's reading of the copies, failing in turn: the copy on disk is
// the one before or the one after, whole, never a torn or a lost one, and no
// descriptor stays open once the copy is let go of.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "font_codec/font_codec.h"
#include "host/sdl/recovery.h"
#include "host_files_fixture.h"

namespace {

using namespace std::chrono_literals;

// The descriptors open on a file below the directory (SDL's message box keeps
// descriptors of its own, which are not the copies').
size_t OpenDescriptorsIn(const fs::path& directory) {
  size_t open = 0;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd"))
    open += fs::read_symlink(entry.path(), error).string().starts_with(directory.string() + "/");
  return open;
}

// The copies' files in the directory and what each holds but its time line.
std::vector<std::string> Copies(const fs::path& directory) {
  std::vector<std::string> held;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    std::string bytes = ReadWhole(entry.path());
    size_t time = bytes.rfind("\ntime ");
    held.push_back(entry.path().filename().string().substr(0, 1) + ":" +
                   (time == std::string::npos ? bytes : bytes.substr(0, time)));
  }
  std::sort(held.begin(), held.end());
  return held;
}

// A frame of the editor with unsaved work: glyph 0's first pixel set or not.
host::Frame WorkFrame(uint64_t version, uint8_t pixel) {
  host::Frame frame;
  frame.Mode = 0x13;
  frame.Width = 320;
  frame.Height = 200;
  frame.HasFontView = true;
  frame.FontView.Unsaved = true;
  frame.FontView.Pixels[0] = pixel;
  frame.FontView.FontDirectory = "/nowhere";
  frame.FontView.FontName = "WORK.GLY";
  frame.FontView.FontHostName = "work.gly";
  frame.Version = version;
  return frame;
}

class RecoveryFaults : public FolderInVariable {
 protected:
  RecoveryFaults() : FolderInVariable("XDG_STATE_HOME") {}
  fs::path Directory() const { return Folder / "glyfo" / "recovery"; }
  // A copy of the first frame's work, then the second frame's written with
  // call failing (0: none); what the directory holds then, and whether the
  // second write was made.
  bool WriteTwice(uint32_t failing, std::vector<std::string>& held) {
    std::error_code error;
    fs::remove_all(Directory(), error);
    host::RecoveryCopy copy;
    host::FollowRecovery(copy, WorkFrame(1, 0), 10s);
    OsFaults = {};
    OsFaults.FailCall = failing;
    host::FollowRecovery(copy, WorkFrame(2, 1), 20s);
    Calls = OsFaults.Calls;
    OsFaults = {};
    held = Copies(Directory());
    if (copy.Lock >= 0) close(copy.Lock);
    return !copy.Failed;
  }
  // A copy of the frame's work, as a window that has ended leaves it.
  void LeaveCopy(const host::Frame& frame) {
    host::RecoveryCopy copy;
    host::FollowRecovery(copy, frame, 10s);
    ASSERT_GE(copy.Lock, 0);
    close(copy.Lock);
  }
  uint32_t Calls = 0;
};

TEST_F(RecoveryFaults, AFailedWriteLeavesTheCopyBeforeItWhole) {
  std::vector<std::string> before, after;
  size_t descriptors = OpenDescriptors();
  {
    host::RecoveryCopy copy;
    host::FollowRecovery(copy, WorkFrame(1, 0), 10s);
    before = Copies(Directory());
    if (copy.Lock >= 0) close(copy.Lock);
  }
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(before[0].substr(0, 2), "R:");
  ASSERT_TRUE(WriteTwice(0, after));
  uint32_t calls = Calls;
  ASSERT_EQ(after.size(), 1u);
  ASSERT_NE(after, before);
  ASSERT_GT(calls, 3u);
  for (uint32_t failing = 1; failing <= calls; ++failing) {
    std::vector<std::string> held;
    bool written = WriteTwice(failing, held);
    std::string what = "call " + std::to_string(failing) + " of " + std::to_string(calls) + " failing";
    EXPECT_EQ(held, written ? after : before) << what;
    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
  }
}

// With no desktop to ask in, a start keeps the copy whose font loads for a
// start that can ask, may put the copy whose font is gone aside (R to K: the
// newer of the two is met first, and once one waits the rest do) and removes
// what an old write left. A failing call may leave any of that undone, or put
// aside a copy whose font it could not read (kept, and said where), but never
// loses or tears a copy, nor holds one open.
TEST_F(RecoveryFaults, AFailedReadOfTheCopiesLosesNone) {
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(display);
  fs::path fonts = Folder / "fonts";
  fs::create_directories(fonts);
  std::string font(static_cast<size_t>(MonoImageSize), '\0');
  EncodeFontImage(FontImage{}, reinterpret_cast<uint8_t*>(font.data()));
  std::ofstream(fonts / "work.gly", std::ios::binary) << font;
  host::Frame loads = WorkFrame(1, 1), gone = WorkFrame(1, 2);
  loads.FontView.FontDirectory = fonts.string();
  auto layOut = [&] {
    std::error_code error;
    fs::remove_all(Directory(), error);
    LeaveCopy(loads);
    LeaveCopy(gone);
    std::ofstream(Directory() / ".R0000000.GLY.tmp") << "half a write";
  };
  layOut();
  std::vector<std::string> laid = Copies(Directory());
  ASSERT_EQ(laid.size(), 3u);
  std::string loadsCopy = laid[1].substr(2), goneCopy = laid[2].substr(2);  // sorted: '.' first
  if (goneCopy.find(fonts.string()) != std::string::npos) std::swap(loadsCopy, goneCopy);
  ASSERT_NE(loadsCopy.find(fonts.string()), std::string::npos);

  uint32_t calls = 0;
  for (uint32_t failing = 0; failing == 0 || failing <= calls; ++failing) {
    layOut();
    host::Machine pc;
    host::RecoveryCopy copy;
    OsFaults = {};
    OsFaults.FailCall = failing;
    host::OfferRecoveredWork(pc, copy);
    if (failing == 0) calls = OsFaults.Calls;
    OsFaults = {};
    std::string what = "call " + std::to_string(failing) + " of " + std::to_string(calls) + " failing";
    std::vector<std::string> held = Copies(Directory());
    if (failing == 0) {
      ASSERT_GT(calls, 3u);
    }
    auto holds = [&](const std::string& entry) { return std::count(held.begin(), held.end(), entry) == 1; };
    for (const std::string& work : {loadsCopy, goneCopy}) EXPECT_TRUE(holds("R:" + work) != holds("K:" + work)) << what;
    EXPECT_EQ(held.size(), holds(".:half a write") ? 3u : 2u) << what;
    EXPECT_FALSE(pc.HasRecoveredFont) << what;
    EXPECT_EQ(copy.Lock, -1) << what;
    EXPECT_EQ(OpenDescriptorsIn(Folder), 0u) << what;
  }
}

}  // namespace
