#include "host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"

namespace {

// Opens the directory at path into directory and hands each of its names
// ("." and ".." left out) with its type to take.
template <typename Take>
uint16_t ReadNames(const std::string& path, HostListing& directory, Take take) {
  ReleaseListing(directory);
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
  errno = 0;
  while (dirent* entry = HostReadDirectory(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(name, entry->d_type);
  }
  failed = failed || errno != 0;
  HostCloseDirectory(stream);  // only read: a failed close loses nothing
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

// Whether the program may write the regular file; gone tells that it is no
// longer there.
bool IsWritable(const HostListing& directory, const char* name, const struct stat* known, bool& gone) {
  if (!directory.Privileged) {
    if (HostAccessAt(directory.Descriptor, name, W_OK, AT_EACCESS) == 0) return true;
    gone = errno == ENOENT;
    return false;
  }
  // For root access() says yes to nearly everything; a file without write bits is read-only for root too.
  struct stat status;
  if (known == nullptr && HostStatusAt(directory.Descriptor, name, &status, 0) != 0) {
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
    if (HostStatusAt(directory.Descriptor, name, &status, 0) != 0) return true;  // dangling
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

namespace {

void SetDosName(HostListing::Item& item, std::string_view name) {
  item.DosLength = static_cast<uint8_t>(std::min(name.size(), sizeof item.DosName));
  std::fill(std::begin(item.DosName), std::end(item.DosName), '\0');
  std::copy_n(name.data(), item.DosLength, item.DosName);
}

// A DOS name as a number that sorts as the name does: its 12 bytes, big-end
// first, the zeros after a shorter name before any character.
struct SortKey {
  uint64_t High = 0;
  uint32_t Low = 0;
  uint32_t Index = 0;  // of the item
  bool SameName(const SortKey& other) const { return High == other.High && Low == other.Low; }
  bool operator<(const SortKey& other) const {
    return High != other.High ? High < other.High : Low != other.Low ? Low < other.Low : Index < other.Index;
  }
};

SortKey KeyOf(const HostListing::Item& item, uint32_t index) {
  SortKey key;
  for (int i = 0; i < 8; ++i) key.High = key.High << 8 | static_cast<uint8_t>(item.DosName[i]);
  for (int i = 8; i < 12; ++i) key.Low = key.Low << 8 | static_cast<uint8_t>(item.DosName[i]);
  key.Index = index;
  return key;
}

}  // namespace

uint16_t ListHostDirectory(const std::string& path, std::string_view pattern, uint8_t mask, HostListing& listing) {
  uint16_t code = ReadNames(path, listing, [&listing](std::string_view name, uint8_t type) {
    HostListing::Item item;
    item.Name = static_cast<uint32_t>(listing.Names.size());
    item.Type = type;
    listing.Names.append(name);
    listing.Names.push_back('\0');
    listing.Items.push_back(item);
  });
  if (code != 0) {
    ReleaseListing(listing);
    return code;
  }
  std::vector<HostListing::Item>& items = listing.Items;
  // The plain names, sorted, show which host names share one (they differ
  // only in case): those, and the names that do not fit, take their aliases.
  // This is AssignDosNames over the whole directory, without a string kept
  // for every name.
  std::vector<SortKey> plain;
  plain.reserve(items.size());
  for (uint32_t i = 0; i < items.size(); ++i) {
    std::string name = PlainDosName(listing.HostName(items[i]));
    if (name.empty()) continue;
    SetDosName(items[i], name);
    plain.push_back(KeyOf(items[i], i));
  }
  std::sort(plain.begin(), plain.end());
  std::vector<bool> aliased(items.size(), true);
  for (size_t k = 0; k < plain.size(); ++k)
    aliased[plain[k].Index] = (k > 0 && plain[k - 1].SameName(plain[k])) ||
                              (k + 1 < plain.size() && plain[k + 1].SameName(plain[k]));
  std::vector<SortKey>().swap(plain);

  std::string wanted = ExpandPattern(pattern);
  std::vector<SortKey> kept;
  for (uint32_t i = 0; i < items.size(); ++i) {
    HostListing::Item& item = items[i];
    if (aliased[i]) SetDosName(item, AliasOf(listing.HostName(item)));
    if (MayPassMask(listing.HostName(item), item.Type, mask) && MatchesExpanded(wanted, item.Dos()))
      kept.push_back(KeyOf(item, i));
  }
  // By DOS name; names alike (only where two aliases meet) in host order.
  std::sort(kept.begin(), kept.end(), [&listing, &items](const SortKey& a, const SortKey& b) {
    if (!a.SameName(b)) return a < b;
    return std::strcmp(listing.HostName(items[a.Index]), listing.HostName(items[b.Index])) < 0;
  });
  std::vector<HostListing::Item> listed;
  listed.reserve(kept.size() + 2);
  // The dots come first.
  if (!listing.Root && (mask & DirectoryAttribute) != 0)
    for (std::string_view name : {".", ".."})
      if (MatchesExpanded(wanted, name)) {
        HostListing::Item item;
        item.Name = static_cast<uint32_t>(listing.Names.size());
        item.Type = DT_DIR;
        listing.Names.append(name);
        listing.Names.push_back('\0');
        SetDosName(item, name);
        listed.push_back(item);
      }
  for (const SortKey& key : kept) listed.push_back(items[key.Index]);
  items = std::move(listed);
  return 0;
}

bool ListedAttribute(const HostListing& listing, const HostListing::Item& item, uint8_t& attribute) {
  return AttributeOf(listing, listing.HostName(item), item.Type, attribute);
}

uint16_t FindHostEntry(const std::string& path, std::string_view dosName, HostEntry& found) {
  std::string wanted = UpperName(dosName);
  bool alias = wanted.find('~') != std::string::npos;
  std::string match;
  uint8_t matchType = 0;
  int matches = 0;
  HostListing directory;  // only its descriptor: the names are looked at as they are read
  uint16_t code = ReadNames(path, directory, [&](std::string_view name, uint8_t type) {
    // A plain name has as many characters as its host name, and no character
    // takes less than a byte: most names are told apart by length alone.
    if (!alias && (name.size() < wanted.size() ||
                   (name.size() > wanted.size() &&
                    std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; }))))
      return;
    if (!StandsFor(name, wanted)) return;
    if (++matches == 1) {
      match = name;
      matchType = type;
    }
  });
  if (code != 0) return code;
  if (matches > 1) return AccessDenied;  // it could mean either file: neither is touched
  if (matches == 0) return FileNotFound;
  uint8_t attribute = 0;
  if (!AttributeOf(directory, match.c_str(), matchType, attribute)) return FileNotFound;
  found = {match, wanted, attribute};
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
