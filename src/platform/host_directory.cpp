#include "host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"

namespace {

uint8_t AttributeOf(int directory, const std::string& name) {
  uint8_t hidden = name[0] == '.' && name != "." && name != ".." ? HiddenAttribute : 0;
  struct stat status;
  if (fstatat(directory, name.c_str(), &status, 0) != 0) return hidden | SystemAttribute;  // a dangling link
  if (S_ISDIR(status.st_mode)) return hidden | DirectoryAttribute;
  if (!S_ISREG(status.st_mode)) return hidden | SystemAttribute;
  bool readOnly = IsReadOnlyMode(status) || faccessat(directory, name.c_str(), W_OK, AT_EACCESS) != 0;
  return hidden | ArchiveAttribute | (readOnly ? ReadOnlyAttribute : 0);
}

bool IsRoot(int directory) {
  struct stat here, root;
  return fstat(directory, &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

}  // namespace

uint16_t ReadHostDirectory(const std::string& path, std::vector<HostEntry>& entries) {
  entries.clear();
  int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return DirectoryErrorOf(errno);
  DIR* stream = fdopendir(descriptor);
  if (stream == nullptr) {
    close(descriptor);
    return DirectoryErrorOf(errno);
  }
  struct stat status;
  bool vanished = fstat(descriptor, &status) != 0 || status.st_nlink == 0;  // removed while we were in it
  bool root = IsRoot(descriptor);
  std::vector<std::string> names;
  errno = 0;
  while (dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
  bool failed = errno != 0 || vanished;
  std::sort(names.begin(), names.end());
  std::vector<std::string> others;
  for (const std::string& name : names) {
    if (name != "." && name != "..") others.push_back(name);
    else if (!root) entries.push_back({name, name, AttributeOf(descriptor, name)});
  }
  size_t first = entries.size();
  std::vector<std::string> dosNames = AssignDosNames(others);
  for (size_t i = 0; i < others.size(); ++i) entries.push_back({others[i], dosNames[i], AttributeOf(descriptor, others[i])});
  std::sort(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.DosName < b.DosName; });
  closedir(stream);
  if (failed) {
    entries.clear();
    return PathNotFound;
  }
  return 0;
}

uint16_t FindHostEntry(const std::string& path, std::string_view dosName, HostEntry& found) {
  std::vector<HostEntry> entries;
  if (uint16_t code = ReadHostDirectory(path, entries)) return code;
  std::string wanted = UpperName(dosName);
  for (HostEntry& entry : entries) {
    if (entry.DosName == wanted) {
      found = std::move(entry);
      return 0;
    }
  }
  return FileNotFound;
}

bool IsReadOnlyMode(const struct stat& status) { return (status.st_mode & 0222) == 0; }

uint16_t FileErrorOf(int error) {
  switch (error) {
    case ENOENT: return FileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return PathNotFound;
    case EMFILE: case ENFILE: return TooManyOpenFiles;
    default: return AccessDenied;
  }
}

uint16_t DirectoryErrorOf(int error) { return error == ENOENT ? uint16_t{PathNotFound} : FileErrorOf(error); }

uint16_t WriteErrorOf(int error) {
  switch (error) {
    case ENOSPC: case EDQUOT: case EFBIG: case EIO: return DiskWriteError;
    default: return FileErrorOf(error);
  }
}
