#include "host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"

namespace {

// A directory opened for reading: its descriptor (closed by the destructor)
// and the names in it, "." and ".." left out, by host name, with the types
// the directory gives for them (DT_REG, DT_DIR, ..., DT_UNKNOWN).
struct DirectoryNames {
  int Descriptor = -1;
  bool Root = false;
  bool Privileged = false;          // root, who may write what access() allows anyone
  bool ReadOnlyFileSystem = false;  // known only where privileged
  std::vector<std::string> Names;
  std::vector<uint8_t> Types;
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
  int streamDescriptor = HostDuplicate(directory.Descriptor);
  DIR* stream = streamDescriptor < 0 ? nullptr : HostOpenDirectoryStream(streamDescriptor);
  if (stream == nullptr) {
    if (streamDescriptor >= 0) HostClose(streamDescriptor);
    return DirectoryErrorOf(errno);
  }
  // A directory removed while we were in it, or one we cannot tell from the
  // root or (for root, who may write anything) from a read-only volume, is
  // not listed: a listing would show it wrong.
  struct stat status, root;
  bool failed = HostStatus(directory.Descriptor, &status) != 0 || status.st_nlink == 0 ||
                HostStatusOfPath("/", &root) != 0;
  directory.Root = !failed && status.st_dev == root.st_dev && status.st_ino == root.st_ino;
  directory.Privileged = geteuid() == 0;
  struct statvfs volume;
  if (!failed && directory.Privileged) {
    failed = HostVolumeStatus(directory.Descriptor, &volume) != 0;
    directory.ReadOnlyFileSystem = !failed && (volume.f_flag & ST_RDONLY) != 0;
  }
  std::vector<std::pair<std::string, uint8_t>> named;
  errno = 0;
  while (dirent* entry = HostReadDirectory(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") named.emplace_back(name, entry->d_type);
  }
  failed = failed || errno != 0;
  HostCloseDirectory(stream);  // only read: a failed close loses nothing
  std::sort(named.begin(), named.end());
  for (auto& [name, type] : named) {
    directory.Names.push_back(std::move(name));
    directory.Types.push_back(type);
  }
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

bool IsWritable(const DirectoryNames& directory, const char* name, const struct stat* known) {
  if (!directory.Privileged) return HostAccessAt(directory.Descriptor, name, W_OK, AT_EACCESS) == 0;
  // For root access() says yes to nearly everything; a file without write bits is read-only for root too.
  struct stat status;
  if (known == nullptr && HostStatusAt(directory.Descriptor, name, &status, 0) != 0) return false;
  return !IsReadOnlyMode(known != nullptr ? *known : status) && !directory.ReadOnlyFileSystem;
}

// The attributes a listing shows. The type the directory gave spares a look
// at directories and special files; a link or an unknown type is looked up.
uint8_t AttributeOf(const DirectoryNames& directory, const std::string& name, uint8_t type) {
  uint8_t hidden = name[0] == '.' && name != "." && name != ".." ? HiddenAttribute : 0;
  struct stat status;
  const struct stat* known = nullptr;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    if (HostStatusAt(directory.Descriptor, name.c_str(), &status, 0) != 0) return hidden | SystemAttribute;  // dangling
    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
    known = &status;
  }
  if (type == DT_DIR) return hidden | DirectoryAttribute;
  if (type != DT_REG) return hidden | SystemAttribute;
  return hidden | ArchiveAttribute | (IsWritable(directory, name.c_str(), known) ? 0 : ReadOnlyAttribute);
}

}  // namespace

uint16_t ReadHostDirectory(const std::string& path, std::string_view pattern, std::vector<HostEntry>& entries) {
  entries.clear();
  DirectoryNames directory;
  if (uint16_t code = ReadNames(path, directory)) return code;
  std::string wanted = ExpandPattern(pattern);
  if (!directory.Root)
    for (const char* dots : {".", ".."})
      if (MatchesExpanded(wanted, dots)) entries.push_back({dots, dots, AttributeOf(directory, dots, DT_DIR)});
  size_t first = entries.size();
  std::vector<std::string> dosNames = AssignDosNames(directory.Names);
  for (size_t i = 0; i < dosNames.size(); ++i) {
    if (!MatchesExpanded(wanted, dosNames[i])) continue;
    uint8_t attribute = AttributeOf(directory, directory.Names[i], directory.Types[i]);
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
  size_t match = directory.Names.size();
  for (size_t i = 0; i < directory.Names.size(); ++i) {
    if (!NamesHostFile(directory.Names[i], wanted)) continue;
    if (match != directory.Names.size()) return AccessDenied;  // it could mean either file: neither is touched
    match = i;
  }
  if (match == directory.Names.size()) return FileNotFound;
  found = {directory.Names[match], wanted, AttributeOf(directory, directory.Names[match], directory.Types[match])};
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
