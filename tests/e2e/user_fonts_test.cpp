// The user's font folder made with copies of the samples under every host
// call failing in turn: the folder is there with every sample whole, or not
// there at all (a later start tries again), and no descriptor stays open.
#include "host/sdl_command_line/user_fonts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host_files_fixture.h"

namespace {

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadWhole(entry.path());
  return files;
}

class UserFonts : public FolderInVariable {
 protected:
  UserFonts() : FolderInVariable("HOME") {}
  void SetUp() override {
    FolderInVariable::SetUp();
    Started = fs::current_path();
    // The samples where the program looks for them, beside this test's binary,
    // unless a build put them there already.
    Samples = host::SampleFontsFolder();
    std::error_code error;
    if (!fs::exists(Samples, error)) {
      for (Made = Samples; !fs::exists(Made.parent_path(), error);) Made = Made.parent_path();
      fs::create_directories(Samples);
      std::ofstream(Samples / "LIGHT.GLY", std::ios::binary) << std::string(826, 'L');
      std::ofstream(Samples / "EMBER.GLY", std::ios::binary) << std::string(6464, 'E');
    }
  }
  void TearDown() override {
    fs::current_path(Started);
    std::error_code error;
    if (!Made.empty()) fs::remove_all(Made, error);
    FolderInVariable::TearDown();
  }
  fs::path Started, Samples;
  fs::path Made;  // the first folder made for the samples, when the test made them
};

TEST_F(UserFonts, AFailedCallLeavesTheWholeFolderOrNone) {
  std::map<std::string, std::string> samples = FilesIn(Samples);
  ASSERT_FALSE(samples.empty());
  fs::path folder = Folder / "Glyfo";
  size_t descriptors = OpenDescriptors();
  uint32_t calls = 0;
  for (uint32_t failing = 0; failing == 0 || failing <= calls; ++failing) {
    std::error_code error;
    fs::remove_all(folder, error);
    fs::current_path(Started);
    std::string problem;
    OsFaults = {};
    OsFaults.FailCall = failing;
    bool entered = host::EnterUserFonts(problem);
    if (failing == 0) calls = OsFaults.Calls;
    OsFaults = {};
    std::string what = "call " + std::to_string(failing) + " of " + std::to_string(calls) + " failing";
    if (failing == 0) {
      ASSERT_TRUE(entered) << problem;
      ASSERT_GT(calls, 4u);
    }
    EXPECT_EQ(entered, problem.empty()) << what << ": " << problem;
    if (entered) {
      EXPECT_EQ(fs::current_path(), folder) << what;
    }
    if (fs::exists(folder)) {
      EXPECT_EQ(FilesIn(folder), samples) << what;
    } else {
      EXPECT_FALSE(entered) << what;
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
  }
}

}  // namespace
