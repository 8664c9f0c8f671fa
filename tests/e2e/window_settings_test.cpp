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

#include "host_files_fixture.h"

namespace {

class WindowSettingsFaults : public FolderInVariable {
 protected:
  WindowSettingsFaults() : FolderInVariable("XDG_CONFIG_HOME") {}
  void SetUp() override {
    FolderInVariable::SetUp();
    fs::create_directories(Folder / "glyfo");
  }
};

TEST_F(WindowSettingsFaults, AFailedWriteLeavesTheOldSettingsWhole) {
  const fs::path settings = Folder / "glyfo" / "settings";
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
