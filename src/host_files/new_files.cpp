#include "new_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "directories.h"
#include "os_calls.h"

namespace {

// Random enough that no one can plant a file at the name beforehand.
uint64_t RandomNumber() {
  static uint64_t state = 0;
  static bool seeded = false;
  if (!seeded) {
    int source = OsOpen("/dev/urandom", O_RDONLY | O_CLOEXEC);
    uint64_t seed = 0;
    seeded = source >= 0 && OsRead(source, &seed, sizeof seed) == static_cast<ssize_t>(sizeof seed);
    if (source >= 0) OsClose(source);
    state ^= seed ^ static_cast<uint64_t>(getpid()) << 32 ^ reinterpret_cast<uintptr_t>(&seed);
  }
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);  // splitmix64
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::string ThisHost() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "unknown";
  std::string machineName(name);
  std::replace(machineName.begin(), machineName.end(), '/', '_');
  return machineName;
}

constexpr std::string_view Prefix = ".glyfo-", Suffix = ".tmp";
constexpr size_t RandomDigits = 16;

// A random part, then the process and the host that made it, so that a
// left-over file can be told from one still being written.
std::string HiddenName() {
  static const char Digits[] = "0123456789abcdef";
  std::string random(RandomDigits, '0');
  uint64_t number = RandomNumber();
  for (char& digit : random) {
    digit = Digits[number & 15];
    number >>= 4;
  }
  return std::string(Prefix) + random + "-" + std::to_string(getpid()) + "-" + ThisHost() + std::string(Suffix);
}

// Gives the file a fresh hidden name through attempt(name); attempt's result,
// with errno telling why when it is negative.
template <typename Attempt>
int NameFile(NewFile& file, Attempt attempt) {
  int result = -1;
  for (int tries = 0; tries < 100; ++tries) {
    file.Name = HiddenName();
    result = attempt(file.Name.c_str());
    if (result >= 0 || errno != EEXIST) break;
  }
  if (result < 0) file.Name.clear();
  return result;
}

std::string UnnamedPath(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

}  // namespace

bool StartNewFile(int directory, NewFile& file) {
  file.Name.clear();
  file.Handle = OsOpenAt(directory, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file.Handle >= 0) return true;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
  file.Handle = NameFile(file, [directory](const char* name) {
    return OsOpenAt(directory, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  });
  return file.Handle >= 0;
}

bool PlaceNewFile(int directory, NewFile& file, const std::string& target, bool replace) {
  if (OsSync(file.Handle) != 0) return false;
  if (file.Name.empty() && !replace) {
    // linkat refuses an existing name: a file that appeared meanwhile is kept.
    if (OsLink(AT_FDCWD, UnnamedPath(file.Handle).c_str(), directory, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
      return false;
  } else {
    if (file.Name.empty()) {
      std::string unnamed = UnnamedPath(file.Handle);
      if (NameFile(file, [&](const char* name) {
            return OsLink(AT_FDCWD, unnamed.c_str(), directory, name, AT_SYMLINK_FOLLOW);
          }) < 0)
        return false;
    }
    if (replace) {
      if (OsRename(directory, file.Name.c_str(), directory, target.c_str()) != 0) return false;
    } else if (OsLink(directory, file.Name.c_str(), directory, target.c_str(), 0) != 0) {
      // A file system without hard links (emscripten's in-memory one says
      // EMLINK) can only rename, and a name that exists is still kept.
      int error = errno;
      struct stat there;
      bool free = OsStatusAt(directory, target.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
      errno = error;
      if ((error != EPERM && error != ENOTSUP && error != EMLINK) || !free) return false;
      if (OsRename(directory, file.Name.c_str(), directory, target.c_str()) != 0) return false;
    } else {
      OsUnlink(directory, file.Name.c_str());
    }
    file.Name.clear();  // the file is the target now
  }
  OsSync(directory);  // makes the new name last; some file systems refuse, and then it is as good as it gets
  return true;
}

bool WriteWhole(int handle, const void* bytes, size_t count) {
  const char* at = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < count) {
    ssize_t wrote = OsWrite(handle, at + done, count - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      if (wrote == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool ReadWhole(int handle, std::string& bytes) {
  char buffer[16384];
  for (;;) {
    ssize_t got = OsRead(handle, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

void DropNewFile(int directory, NewFile& file) {
  if (!file.Name.empty()) OsUnlink(directory, file.Name.c_str());
  file.Name.clear();
  if (file.Handle >= 0) OsClose(file.Handle);
  file.Handle = -1;
}

std::string ProcessOfNewFile(std::string_view name) {
  if (name.size() < Prefix.size() + RandomDigits + Suffix.size() || !name.starts_with(Prefix) ||
      !name.ends_with(Suffix))
    return "";
  std::string_view rest = name.substr(Prefix.size() + RandomDigits);
  rest.remove_suffix(Suffix.size());
  if (rest.size() < 2 || rest[0] != '-') return "";
  size_t dash = rest.find('-', 1);
  if (dash == std::string_view::npos || rest.substr(dash + 1) != ThisHost()) return "";
  std::string process(rest.substr(1, dash - 1));
  return process.find_first_not_of("0123456789") == std::string::npos ? process : "";
}

void RemoveLeftOverNewFiles(int directory) {
  std::vector<std::string> names;
  ListNames(directory, names);  // what could be read: a later run finds the rest
  for (const std::string& name : names) {
    std::string process = ProcessOfNewFile(name);
    if (process.empty()) continue;
    struct stat status;
    bool running = process != std::to_string(getpid()) &&
                   OsStatusAt(AT_FDCWD, ("/proc/" + process).c_str(), &status, 0) == 0;
    if (!running && OsStatusAt(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
      OsUnlink(directory, name.c_str());
  }
}
