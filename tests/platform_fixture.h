#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "editor/startup.h"
#include "platform/directory.h"
#include "platform/dos_names.h"
#include "platform/files.h"
#include "host_files/os_calls.h"
#include "platform/runtime.h"

// Each test runs in a fresh temporary directory that is the current one;
// the previous current directory comes back afterwards.
class PlatformTest : public ::testing::Test {
 protected:
  // Before the members of a derived fixture, which may set up more (a display).
  PlatformTest() { ResetProgramVariables(); }
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "glyfo-platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::string PathOf(std::string_view name) const { return directory_ + "/" + std::string(name); }

  std::string directory_;
  std::filesystem::path previous_;
};

inline void WriteHostFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The host names in a directory, sorted: shows whether anything was left or made.
inline std::vector<std::string> HostNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// How many descriptors the process holds: shows whether a failure left one open.
inline int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Bytes that differ from one file to the next and along a file, to tell them apart.
inline std::string Pattern(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
  return bytes;
}

struct Listed {
  std::string Name;
  int Attribute;
  bool operator==(const Listed&) const = default;
};

inline void PrintTo(const Listed& listed, std::ostream* out) {
  *out << '"' << listed.Name << "\" " << std::hex << listed.Attribute;
}

// Every entry a search finds.
inline std::vector<Listed> List(std::string_view pattern, uint8_t mask) {
  std::vector<Listed> listed;
  SearchEntry entry;
  FindFirstEntry(pattern, mask, entry);
  while (SearchError == 0) {
    listed.push_back({std::string(entry.Name.View()), entry.Attribute});
    FindNextEntry(entry);
  }
  EXPECT_EQ(SearchError, NoMoreFiles);
  return listed;
}

// The whole file a name opens, read through the file services.
inline std::string ReadThrough(std::string_view name) {
  FileHandle file;
  BindFile(file, name);
  OpenFile(file, 1);
  if (TakeIoError() != 0) return "(not opened)";
  std::string bytes(FileLength(file), '\0');
  ReadBlock(file, bytes.data(), static_cast<uint16_t>(bytes.size()));
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), 0) << name;
  return bytes;
}

// Files may grow only to a given size while it lives: writes beyond fail as
// on a full disk, also for root.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }

 private:
  rlimit previous_;
  void (*previousSignal_)(int);
};

// The ordinary user the tests become where rights matter, and a group of
// theirs that is no group of that user's.
constexpr uid_t OrdinaryUser = 65534;
constexpr gid_t OrdinaryGroup = 65534;

// Runs check as an ordinary user: in a child process that gives up root
// (user, group and supplementary groups) where the test runs as root, since
// root may read, enter and write anything. What check returns (its
// failures) comes back; "" when it found none.
inline std::string RunUnprivileged(const std::function<std::string()>& check, gid_t group = OrdinaryGroup) {
  int pipe_[2];
  if (pipe(pipe_) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipe_[0]);
    // An ordinary user runs the check as itself; in a child all the same, so
    // that what it changes of the process (its directory) stays there.
    bool dropped = geteuid() != 0 || (setgroups(0, nullptr) == 0 && setresgid(group, group, group) == 0 &&
                                      setresuid(OrdinaryUser, OrdinaryUser, OrdinaryUser) == 0);
    std::string report = dropped ? check() : "cannot become an ordinary user";
    ssize_t ignored = write(pipe_[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(pipe_[1]);
  std::string report;
  char buffer[256];
  for (ssize_t got; (got = read(pipe_[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(got));
  close(pipe_[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child did not end cleanly)";
  return report;
}
