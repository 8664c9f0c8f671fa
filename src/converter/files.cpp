#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host_files/new_files.h"
#include "host_files/os_calls.h"
#include "host_files/path_parts.h"

namespace {

std::string Reason(int error = errno) { return std::strerror(error); }

bool WriteAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = OsWrite(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  std::string_view directory = SplitPath(path).Directory;
  return directory.empty() ? "." : std::string(directory);
}

}  // namespace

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

bool OutputExists(const std::string& path) {
  struct stat info = {};
  return path != "-" && OsStatusAt(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string WriteOutputFile(const std::string& path, const Bytes& bytes, bool force) {
  if (path == "-") return WriteAll(STDOUT_FILENO, bytes) ? "" : "cannot be written: " + Reason();
  if (!force && OutputExists(path)) return "exists already (--force replaces it)";
  int directory = OsOpen(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return "cannot be written: " + Reason();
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
  if (error.empty() && !PlaceNewFile(directory, file, BaseName(path), force))
    error = errno == EEXIST ? "exists already (--force replaces it)" : "cannot be written: " + Reason();
  DropNewFile(directory, file);
  OsClose(directory);
  return error;
}

void RemoveOutputFile(const std::string& path) {
  if (path != "-") OsUnlink(AT_FDCWD, path.c_str());
}
