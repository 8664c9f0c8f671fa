#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

std::string Reason() { return std::strerror(errno); }

bool WriteAll(int fd, const Bytes& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string Directory(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// A hidden name beside the output with a random part no one can guess.
std::string TemporaryName(const std::string& path) {
  static std::random_device source;
  static const char Digits[] = "0123456789abcdef";
  std::string name = Directory(path) + "/." + BaseName(path) + ".";
  for (int i = 0; i < 4; ++i)
    for (unsigned number = source(), digit = 0; digit < 4; ++digit, number >>= 4) name += Digits[number & 15];
  return name + ".";
}

}  // namespace

std::string ReadInputFile(const std::string& path, Bytes& bytes) {
  // O_NONBLOCK: a FIFO or a device is opened without waiting for a writer, and refused.
  int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot be opened: " + Reason();
  struct stat info = {};
  if (fd != STDIN_FILENO && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    return S_ISDIR(info.st_mode) ? "is a directory" : "is no regular file (only a file or - is read)";
  }
  bytes.clear();
  uint8_t chunk[1 << 16];
  std::string error;
  while (true) {
    ssize_t n = read(fd, chunk, sizeof chunk);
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
  if (fd != STDIN_FILENO) close(fd);
  return error;
}

bool OutputExists(const std::string& path) {
  struct stat info = {};
  return path != "-" && lstat(path.c_str(), &info) == 0;
}

std::string WriteOutputFile(const std::string& path, const Bytes& bytes, bool force) {
  if (path == "-") return WriteAll(STDOUT_FILENO, bytes) ? "" : "cannot be written: " + Reason();
  if (!force && OutputExists(path)) return "exists already (--force replaces it)";
  // An unnamed file where the file system has them, so that a kill leaves
  // nothing behind; it is named only once every byte is written.
  int fd = open(Directory(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  std::string temporary;  // the file's name while it has one of its own
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    temporary = TemporaryName(path) + "XXXXXX";
    fd = mkstemp(temporary.data());
  }
  if (fd < 0) return "cannot be written: " + Reason();
  mode_t mask = umask(0);
  umask(mask);
  std::string error;
  if (fchmod(fd, 0666 & ~mask) != 0 || !WriteAll(fd, bytes) || fsync(fd) != 0) error = "cannot be written: " + Reason();
  if (error.empty() && temporary.empty()) {
    std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    if (!force) {
      // linkat refuses an existing name, so a file that appeared meanwhile is kept.
      bool linked = linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
      if (!linked) error = errno == EEXIST ? "exists already (--force replaces it)" : "cannot be written: " + Reason();
      close(fd);
      return error;
    }
    for (int tries = 0; tries < 100 && temporary.empty(); ++tries) {
      std::string name = TemporaryName(path);
      if (linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) temporary = name;
      else if (errno != EEXIST) break;
    }
    if (temporary.empty()) error = "cannot be written: " + Reason();
  }
  if (close(fd) != 0 && error.empty()) error = "cannot be written: " + Reason();
  if (error.empty()) {
    // link() refuses an existing name, so a file that appeared meanwhile is kept.
    bool placed = force ? rename(temporary.c_str(), path.c_str()) == 0 : link(temporary.c_str(), path.c_str()) == 0;
    if (!placed && !force && errno == EEXIST) error = "exists already (--force replaces it)";
    // A file system without hard links: emscripten's in-memory one says EMLINK.
    else if (!placed && !force && (errno == EPERM || errno == ENOTSUP || errno == EMLINK) && !OutputExists(path))
      placed = rename(temporary.c_str(), path.c_str()) == 0;
    if (!placed && error.empty()) error = "cannot be written: " + Reason();
  }
  if (!temporary.empty()) unlink(temporary.c_str());
  return error;
}

void RemoveOutputFile(const std::string& path) {
  if (path != "-") unlink(path.c_str());
}
