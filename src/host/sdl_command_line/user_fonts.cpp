#include "user_fonts.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host_files/directories.h"
#include "host_files/new_files.h"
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

// A regular file of the samples' folder (or one a link there leads to),
// copied whole into the staging folder. The copy is the user's to change,
// whatever the installed file's mode. False only when a sample could not be
// copied; true too for what is no sample (a FIFO is opened without waiting).
bool CopySample(int samples, int staging, const std::string& name) {
  int from = OsOpenAt(samples, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (from < 0) return errno == ENOENT;  // a dangling link is no sample
  struct stat status;
  std::string bytes;
  bool read = OsStatus(from, &status) == 0 && (!S_ISREG(status.st_mode) || ReadWhole(from, bytes));
  OsClose(from);
  if (!read) return false;
  if (!S_ISREG(status.st_mode)) return true;
  mode_t mode = (status.st_mode & 0777) | S_IRUSR | S_IWUSR;
  int to = OsOpenAt(staging, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (to < 0) return false;
  // The mode again: the umask takes from what a create asks.
  bool written = WriteWhole(to, bytes.data(), bytes.size()) && OsChangeMode(to, mode) == 0;
  return OsClose(to) == 0 && written;
}

// The staging folder and the copies in it: nothing else is ever there.
void RemoveStaging(const std::string& staging) {
  int folder = OsOpen(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (folder >= 0) {
    std::vector<std::string> names;
    ListNames(folder, names);
    for (const std::string& name : names) OsUnlink(folder, name.c_str());
    OsClose(folder);
  }
  OsRemoveDirectory(AT_FDCWD, staging.c_str());
}

// Copies the samples into a hidden folder beside the new one and renames it
// into place, so that a failed copy never leaves a half-filled folder that
// would stop the next start from trying again.
bool MakeUserFonts(const fs::path& folder, std::string& problem) {
  // An empty folder would stay empty for good, since later starts take the
  // folder as they find it: with no samples to copy, nothing is made.
  std::string samplesFolder = SampleFontsFolder();
  int samples = OsOpen(samplesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::vector<std::string> names;
  if (samples < 0 || !ListNames(samples, names)) {
    if (samples >= 0) OsClose(samples);
    problem = "no sample fonts at " + samplesFolder + " to copy into " + folder.string();
    return false;
  }
  std::string staging = (folder.parent_path() / ".Glyfo-XXXXXX").string();
  if (!mkdtemp(staging.data())) {
    problem = "cannot make " + folder.string() + ": " + std::strerror(errno);
    OsClose(samples);
    return false;
  }
  int stagingFolder = OsOpen(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  bool copied = stagingFolder >= 0;
  for (const std::string& name : names) copied = copied && CopySample(samples, stagingFolder, name);
  if (stagingFolder >= 0) OsClose(stagingFolder);
  OsClose(samples);
  if (!copied ||
      (OsRename(AT_FDCWD, staging.c_str(), AT_FDCWD, folder.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST)) {
    problem = "cannot make " + folder.string() + ": " +
              (copied ? std::strerror(errno) : "copying the sample fonts failed");
    RemoveStaging(staging);
    return false;
  }
  // Another start made the folder first: it is the one to use.
  RemoveStaging(staging);
  return true;
}

}  // namespace

std::string UserFontsFolder() { return (HomeFolder() / "Glyfo").string(); }

std::string SampleFontsFolder() {
  char program[4096];
  ssize_t size = OsReadLink("/proc/self/exe", program, sizeof program);
  fs::path path = size > 0 && static_cast<size_t>(size) < sizeof program ? std::string(program, size) : "";
  return (path.parent_path() / GLYFO_SAMPLE_FONTS).lexically_normal().string();
}

bool EnterUserFonts(std::string& problem) {
  if (HomeFolder().empty()) {
    problem = "no home folder to keep your fonts in (HOME is not set)";
    return false;
  }
  std::string folder = UserFontsFolder();
  // A link there, even a dangling one, is the user's choice of folder.
  struct stat status;
  bool there = OsStatusAt(AT_FDCWD, folder.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  if (!there && !MakeUserFonts(folder, problem)) return false;
  if (OsChangeDirectory(folder.c_str()) != 0) {
    problem = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace host
