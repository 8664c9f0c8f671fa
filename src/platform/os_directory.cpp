#include "os_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "directory.h"
#include "dos_errors.h"
#include "dos_names.h"
#include "host_files/os_calls.h"
#include "machine/pc.h"

namespace {

// Opens the directory at path into directory (whatever it held goes). One
// we cannot tell from the root or (for root, who may write anything) from a
// read-only volume is not listed: a listing would show it wrong. A directory
// removed while we were in it holds no names, and is listed with its dots
// only, the way out. size is what the host gives as the directory's size.
uint16_t OpenDirectory(const std::string& path, OsListing& directory, off_t& size) {
  ReleaseListing(directory);
  directory.Descriptor = OsOpen(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory.Descriptor < 0) return DirectoryErrorOf(errno);
  struct stat status, root;
  bool failed = OsStatus(directory.Descriptor, &status) != 0 || OsStatusOfPath("/", &root) != 0;
  directory.Root = !failed && status.st_dev == root.st_dev && status.st_ino == root.st_ino;
  directory.Privileged = geteuid() == 0;
  size = failed ? 0 : status.st_size;
  struct statvfs volume;
  if (!failed && directory.Privileged) {
    failed = OsVolumeStatus(directory.Descriptor, &volume) != 0;
    directory.ReadOnlyFileSystem = !failed && (volume.f_flag & ST_RDONLY) != 0;
  }
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

// Hands each name of the open directory ("." and ".." left out) with its
// type to take.
template <typename Take>
uint16_t ReadNames(OsListing& directory, Take take) {
  // The stream reads through a descriptor of its own, so ours stays for fstatat.
  int streamDescriptor = OsDuplicate(directory.Descriptor);
  DIR* stream = streamDescriptor < 0 ? nullptr : OsOpenDirectoryStream(streamDescriptor);
  if (stream == nullptr) {
    if (streamDescriptor >= 0) OsClose(streamDescriptor);
    return DirectoryErrorOf(errno);
  }
  errno = 0;
  while (dirent* entry = OsReadDirectory(stream)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(name, entry->d_type);
  }
  bool failed = errno != 0;
  OsCloseDirectory(stream);  // only read: a failed close loses nothing
  return failed ? uint16_t{PathNotFound} : uint16_t{0};
}

// The look-up that tells whether the program may write a regular file: for
// root access() says yes to nearly everything, and a file without write bits
// is read-only for root too.
OsLookUp WritingLookUp(const OsListing& directory, const char* name) {
  OsLookUp lookUp;
  lookUp.Name = name;
  lookUp.Call = directory.Privileged ? OsCall::Status : OsCall::Access;
  return lookUp;
}

// What a regular file's look-up found.
enum LookUpResult : uint8_t { Writable = 1, ReadOnly, Gone };

LookUpResult ResultOf(const OsListing& directory, const OsLookUp& lookUp) {
  if (lookUp.Result != 0) return lookUp.Error == ENOENT ? Gone : ReadOnly;
  if (lookUp.Call == OsCall::Access) return Writable;
  return IsReadOnlyMode(lookUp.Mode) || directory.ReadOnlyFileSystem ? ReadOnly : Writable;
}

// Whether the program may write the regular file, or that it is gone. known
// is its status where a link's look-up already gave it.
LookUpResult WritingResult(const OsListing& directory, const char* name, const struct stat* known) {
  OsLookUp lookUp = WritingLookUp(directory, name);
  if (known != nullptr && directory.Privileged) lookUp.Mode = known->st_mode;
  else OsLookUpMany(directory.Descriptor, &lookUp, 1, RunSideBySide);
  return ResultOf(directory, lookUp);
}

bool IsHiddenName(std::string_view name) { return name[0] == '.' && name != "." && name != ".."; }

// A regular file's attributes from its look-up; false when it has gone.
bool RegularFileAttribute(const char* name, LookUpResult result, uint8_t& attribute) {
  attribute = static_cast<uint8_t>((IsHiddenName(name) ? HiddenAttribute : 0) | ArchiveAttribute |
                                   (result == Writable ? 0 : ReadOnlyAttribute));
  return result != Gone;
}

// The attributes a listing shows. The type the directory gave spares a look
// at directories and special files; a link or an unknown type is looked up.
// False for a regular file that has gone.
bool AttributeOf(const OsListing& directory, const char* name, uint8_t type, uint8_t& attribute) {
  uint8_t hidden = IsHiddenName(name) ? HiddenAttribute : 0;
  struct stat status;
  const struct stat* known = nullptr;
  attribute = hidden | SystemAttribute;
  if (type == DT_LNK || type == DT_UNKNOWN) {
    if (OsStatusAt(directory.Descriptor, name, &status, 0) != 0) return true;  // dangling
    type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_FIFO;
    known = &status;
  }
  if (type == DT_DIR) attribute = hidden | DirectoryAttribute;
  if (type != DT_REG) return true;
  return RegularFileAttribute(name, WritingResult(directory, name, known), attribute);
}

// Whether a search of mask may show the entry, as far as its name and the
// type the directory gave tell; a link or an unknown type may be anything.
bool MayPassMask(std::string_view name, uint8_t type, uint8_t mask) {
  if (IsHiddenName(name) && (mask & HiddenAttribute) == 0) return false;
  if (type == DT_LNK || type == DT_UNKNOWN || type == DT_REG) return true;
  return (mask & (type == DT_DIR ? DirectoryAttribute : SystemAttribute)) != 0;
}

// glibc's calls; a browser's memory only grows, whatever its C library does.
void GiveBackFreeMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// A large listing's buffers are mappings of their own, which go back whole
// when they are freed. Left to itself, glibc raises its threshold for that to
// the size of the first such buffer freed, and the next listing's buffers
// come from the program thread's heap, whose top malloc_trim does not give
// back: 12 MB held among 1,000,000 entries.
void KeepLargeBuffersMapped() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);  // a setting, the same every time
#endif
}

}  // namespace

OsListing::~OsListing() { ReleaseListing(*this); }

void ReleaseListing(OsListing& listing) {
  if (listing.Descriptor >= 0) OsClose(listing.Descriptor);
  listing.Descriptor = -1;
  // The memory goes too, back to the system: a listing of a large directory
  // is large, and a small one's return costs next to nothing.
  bool held = listing.Items.capacity() != 0;
  std::string().swap(listing.Names);
  std::vector<OsListing::Item>().swap(listing.Items);
  listing.LookedUpTo = listing.Stretch = 0;
  if (held) GiveBackFreeMemory();
}

bool PassesMask(uint8_t attribute, uint8_t mask) {
  constexpr uint8_t Excluding = HiddenAttribute | SystemAttribute | DirectoryAttribute;
  return (attribute & Excluding & ~mask) == 0;
}

namespace {

// A directory's size is the host's to give; past this it is not taken as a
// measure of its names.
constexpr size_t MostRoomReserved = size_t{64} << 20;

// Marks, in an item's type while a listing is made, a name that fits as it is.
constexpr uint8_t PlainMark = 0x80;

void SetDosName(OsListing::Item& item, std::string_view name) {
  item.DosLength = static_cast<uint8_t>(std::min(name.size(), sizeof item.DosName));
  std::fill(std::begin(item.DosName), std::end(item.DosName), '\0');
  std::copy_n(name.data(), item.DosLength, item.DosName);
}

// DOS names in order, compared as their 12 bytes taken big-end first (the
// zeros after a shorter name come before any character); names alike (only
// where two aliases meet) in host order.
uint64_t HighBytes(const OsListing::Item& item) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, item.DosName, 8);
  return std::endian::native == std::endian::little ? __builtin_bswap64(bytes) : bytes;
}

uint32_t LowBytes(const OsListing::Item& item) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, item.DosName + 8, 4);
  return std::endian::native == std::endian::little ? __builtin_bswap32(bytes) : bytes;
}

bool SameDosName(const OsListing::Item& a, const OsListing::Item& b) {
  return HighBytes(a) == HighBytes(b) && LowBytes(a) == LowBytes(b);
}

void SortListing(OsListing& listing) {
  std::sort(listing.Items.begin(), listing.Items.end(), [&listing](const OsListing::Item& a, const OsListing::Item& b) {
    if (HighBytes(a) != HighBytes(b)) return HighBytes(a) < HighBytes(b);
    if (LowBytes(a) != LowBytes(b)) return LowBytes(a) < LowBytes(b);
    return std::strcmp(listing.HostName(a), listing.HostName(b)) < 0;
  });
}

// Whether the running search of the listing may show the item, as far as its
// name and the type the directory gave tell.
bool Shows(const OsListing& listing, const OsListing::Item& item) {
  if (listing.DirectoriesOnly && item.Type == DT_REG) return false;
  return MayPassMask(listing.HostName(item), item.Type, listing.Mask) && MatchesExpanded(listing.Wanted, item.Dos());
}

}  // namespace

uint16_t ListOsDirectory(const std::string& path, OsListing& listing) {
  KeepLargeBuffersMapped();
  off_t size = 0;
  uint16_t code = OpenDirectory(path, listing, size);
  // Room at once for as many names as a directory of its size can hold (no
  // entry takes less than 12 bytes of it), so that a large listing is not
  // copied as it grows: what is never written of the room stays untouched.
  if (code == 0 && size > 0) {
    size_t bytes = std::min(static_cast<size_t>(size), MostRoomReserved);
    listing.Items.reserve(bytes / 12);
    listing.Names.reserve(bytes);
  }
  if (code == 0)
    code = ReadNames(listing, [&listing](std::string_view name, uint8_t type) {
      OsListing::Item item;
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
  std::vector<OsListing::Item>& items = listing.Items;
  // The plain names, sorted, show which host names share one (they differ
  // only in case): those, and the names that do not fit, take their aliases.
  // This is AssignDosNames over the whole directory, sorting the listing
  // itself rather than a string for every name.
  for (size_t i = 0; i < items.size(); ++i) {
    std::string name = PlainDosName(listing.HostName(items[i]));
    if (name.empty()) continue;
    SetDosName(items[i], name);
    items[i].Type |= PlainMark;
  }
  SortListing(listing);
  std::vector<bool> aliased(items.size(), true);
  for (size_t k = 0; k < items.size(); ++k)
    aliased[k] = (items[k].Type & PlainMark) == 0 ||
                 (k > 0 && (items[k - 1].Type & PlainMark) != 0 && SameDosName(items[k - 1], items[k])) ||
                 (k + 1 < items.size() && (items[k + 1].Type & PlainMark) != 0 && SameDosName(items[k + 1], items[k]));
  bool anyAlias = false;
  for (size_t k = 0; k < items.size(); ++k) {
    items[k].Type &= static_cast<uint8_t>(~PlainMark);
    if (!aliased[k]) continue;
    SetDosName(items[k], AliasOf(listing.HostName(items[k])));
    anyAlias = true;
  }
  std::vector<bool>().swap(aliased);
  // The aliases go to their places among the plain names, which are in order.
  if (anyAlias) SortListing(listing);
  // The dots come first.
  std::vector<OsListing::Item> dots;
  if (!listing.Root)
    for (std::string_view name : {".", ".."}) {
      OsListing::Item item;
      item.Name = static_cast<uint32_t>(listing.Names.size());
      item.Type = DT_DIR;
      listing.Names.append(name);
      listing.Names.push_back('\0');
      SetDosName(item, name);
      dots.push_back(item);
    }
  items.insert(items.begin(), dots.begin(), dots.end());
  // What making the listing took is free again: give it back, rather than
  // keep the program's memory at that high-water mark.
  GiveBackFreeMemory();
  return 0;
}

void ChooseListed(OsListing& listing, std::string_view pattern, uint8_t mask, bool directoriesOnly) {
  listing.Wanted = ExpandPattern(pattern);
  listing.Mask = mask;
  listing.DirectoriesOnly = directoriesOnly;
  if (listing.LookedUpTo != 0)
    for (OsListing::Item& item : listing.Items) item.LookedUp = 0;
  listing.LookedUpTo = listing.Stretch = 0;
}

namespace {

// A listing is looked up ahead in stretches that double from one entry the
// search shows, so that a search that stops early asks for few more than it
// takes, the first entries are looked at as they are handed out, and the
// cost of an entry is the same in a directory of any size.
constexpr size_t FirstStretch = 1, LongestStretch = 8192;

void LookUpAhead(OsListing& listing, size_t first) {
  listing.Stretch = listing.Stretch == 0 ? FirstStretch : std::min(listing.Stretch * 2, LongestStretch);
  std::vector<size_t> indices;
  std::vector<OsLookUp> lookUps;
  size_t end = first;
  for (size_t shown = 0; end < listing.Items.size() && shown < listing.Stretch; ++end) {
    const OsListing::Item& item = listing.Items[end];
    if (!Shows(listing, item)) continue;
    ++shown;
    if (item.Type != DT_REG) continue;
    indices.push_back(end);
    lookUps.push_back(WritingLookUp(listing, listing.HostName(item)));
  }
  if (!lookUps.empty()) OsLookUpMany(listing.Descriptor, lookUps.data(), lookUps.size(), RunSideBySide);
  for (size_t k = 0; k < indices.size(); ++k) listing.Items[indices[k]].LookedUp = ResultOf(listing, lookUps[k]);
  listing.LookedUpTo = end;
}

}  // namespace

bool ListedAttribute(OsListing& listing, size_t index, uint8_t& attribute) {
  const OsListing::Item& item = listing.Items[index];
  if (!Shows(listing, item)) return false;
  // A search of directories looks no file up; its links and unknown types
  // are looked at one by one.
  if (!listing.DirectoriesOnly && index >= listing.LookedUpTo) LookUpAhead(listing, index);
  if (item.LookedUp == 0) return AttributeOf(listing, listing.HostName(item), item.Type, attribute);
  return RegularFileAttribute(listing.HostName(item), static_cast<LookUpResult>(item.LookedUp), attribute);
}

namespace {

// A plain DOS name of printable ASCII stands only for the host names spelled
// as it is but for the case of its letters: no other character becomes one
// of those in code page 437. Where the directory is large, looking up each
// spelling costs less than reading every name (each spelling of a letter
// doubles them; the directory's size is taken as 256 bytes for each lookup).
// False where the lookups cannot tell, and the names must be read: one failed
// for another reason than a missing name, or two spellings are one file (a
// volume that ignores case, or links, which a reading tells apart).
bool LookUpSpellings(const OsListing& directory, off_t size, const std::string& wanted, int& matches,
                     std::string& match, uint8_t& matchType) {
  bool printable = std::all_of(wanted.begin(), wanted.end(), [](char c) { return c > ' ' && c < 0x7F; });
  if (!printable || wanted.find(AliasMark) != std::string::npos || CheckDosName(wanted) != 0) return false;
  std::vector<size_t> letters;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (wanted[i] >= 'A' && wanted[i] <= 'Z') letters.push_back(i);
  if ((off_t{256} << letters.size()) > size) return false;
  std::vector<std::pair<dev_t, ino_t>> files;
  for (uint32_t lower = 0; lower < (uint32_t{1} << letters.size()); ++lower) {
    std::string spelling = wanted;
    for (size_t k = 0; k < letters.size(); ++k)
      if ((lower >> k & 1) != 0) spelling[letters[k]] = static_cast<char>(spelling[letters[k]] - 'A' + 'a');
    struct stat status;
    if (OsStatusAt(directory.Descriptor, spelling.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return false;
    }
    std::pair<dev_t, ino_t> file{status.st_dev, status.st_ino};
    if (std::find(files.begin(), files.end(), file) != files.end()) return false;
    files.push_back(file);
    if (++matches == 1) {
      match = spelling;
      matchType = static_cast<uint8_t>(IFTODT(status.st_mode));
    }
  }
  return true;
}

}  // namespace

uint16_t FindOsEntry(const std::string& path, std::string_view dosName, OsEntry& found) {
  std::string wanted = UpperName(dosName);
  bool alias = wanted.find(AliasMark) != std::string::npos;
  std::string match;
  uint8_t matchType = 0;
  int matches = 0;
  OsListing directory;  // only its descriptor: the names are looked at as they are read
  off_t size = 0;
  uint16_t code = OpenDirectory(path, directory, size);
  if (code != 0) return code;
  if (!LookUpSpellings(directory, size, wanted, matches, match, matchType)) {
    matches = 0;
    code = ReadNames(directory, [&](std::string_view name, uint8_t type) {
      // A plain name has as many characters as its host name, and no character
      // takes less than a byte; an ASCII one is the host name in capitals. So
      // most names are told apart without making their DOS names.
      if (!alias) {
        if (name.size() < wanted.size()) return;
        bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
        if (ascii && (name.size() != wanted.size() || UpperName(name) != wanted)) return;
      }
      if (!NamesHostFile(name, wanted)) return;
      if (++matches == 1) {
        match = name;
        matchType = type;
      }
    });
    if (code != 0) return code;
  }
  if (matches > 1) return AccessDenied;  // it could mean either file: neither is touched
  if (matches == 0) return FileNotFound;
  uint8_t attribute = 0;
  if (!AttributeOf(directory, match.c_str(), matchType, attribute)) return FileNotFound;
  found = {match, wanted, attribute};
  return 0;
}

bool IsReadOnlyMode(mode_t mode) { return (mode & 0222) == 0; }
bool IsReadOnlyMode(const struct stat& status) { return IsReadOnlyMode(status.st_mode); }

uint16_t FileErrorOf(int error) {
  switch (error) {
    case ENOENT:
      return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return PathNotFound;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFiles;
    default:
      return AccessDenied;
  }
}

uint16_t DirectoryErrorOf(int error) { return error == ENOENT ? uint16_t{PathNotFound} : FileErrorOf(error); }

uint16_t WriteErrorOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
      return DiskWriteError;
    default:
      return FileErrorOf(error);
  }
}
