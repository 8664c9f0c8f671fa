#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host_files/new_files.h"
#include "host_files/os_calls.h"
#include "host_files/path_parts.h"

namespace {

std::string Reason(int error = errno) { return std::strerror(error); }

bool WriteAll(int fd, const Bytes& bytes) { return WriteWhole(fd, bytes.data(), bytes.size()); }

std::string DirectoryOf(const std::string& path) {
  std::string_view directory = SplitPath(path).Directory;
  return directory.empty() ? "." : std::string(directory);
}

}  // namespace

void WithoutLibraryMessages(void (*work)(void* context), void* context) {
  std::fflush(stderr);
  int kept = dup(STDERR_FILENO);
  int nowhere = kept < 0 ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  bool quiet = nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
  work(context);
  if (quiet) {
    std::fflush(stderr);
    dup2(kept, STDERR_FILENO);
  }
  if (nowhere >= 0) close(nowhere);
  if (kept >= 0) close(kept);
}

std::string BaseName(const std::string& path) { return std::string(SplitPath(path).Name); }

std::string ReadInputFile(const std::string& path, Bytes& bytes) {
  // O_NONBLOCK: a FIFO or a device is opened without waiting for a writer, and refused.
  int fd = path == "-" ? STDIN_FILENO : OsOpen(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot be opened: " + Reason();
  struct stat info = {};
  if (fd != STDIN_FILENO && (OsStatus(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    OsClose(fd);
    return S_ISDIR(info.st_mode) ? "is a directory" : "is no regular file (only a file or - is read)";
  }
  bytes.clear();
  uint8_t chunk[1 << 16];
  std::string error;
  while (true) {
    ssize_t n = OsRead(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot be read: " + Reason();
      break;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > MostInput) {
      error = "is larger than 64 MiB, far too large for a font";
      break;
    }
  }
  if (fd != STDIN_FILENO) OsClose(fd);
  return error;
}

namespace {

// Anything but a regular file or a directory: a device, a FIFO, a socket,
// which an output is written into as it is, never replaced.
bool IsWrittenThrough(const struct stat& info) { return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode); }

// Where a chain of symbolic links at path ends: the path of the file it
// leads to, which need not exist (a dangling link). Empty when the chain
// cannot be followed (a loop, an unreadable link).
std::string FollowedPath(std::string path) {
  for (int links = 0; links < 40; ++links) {
    struct stat info;
    if (OsStatusAt(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)) return path;
    char target[4096];
    ssize_t size = OsReadLink(path.c_str(), target, sizeof target);
    if (size < 0 || static_cast<size_t>(size) == sizeof target) return "";
    std::string next(target, static_cast<size_t>(size));
    std::string_view directory = SplitPath(path).Directory;
    path = next.starts_with('/') || directory.empty() ? next : std::string(directory) + "/" + next;
  }
  errno = ELOOP;
  return "";
}

bool IsLink(const std::string& path) {
  struct stat info;
  return OsStatusAt(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// A device or a FIFO (-o /dev/null, -o /dev/stdout): written as any program
// writes it, and left what it is.
std::string WriteThrough(const std::string& path, const Bytes& bytes) {
  int fd = OsOpen(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot be written: " + Reason();
  bool written = WriteAll(fd, bytes);
  int error = errno;
  bool closed = OsClose(fd) == 0;
  if (written && !closed) error = errno;
  return written && closed ? "" : "cannot be written: " + Reason(error);
}

// A new regular file, whole before it takes the name: in place of the file
// of that name where replace says so. The copies that killed runs left in
// the directory go first.
std::string WriteNewFile(const std::string& path, const Bytes& bytes, bool replace) {
  int directory = OsOpen(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return "cannot be written: " + Reason();
  RemoveLeftOverNewFiles(directory);
  NewFile file;
  std::string error;
  if (!StartNewFile(directory, file)) error = "cannot be written: " + Reason();
  if (error.empty()) {
    // The mode a file made by the shell would have; the new file starts as 0600.
    mode_t mask = umask(0);
    umask(mask);
    if (OsChangeMode(file.Handle, 0666 & ~mask) != 0 || !WriteAll(file.Handle, bytes))
      error = "cannot be written: " + Reason();
  }
  if (error.empty() && !PlaceNewFile(directory, file, BaseName(path), replace))
    error = errno == EEXIST ? "exists already (--force replaces it)" : "cannot be written: " + Reason();
  DropNewFile(directory, file);
  OsClose(directory);
  return error;
}

}  // namespace

namespace {

// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N
// names, -1 for any other path: written as the open file it is (a file the
// shell opened with >> is appended to), as Unix tools write them.
int NamedDescriptor(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix) || path.size() == prefix.size() || path.size() > prefix.size() + 6) continue;
    std::string_view digits = std::string_view(path).substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    return std::stoi(std::string(digits));
  }
  return -1;
}

}  // namespace

bool OutputExists(const std::string& path) {
  struct stat info = {};
  return path != "-" && NamedDescriptor(path) < 0 && OsStatusAt(AT_FDCWD, path.c_str(), &info, 0) == 0 &&
         !IsWrittenThrough(info);
}

std::string WriteOutputFile(const std::string& path, const Bytes& bytes, bool force) {
  if (path == "-") return WriteAll(STDOUT_FILENO, bytes) ? "" : "cannot be written: " + Reason();
  if (int named = NamedDescriptor(path); named >= 0)
    return WriteAll(named, bytes) ? "" : "cannot be written: " + Reason();
  struct stat info;
  bool exists = OsStatusAt(AT_FDCWD, path.c_str(), &info, 0) == 0;
  if (exists && IsWrittenThrough(info)) return WriteThrough(path, bytes);
  if (exists && S_ISDIR(info.st_mode)) return "is a directory";
  if (!force && exists) return "exists already (--force replaces it)";
  // A link is followed, to where its file is or is to be; --force replaces the link itself.
  if (!force && IsLink(path)) {
    std::string followed = FollowedPath(path);
    if (followed.empty()) return "cannot be written: " + Reason();
    return WriteNewFile(followed, bytes, false);
  }
  return WriteNewFile(path, bytes, force);
}

void RemoveOutputFile(const std::string& path) {
  if (path != "-") OsUnlink(AT_FDCWD, path.c_str());
}
