#include "user_fonts.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host_files/os_calls.h"

#ifndef GLYFO_SAMPLE_FONTS
#error "GLYFO_SAMPLE_FONTS, the sample fonts' place from the program's, comes from CMakeLists.txt"
#endif

namespace host {

namespace fs = std::filesystem;

namespace {

fs::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// The copy is the user's to change, whatever the installed file's mode.
bool CopySample(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (!fs::copy_file(from, to, error)) return false;
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
  return !error;
}

// Copies the samples into a hidden folder beside the new one and renames it
// into place, so that a failed copy never leaves a half-filled folder that
// would stop the next start from trying again.
bool MakeUserFonts(const fs::path& folder, std::string& problem) {
  // An empty folder would stay empty for good, since later starts take the
  // folder as they find it: with no samples to copy, nothing is made.
  fs::path samples = SampleFontsFolder();
  std::error_code error;
  if (!fs::is_directory(samples, error)) {
    problem = "no sample fonts at " + samples.string() + " to copy into " + folder.string();
    return false;
  }
  std::string pattern = (folder.parent_path() / ".Glyfo-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    problem = "cannot make " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  fs::path staging = pattern;
  bool copied = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(samples, error)) {
    if (!entry.is_regular_file(error)) continue;
    copied = copied && CopySample(entry.path(), staging / entry.path().filename());
  }
  if (!copied ||
      (OsRename(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST)) {
    problem = "cannot make " + folder.string() + ": " +
              (copied ? std::strerror(errno) : "copying the sample fonts failed");
    fs::remove_all(staging, error);
    return false;
  }
  // Another start made the folder first: it is the one to use.
  fs::remove_all(staging, error);
  return true;
}

}  // namespace

std::string UserFontsFolder() { return (HomeFolder() / "Glyfo").string(); }

std::string SampleFontsFolder() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / GLYFO_SAMPLE_FONTS).lexically_normal().string();
}

bool EnterUserFonts(std::string& problem) {
  if (HomeFolder().empty()) {
    problem = "no home folder to keep your fonts in (HOME is not set)";
    return false;
  }
  fs::path folder = UserFontsFolder();
  std::error_code error;
  if (!fs::exists(folder, error) && !fs::is_symlink(folder, error) && !MakeUserFonts(folder, problem)) return false;
  if (chdir(folder.c_str()) != 0) {
    problem = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace host
