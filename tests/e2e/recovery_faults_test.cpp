// The window's copy of unsaved work under every host call of a write failing
// in turn: the copy on disk is the one before or the one after, whole, never a
// torn one, and no descriptor stays open once the copy is let go of.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/sdl/recovery.h"
#include "host_files/os_calls.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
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

class RecoveryFaults : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glyfo-recovery-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    State = pattern;
    const char* kept = std::getenv("XDG_STATE_HOME");
    HadState = kept != nullptr;
    if (kept != nullptr) KeptState = kept;
    setenv("XDG_STATE_HOME", State.c_str(), 1);
  }
  void TearDown() override {
    OsFaults = {};
    if (HadState) setenv("XDG_STATE_HOME", KeptState.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
    std::error_code error;
    fs::remove_all(State, error);
  }
  fs::path Directory() const { return State / "glyfo" / "recovery"; }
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
  fs::path State;
  std::string KeptState;
  bool HadState = false;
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

}  // namespace
