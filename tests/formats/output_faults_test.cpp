// glyfo-font's outputs through the host's door: each host call of a write
// failing in turn leaves either the whole new output or, with a message,
// the old file (or none) as it was, and nothing hidden beside it.
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "converter/files.h"
#include "format_test_support.h"
#include "host_files/os_calls.h"

namespace {

int OpenDescriptors() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFaults, EachFailingCallLeavesTheWholeOutputOrTheOldFileAndSaysSo) {
  const Bytes fresh(5000, 0x5A), old = {'o', 'l', 'd'};
  for (bool force : {false, true})
    for (bool existed : {false, true}) {
      if (existed && !force) continue;  // refused before any write
      ScratchDirectory scratch;
      std::string path = scratch / "out.bin";
      auto prepare = [&] {
        std::filesystem::remove(path);
        if (existed) WriteBytes(path, old);
      };
      prepare();
      OsFaults = {};
      ASSERT_EQ(WriteOutputFile(path, fresh, force), "");
      uint32_t calls = OsFaults.Calls;
      ASSERT_GT(calls, 4u);
      int descriptors = OpenDescriptors();
      for (uint32_t failing = 1; failing <= calls; ++failing) {
        prepare();
        OsFaults = {};
        OsFaults.FailCall = failing;
        std::string error = WriteOutputFile(path, fresh, force);
        OsFaults.FailCall = 0;
        std::string what = std::string(force ? "forced, " : "") + (existed ? "over a file, " : "") + "call " +
                           std::to_string(failing) + " (" + OsCallName(OsFaults.Failed) + ") failing";
        bool whole = std::filesystem::exists(path) && ReadBytes(path) == fresh;
        if (error.empty()) {
          // A failure the save can live with (syncing the directory).
          EXPECT_TRUE(whole) << what;
        } else {
          EXPECT_EQ(error.rfind("cannot be written: ", 0), 0u) << what << ": " << error;
          if (existed) EXPECT_EQ(ReadBytes(path), old) << what;
          else EXPECT_FALSE(std::filesystem::exists(path)) << what;
        }
        std::vector<std::string> left = Names(scratch.Path);  // no hidden file beside it
        EXPECT_EQ(left, existed || whole ? std::vector<std::string>{"out.bin"} : std::vector<std::string>{}) << what;
        EXPECT_EQ(OpenDescriptors(), descriptors) << what;
      }
    }
  OsFaults = {};
}

TEST(OutputFaults, AFailingReadSaysSo) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "in.bin", Bytes(100, 1));
  OsFaults = {};
  OsFaults.FailCall = 3;  // open, status, read
  OsFaults.Error = EIO;
  Bytes bytes;
  std::string error = ReadInputFile(scratch / "in.bin", bytes);
  EXPECT_EQ(OsFaults.Failed, OsCall::Read);
  OsFaults = {};
  EXPECT_EQ(error, "cannot be read: " + std::string(std::strerror(EIO)));
}

}  // namespace
