// The window's settings file under every host call of a write failing in
// turn: the file is the old one or the new one, whole, never a torn one, and
// no descriptor stays open.
#include "host/sdl/window_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host_files/os_calls.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

class WindowSettingsFaults : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "glyfo-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Home = pattern;
    const char* kept = std::getenv("XDG_CONFIG_HOME");
    if (kept != nullptr) KeptConfig = kept;
    HadConfig = kept != nullptr;
    setenv("XDG_CONFIG_HOME", Home.c_str(), 1);
    fs::create_directories(Home / "glyfo");
  }
  void TearDown() override {
    OsFaults = {};
    if (HadConfig) setenv("XDG_CONFIG_HOME", KeptConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code error;
    fs::remove_all(Home, error);
  }
  fs::path Home;
  std::string KeptConfig;
  bool HadConfig = false;
};

TEST_F(WindowSettingsFaults, AFailedWriteLeavesTheOldSettingsWhole) {
  const fs::path settings = Home / "glyfo" / "settings";
  ASSERT_EQ(host::WindowSettingsPath(), settings.string());
  const std::string old = "colour blue\noverview hidden\nscale 3\n";
  const std::string fresh = "colour blue\nscale 3\noverview shown\n";
  auto prepare = [&] { std::ofstream(settings, std::ios::trunc) << old; };
  prepare();
  size_t descriptors = OpenDescriptors();
  OsFaults = {};
  ASSERT_TRUE(host::RememberOverview(true));
  uint32_t calls = OsFaults.Calls;
  ASSERT_EQ(ReadWhole(settings), fresh);
  ASSERT_GT(calls, 3u);
  for (uint32_t failing = 1; failing <= calls; ++failing) {
    prepare();
    OsFaults = {};
    OsFaults.FailCall = failing;
    bool written = host::RememberOverview(true);
    std::string what = "call " + std::to_string(failing) + " of " + std::to_string(calls) + " (" +
                       OsCallName(OsFaults.Failed) + ") failing";
    OsFaults = {};
    EXPECT_EQ(ReadWhole(settings), written ? fresh : old) << what;
    EXPECT_EQ(OpenDescriptors(), descriptors) << what;
    EXPECT_EQ(host::OverviewRemembered(), written) << what;
  }
}

}  // namespace
