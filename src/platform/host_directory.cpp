#include "host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"

namespace {

bool IsRoot(int directory) {
  struct stat here, root;
  return fstat(directory, &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

uint16_t ReadNames(const std::string& path, HostListing& directory) {
  ReleaseListing(directory);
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
  directory.Privileged = geteuid() == 0;
  struct statvfs volume;
  directory.ReadOnlyFileSystem = directory.Privileged && fstatvfs(directory.Descriptor, &volume) == 0 &&
                                 (volume.f_flag & ST_RDONLY) != 0;
  errno = 0;
  while (dirent* entry = HostReadDirectory(stream)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    HostListing::Item item;
    item.Name = static_cast<uint32_t>(directory.Names.size());
    item.Type = entry->d_type;
    directory.Names.append(name);
    directory.Names.push_back('\0');
    directory.Items.push_back(item);
  }
  bool failed = errno != 0 || vanished;
  closedir(stream);
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

// Whether the program may write the regular file; gone tells that it is no
// longer there.
bool IsWritable(const HostListing& directory, const char* name, const struct stat* known, bool& gone) {
  if (!directory.Privileged) {
    if (faccessat(directory.Descriptor, name, W_OK, AT_EACCESS) == 0) return true;
    gone = errno == ENOENT;
    return false;
  }
  // For root access() says yes to nearly everything; a file without write bits is read-only for root too.
  struct stat status;
  if (known == nullptr && fstatat(directory.Descriptor, name, &status, 0) != 0) {
    gone = errno == ENOENT;
    return false;
  }
  return !IsReadOnlyMode(known != nullptr ? *known : status) && !directory.ReadOnlyFileSystem;
}

bool IsHiddenName(std::string_view name) { return name[0] == '.' && name != "." && name != ".."; }

// The attributes a listing shows. The type the directory gave spares a look
// at directories and special files; a link or an unknown type is looked up.
// False for a regular file that has gone.
bool AttributeOf(const HostListing& directory, const char* name, uint8_t type, uint8_t& attribute) {
  uint8_t hidden = IsHiddenName(name) ? HiddenAttribute : 0;
  struct stat status;
  const struct stat* known = nullptr;
  attribute = hidden | SystemAttribute;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    if (fstatat(directory.Descriptor, name, &status, 0) != 0) return true;  // dangling
    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
    known = &status;
  }
  if (type == DT_DIR) attribute = hidden | DirectoryAttribute;
  if (type != DT_REG) return true;
  bool gone = false;
  attribute = hidden | ArchiveAttribute | (IsWritable(directory, name, known, gone) ? 0 : ReadOnlyAttribute);
  return !gone;
}

// Whether a search of mask may show the entry, as far as its name and the
// type the directory gave tell; a link or an unknown type may be anything.
bool MayPassMask(std::string_view name, uint8_t type, uint8_t mask) {
  if (IsHiddenName(name) && (mask & HiddenAttribute) == 0) return false;
  if (type == DT_LNK || type == DT_UNKNOWN || type == DT_REG) return true;
  return (mask & (type == DT_DIR ? DirectoryAttribute : SystemAttribute)) != 0;
}

}  // namespace

HostListing::~HostListing() { ReleaseListing(*this); }

void ReleaseListing(HostListing& listing) {
  if (listing.Descriptor >= 0) HostClose(listing.Descriptor);
  listing.Descriptor = -1;
  // The memory goes too: a listing of a large directory is large.
  std::string().swap(listing.Names);
  std::vector<HostListing::Item>().swap(listing.Items);
}

bool PassesMask(uint8_t attribute, uint8_t mask) {
  constexpr uint8_t Excluding = HiddenAttribute | SystemAttribute | DirectoryAttribute;
  return (attribute & Excluding & ~mask) == 0;
}

uint16_t ListHostDirectory(const std::string& path, std::string_view pattern, uint8_t mask, HostListing& listing) {
  if (uint16_t code = ReadNames(path, listing)) {
    ReleaseListing(listing);
    return code;
  }
  std::vector<std::string_view> hostNames;
  hostNames.reserve(listing.Items.size());
  for (const HostListing::Item& item : listing.Items) hostNames.emplace_back(listing.HostName(item));
  std::vector<std::string> dosNames = AssignDosNames(hostNames);
  std::string wanted = ExpandPattern(pattern);
  std::vector<HostListing::Item> kept;
  for (size_t i = 0; i < dosNames.size(); ++i) {
    HostListing::Item item = listing.Items[i];
    if (!MayPassMask(hostNames[i], item.Type, mask) || !MatchesExpanded(wanted, dosNames[i])) continue;
    item.DosLength = static_cast<uint8_t>(std::min(dosNames[i].size(), sizeof item.DosName));
    std::copy_n(dosNames[i].data(), item.DosLength, item.DosName);
    kept.push_back(item);
  }
  // By DOS name; names alike (only where two aliases meet) in host order.
  std::sort(kept.begin(), kept.end(), [&listing](const HostListing::Item& a, const HostListing::Item& b) {
    if (a.Dos() != b.Dos()) return a.Dos() < b.Dos();
    return std::string_view(listing.HostName(a)) < std::string_view(listing.HostName(b));
  });
  // The dots come first; their names go in last, as the names above point into Names.
  std::vector<HostListing::Item> dots;
  if (!listing.Root && (mask & DirectoryAttribute) != 0)
    for (std::string_view name : {".", ".."})
      if (MatchesExpanded(wanted, name)) {
        HostListing::Item item;
        item.Name = static_cast<uint32_t>(listing.Names.size());
        item.Type = DT_DIR;
        listing.Names.append(name);
        listing.Names.push_back('\0');
        item.DosLength = static_cast<uint8_t>(name.size());
        std::copy_n(name.data(), name.size(), item.DosName);
        dots.push_back(item);
      }
  kept.insert(kept.begin(), dots.begin(), dots.end());
  listing.Items = std::move(kept);
  return 0;
}

bool ListedAttribute(const HostListing& listing, const HostListing::Item& item, uint8_t& attribute) {
  return AttributeOf(listing, listing.HostName(item), item.Type, attribute);
}

uint16_t FindHostEntry(const std::string& path, std::string_view dosName, HostEntry& found) {
  HostListing directory;
  if (uint16_t code = ReadNames(path, directory)) return code;
  std::string wanted = UpperName(dosName);
  bool alias = wanted.find('~') != std::string::npos;
  const HostListing::Item* match = nullptr;
  for (const HostListing::Item& item : directory.Items) {
    std::string_view name = directory.HostName(item);
    // A plain name has as many characters as its host name, and no character
    // takes less than a byte: most names are told apart by length alone.
    if (!alias && (name.size() < wanted.size() ||
                   (name.size() > wanted.size() &&
                    std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))))
      continue;
    if (!StandsFor(name, wanted)) continue;
    if (match != nullptr) return AccessDenied;  // it could mean either file: neither is touched
    match = &item;
  }
  if (match == nullptr) return FileNotFound;
  uint8_t attribute = 0;
  if (!AttributeOf(directory, directory.HostName(*match), match->Type, attribute)) return FileNotFound;
  found = {directory.HostName(*match), wanted, attribute};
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
