#include "host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"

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

// A directory opened for reading: its descriptor (closed by the destructor)
// and the names in it, "." and ".." left out.
struct DirectoryNames {
  int Descriptor = -1;
  bool Root = false;
  std::vector<std::string> Names;
  DirectoryNames() = default;
  DirectoryNames(const DirectoryNames&) = delete;
  DirectoryNames& operator=(const DirectoryNames&) = delete;
  ~DirectoryNames() {
    if (Descriptor >= 0) HostClose(Descriptor);
  }
};

uint16_t ReadNames(const std::string& path, DirectoryNames& directory) {
  directory.Descriptor = HostOpen(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory.Descriptor < 0) return DirectoryErrorOf(errno);
  // The stream reads through a descriptor of its own, so ours stays for fstatat.
  int streamDescriptor = dup(directory.Descriptor);
  DIR* stream = streamDescriptor < 0 ? nullptr : HostOpenDirectoryStream(streamDescriptor);
  if (stream == nullptr) {
    if (streamDescriptor >= 0) HostClose(streamDescriptor);
    return DirectoryErrorOf(errno);
  }
  struct stat status;
  bool vanished = fstat(directory.Descriptor, &status) != 0 || status.st_nlink == 0;  // removed while we were in it
  directory.Root = IsRoot(directory.Descriptor);
  errno = 0;
  while (dirent* entry = HostReadDirectory(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") directory.Names.emplace_back(name);
  }
  bool failed = errno != 0 || vanished;
  closedir(stream);
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

}  // namespace

uint16_t ReadHostDirectory(const std::string& path, std::string_view pattern, std::vector<HostEntry>& entries) {
  entries.clear();
  DirectoryNames directory;
  if (uint16_t code = ReadNames(path, directory)) return code;
  if (!directory.Root)
    for (const char* dots : {".", ".."})
      if (MatchesPattern(pattern, dots)) entries.push_back({dots, dots, AttributeOf(directory.Descriptor, dots)});
  size_t first = entries.size();
  std::sort(directory.Names.begin(), directory.Names.end());
  std::vector<std::string> dosNames = AssignDosNames(directory.Names);
  for (size_t i = 0; i < dosNames.size(); ++i) {
    if (!MatchesPattern(pattern, dosNames[i])) continue;
    uint8_t attribute = AttributeOf(directory.Descriptor, directory.Names[i]);
    entries.push_back({std::move(directory.Names[i]), std::move(dosNames[i]), attribute});
  }
  // By DOS name; names alike (only where two aliases meet) in host order.
  std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(first), entries.end(),
                   [](const HostEntry& a, const HostEntry& b) { return a.DosName < b.DosName; });
  return 0;
}

uint16_t FindHostEntry(const std::string& path, std::string_view dosName, HostEntry& found) {
  DirectoryNames directory;
  if (uint16_t code = ReadNames(path, directory)) return code;
  std::string wanted = UpperName(dosName);
  const std::string* match = nullptr;
  for (const std::string& name : directory.Names) {
    if (!StandsFor(name, wanted)) continue;
    if (match != nullptr) return AccessDenied;  // it could mean either file: neither is touched
    match = &name;
  }
  if (match == nullptr) return FileNotFound;
  found = {*match, wanted, AttributeOf(directory.Descriptor, *match)};
  return 0;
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
