#include "directories.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>

#include "os_calls.h"

bool ListNames(int directory, std::vector<std::string>& names) {
  // The stream owns its descriptor: it reads a copy, so the caller's stays open.
  int streamDescriptor = OsDuplicate(directory);
  if (streamDescriptor < 0) return false;
  DIR* stream = OsOpenDirectoryStream(streamDescriptor);
  if (stream == nullptr) {
    int error = errno;
    OsClose(streamDescriptor);
    errno = error;
    return false;
  }
  for (;;) {
    errno = 0;
    dirent* entry = OsReadDirectory(stream);
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  int error = errno;
  OsCloseDirectory(stream);
  errno = error;
  return error == 0;
}

bool MakeDirectories(const std::string& path, mode_t mode) {
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    if (OsMakeDirectory(path.substr(0, end).c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}
