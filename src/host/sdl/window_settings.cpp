#include "window_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host_files/directories.h"
#include "host_files/new_files.h"
#include "host_files/os_calls.h"
#include "host_files/path_parts.h"

namespace host {

namespace {

constexpr const char* OverviewSetting = "overview";

std::string ConfigurationDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/glyfo";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == 0) return "";
  return std::string(home) + "/.config/glyfo";
}

std::string SettingOf(const std::string& line) { return line.substr(0, line.find(' ')); }

}  // namespace

std::string WindowSettingsPath() {
  std::string directory = ConfigurationDirectory();
  return directory.empty() ? "" : directory + "/settings";
}

bool OverviewRemembered() {
  std::string path = WindowSettingsPath();
  if (path.empty()) return true;
  std::ifstream file(path);
  bool shown = true;
  for (std::string line; std::getline(file, line);)
    if (SettingOf(line) == OverviewSetting) shown = line != std::string(OverviewSetting) + " hidden";
  return shown;
}

bool RememberOverview(bool shown) {
  std::string path = WindowSettingsPath();
  // Private to the user, as a configuration directory is.
  if (path.empty() || !MakeDirectories(std::string(SplitPath(path).Directory), 0700)) return false;
  std::ostringstream kept;
  {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
      if (SettingOf(line) != OverviewSetting) kept << line << '\n';
  }
  kept << OverviewSetting << (shown ? " shown" : " hidden") << '\n';
  // Whole before it takes the name: a stop midway leaves the old settings.
  PathParts parts = SplitPath(path);
  int directory = OsOpen(std::string(parts.Directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return false;
  RemoveLeftOverNewFiles(directory);
  std::string bytes = kept.str();
  NewFile file;
  bool placed = StartNewFile(directory, file) && WriteWhole(file.Handle, bytes.data(), bytes.size()) &&
                PlaceNewFile(directory, file, std::string(parts.Name), true);
  DropNewFile(directory, file);
  OsClose(directory);
  return placed;
}

}  // namespace host
