#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "dos_errors.h"
#include "dos_names.h"
#include "host_files/new_files.h"
#include "host_files/os_calls.h"
#include "host_files/path_parts.h"
#include "os_directory.h"
#include "runtime.h"

namespace {

void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) OsClose(descriptor);
  descriptor = -1;
}

// Records of files in one directory share one descriptor of it, so that a
// history of a thousand loads from a directory holds one descriptor, not a
// thousand. A descriptor held keeps its directory's inode, which therefore
// names it while it is held.
struct SharedDirectory {
  int Descriptor = -1;
  dev_t Device = 0;
  ino_t Inode = 0;
  int Holders = 0;
};
std::vector<SharedDirectory> SharedDirectories;

SharedDirectory* SharedDirectoryOf(int descriptor) {
  for (SharedDirectory& shared : SharedDirectories)
    if (shared.Descriptor == descriptor) return &shared;
  return nullptr;
}

// A directory just opened for a record: the descriptor already shared for
// it where there is one (the new one closed), else this one, now shared.
int ShareDirectory(int opened) {
  struct stat status;
  if (opened < 0 || OsStatus(opened, &status) != 0) return opened;  // kept unshared, its own
  for (SharedDirectory& shared : SharedDirectories)
    if (shared.Device == status.st_dev && shared.Inode == status.st_ino) {
      OsClose(opened);
      ++shared.Holders;
      return shared.Descriptor;
    }
  SharedDirectories.push_back({opened, status.st_dev, status.st_ino, 1});
  return opened;
}

// Another holder of a record's directory; -1 where it cannot be held.
int HoldDirectory(int descriptor) {
  if (SharedDirectory* shared = SharedDirectoryOf(descriptor)) {
    ++shared->Holders;
    return descriptor;
  }
  return OsDuplicate(descriptor);
}

void LetGoOfDirectory(int& descriptor) {
  SharedDirectory* shared = descriptor < 0 ? nullptr : SharedDirectoryOf(descriptor);
  if (shared != nullptr && --shared->Holders > 0) {
    descriptor = -1;
    return;
  }
  if (shared != nullptr) SharedDirectories.erase(SharedDirectories.begin() + (shared - SharedDirectories.data()));
  CloseQuietly(descriptor);
}

// The directory that holds the file itself, and its name there: for a link
// its target, -1 where that could not be told.
int DirectoryOfFile(const FileRecord& record) {
  return record.ThroughLink ? record.FileDirectoryHandle : record.DirectoryHandle;
}

std::string NameOfFile(const FileRecord& record) {
  return std::string(record.ThroughLink ? record.FileHostName.View() : record.HostName.View());
}

FileStamp StampOf(const struct stat& status) {
  return {static_cast<uint64_t>(status.st_dev),
          static_cast<uint64_t>(status.st_ino),
          status.st_size,
          status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec,
          status.st_ctim.tv_sec,
          status.st_ctim.tv_nsec};
}

void DiscardNewFile(const FileHandle& file, String& name, int& handle) {
  if (name.Length > 0) OsUnlink(DirectoryOfFile(file.Place), std::string(name.View()).c_str());
  name.Length = 0;
  CloseQuietly(handle);
}

void DiscardCopy(FileHandle& file) { DiscardNewFile(file, file.CopyName, file.CopyHandle); }
void DiscardBackup(FileHandle& file) { DiscardNewFile(file, file.BackupCopyName, file.BackupHandle); }

// Lets go of everything the handle holds; its name, record size, backup
// wish and the stamp of the file stay.
void ReleaseHandle(FileHandle& file) {
  DiscardCopy(file);
  DiscardBackup(file);
  CloseQuietly(file.SystemHandle);
  FileStamp stamp = file.Place.Stamp;
  ForgetFile(file.Place);
  file.Place.Stamp = stamp;
  file.Open = false;
  file.SafeWrites = false;
  file.WriteFailed = false;
  file.InPlace = false;
  file.CopyMode = 0;
  file.BackupUnchanged = false;
  file.OldSize = 0;
  file.Position = 0;
  file.OldBytes.clear();
}

void FailOpening(FileHandle& file, uint16_t code, const char* operation) {
  int error = errno;
  ReleaseHandle(file);
  file.Place.Stamp = {};
  NoteFailedCall(operation, file.Name.View(), error);
  SetIoError(code);
}

// Where reads and writes go: the copy once there is one.
int DataHandle(const FileHandle& file) { return file.CopyHandle >= 0 ? file.CopyHandle : file.SystemHandle; }

// Runs step(done) until count bytes are moved or it fails; the bytes moved.
template <typename Step>
size_t MoveFully(size_t count, Step step) {
  size_t done = 0;
  while (done < count) {
    ssize_t moved = step(done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) break;
    done += static_cast<size_t>(moved);
  }
  return done;
}

bool WriteFullyAt(int descriptor, const uint8_t* bytes, size_t count, off_t at) {
  return MoveFully(count, [&](size_t done) {
           return OsWriteAt(descriptor, bytes + done, count - done, at + static_cast<off_t>(done));
         }) == count;
}

// The host directory to look in and the DOS name to look for. Only a
// handle for an existing file may name another directory, by absolute path.
uint16_t SplitName(std::string_view name, bool pathAllowed, std::string& directory, std::string& dosName) {
  PathParts parts = SplitPath(name);
  directory = ".";
  if (!parts.Directory.empty()) {
    if (!pathAllowed || name[0] != '/' || name.find('\0') != std::string_view::npos) return PathNotFound;
    directory = parts.Directory;
  }
  dosName = parts.Name;
  return CheckDosName(dosName);
}

// The first step of opening: the handle let go of, the entry that its name
// stands for found (FileNotFound when there is none), and the directory
// that holds it held.
uint16_t LookUpName(FileHandle& file, uint16_t recordSize, bool pathAllowed, std::string& dosName, OsEntry& entry) {
  ReleaseHandle(file);
  file.Place.Stamp = {};
  file.RecordSize = recordSize;
  std::string directory;
  errno = 0;  // a name refused before any host call has no host error
  uint16_t code = SplitName(file.Name.View(), pathAllowed, directory, dosName);
  if (code == 0) code = FindOsEntry(directory, dosName, entry);
  if (code != 0 && code != FileNotFound) return code;
  file.Place.DirectoryHandle = ShareDirectory(OsOpen(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (file.Place.DirectoryHandle < 0) return DirectoryErrorOf(errno);
  return code;
}

// Only a regular file that may be written: a FIFO would block the program,
// and DOS refuses to open a read-only file for writing. With O_NOFOLLOW a
// name that is a link is refused too.
uint16_t OpenWritableFile(int directory, const char* name, int flags, int& descriptor, struct stat& status) {
  descriptor = OsOpenAt(directory, name, O_RDWR | O_NONBLOCK | O_CLOEXEC | flags, 0666);
  if (descriptor < 0 && (flags & O_NOFOLLOW) != 0 && errno == ELOOP) return AccessDenied;
  if (descriptor < 0) return FileErrorOf(errno);
  bool regular = OsStatus(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (regular && !IsReadOnlyMode(status)) return 0;
  CloseQuietly(descriptor);
  // What the host tells anyone but root, or the platform's own refusal; not
  // ELOOP, by which callers tell a link.
  errno = regular ? EACCES : 0;
  return AccessDenied;
}

bool IsFileAt(int directory, const std::string& name, const struct stat& opened) {
  struct stat there;
  return OsStatusAt(directory, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(there.st_mode) &&
         there.st_dev == opened.st_dev && there.st_ino == opened.st_ino;
}

// Where the file a link leads to lies, so that its copy goes beside it;
// left unknown where the path is too long to be resolved.
void FindLinkedFile(FileRecord& place, const struct stat& opened) {
  char real[PATH_MAX];
  std::string linkPath = "/proc/self/fd/" + std::to_string(place.DirectoryHandle) + "/" +
                         std::string(place.HostName.View());
  if (OsRealPath(linkPath.c_str(), real) == nullptr) return;
  PathParts parts = SplitPath(real);  // real is absolute: it has a directory
  std::string parent(parts.Directory), name(parts.Name);
  int directory = OsOpen(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0 && IsFileAt(directory, name, opened)) {
    place.FileDirectoryHandle = ShareDirectory(directory);
    StoreText(place.FileHostName, name);
  } else {
    CloseQuietly(directory);
  }
}

// A new empty file beside the file, as every save makes one; copyName holds
// its hidden name while it has one.
int NewCopyFile(int directory, String& copyName) {
  NewFile copy;
  bool made = StartNewFile(directory, copy);
  StoreText(copyName, copy.Name);
  return made ? copy.Handle : -1;
}

// A directory the user may not write in: the file is written in place.
bool LacksRights(int error) { return error == EACCES || error == EPERM || error == EROFS; }

#ifdef SEEK_DATA
constexpr int SeekData = SEEK_DATA;
constexpr int SeekHole = SEEK_HOLE;
#else
// A C library that knows no holes (emscripten's): the seek fails with EINVAL,
// and the whole file is copied as data.
constexpr int SeekData = 3;
constexpr int SeekHole = 4;
#endif

// The first size bytes of from into to, holes left as holes: a sparse
// file of gigabytes costs only its data. errno tells why on false.
bool CopyBytes(int from, int to, off_t size) {
  uint8_t block[65536];
  for (off_t at = 0; at < size;) {
    off_t data = OsSeek(from, at, SeekData);
    if (data < 0 && errno == ENXIO) break;  // nothing but a hole is left
    if (data < 0 && errno != EINVAL) return false;
    off_t end = data < 0 ? size : OsSeek(from, data, SeekHole);
    if (end < 0) return false;
    if (data < 0) data = at;  // a file system that does not tell holes: all data
    for (end = std::min(end, size); data < end;) {
      ssize_t got = OsReadAt(from, block, static_cast<size_t>(std::min<off_t>(end - data, sizeof block)), data);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        if (got == 0) errno = EIO;  // the file shrank under us
        return false;
      }
      if (!WriteFullyAt(to, block, static_cast<size_t>(got), data)) return false;
      data += got;
    }
    at = end;
  }
  return OsTruncate(to, size) == 0;
}

// Makes the copy lasting and puts it in place of target in the directory,
// naming it first where it has no name yet.
uint16_t PutCopyInPlace(int directory, int copy, String& copyName, const std::string& target) {
  NewFile placed{copy, std::string(copyName.View())};
  bool done = PlaceNewFile(directory, placed, target, true);
  int error = errno;
  StoreText(copyName, placed.Name);
  return done ? 0 : WriteErrorOf(error);
}

// Names of security's namespace are the system's to give a new file (its
// label), not the save's to copy.
bool IsCopiedAttribute(std::string_view name) { return !name.starts_with("security."); }

// The names of a file's extended attributes; none on a file system that has
// none. False where they cannot be told.
bool AttributeNames(int descriptor, std::vector<std::string>& names) {
  names.clear();
  std::vector<char> list;
  for (int tries = 0; tries < 4; ++tries) {  // the list may grow between the two calls
    ssize_t size = OsListAttributes(descriptor, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.resize(static_cast<size_t>(size));
    ssize_t got = size == 0 ? 0 : OsListAttributes(descriptor, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    for (size_t at = 0; at < static_cast<size_t>(got); at += names.back().size() + 1)
      names.emplace_back(list.data() + at);
    return true;
  }
  return false;
}

// The copy takes the file's extended attributes, its ACL among them, and
// only those: an ACL the directory's default gave the new file goes, so that
// the copy lets no one do more (or less) than the file did. False, with errno
// set, where they cannot all be given.
bool KeepsAttributes(int file, int copy) {
  std::vector<std::string> kept, given;
  if (!AttributeNames(file, kept) || !AttributeNames(copy, given)) return false;
  for (const std::string& name : given)
    if (IsCopiedAttribute(name) && std::find(kept.begin(), kept.end(), name) == kept.end() &&
        OsRemoveAttribute(copy, name.c_str()) != 0)
      return false;
  std::vector<uint8_t> value;
  for (const std::string& name : kept) {
    if (!IsCopiedAttribute(name)) continue;
    ssize_t size = OsGetAttribute(file, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<size_t>(size));
    ssize_t got = size == 0 ? 0 : OsGetAttribute(file, name.c_str(), value.data(), value.size());
    if (got < 0 || OsSetAttribute(copy, name.c_str(), value.data(), static_cast<size_t>(got)) != 0) return false;
  }
  return true;
}

// The file's bytes, as they are, into a copy of their own beside it that
// becomes NAME.BAK once the file is written (PlaceBackup). lacksRights: the
// directory cannot be written at all, and there is no backup (0 returned).
uint16_t PrepareBackup(FileHandle& file, int directory, const std::string& hostName, int source,
                       const struct stat& status, bool& lacksRights) {
  if (BackupNameOf(hostName) == hostName) return 0;  // a .BAK itself: there is nowhere else to keep it
  file.BackupHandle = NewCopyFile(directory, file.BackupCopyName);
  if (file.BackupHandle < 0) {
    lacksRights = LacksRights(errno);
    return lacksRights ? 0 : WriteErrorOf(errno);
  }
  // The old bytes keep who may read them; an attribute that cannot be kept
  // is no reason to lose them.
  KeepsAttributes(source, file.BackupHandle);
  if (!CopyBytes(source, file.BackupHandle, status.st_size) ||
      OsChangeMode(file.BackupHandle, status.st_mode & 0777) != 0) {
    int error = errno;
    DiscardBackup(file);
    return WriteErrorOf(error);
  }
  return 0;
}

// The prepared backup in place of NAME.BAK. One that cannot be placed (the
// rename over another user's .BAK in a sticky directory is refused) leaves
// NAME.BAK as it was, and the handle says so.
void PlaceBackup(FileHandle& file, int directory, const std::string& hostName) {
  if (file.BackupHandle < 0) return;
  if (PutCopyInPlace(directory, file.BackupHandle, file.BackupCopyName, BackupNameOf(hostName)) != 0)
    file.BackupUnchanged = true;
  DiscardBackup(file);
}

// The file's bytes, as they are, into NAME.BAK beside it at once.
uint16_t KeepBackup(FileHandle& file, int directory, const std::string& hostName, int source, const struct stat& status,
                    bool& lacksRights) {
  uint16_t code = PrepareBackup(file, directory, hostName, source, status, lacksRights);
  if (code != 0 || file.BackupHandle < 0) return code;
  code = PutCopyInPlace(directory, file.BackupHandle, file.BackupCopyName, BackupNameOf(hostName));
  DiscardBackup(file);
  return code;
}

// The copy takes the file's owner, group and mode, or cannot be used:
// a copy that changed who may do what with the font must not replace it.
bool KeepsOwnerAndMode(int copy, const struct stat& status) {
  struct stat made;
  if (OsChangeOwner(copy, status.st_uid, status.st_gid) != 0) return false;
  if (OsChangeMode(copy, status.st_mode & 07777) != 0 || OsStatus(copy, &made) != 0) return false;
  return made.st_uid == status.st_uid && made.st_gid == status.st_gid &&
         (made.st_mode & 07777) == (status.st_mode & 07777);
}

// The first write of an opened file: the backup kept where asked for, then
// either a copy that holds the file's bytes and stands at the file's
// position, or writes into the file itself.
uint16_t PrepareWrites(FileHandle& file) {
  struct stat status;
  if (OsStatus(file.SystemHandle, &status) != 0) return WriteErrorOf(errno);
  off_t position = OsSeek(file.SystemHandle, 0, SEEK_CUR);
  if (position < 0) return WriteErrorOf(errno);
  int directory = DirectoryOfFile(file.Place);
  std::string hostName = NameOfFile(file.Place);
  bool lacksRights = directory < 0;
  if (file.KeepsBackup && status.st_size > 0 && !lacksRights) {
    if (uint16_t code = PrepareBackup(file, directory, hostName, file.SystemHandle, status, lacksRights)) return code;
  }
  // More than one name: a copy would leave the other names with the old bytes.
  bool copied = !lacksRights && status.st_nlink == 1;
  if (copied) {
    file.CopyHandle = NewCopyFile(directory, file.CopyName);
    if (file.CopyHandle < 0 && !LacksRights(errno)) return WriteErrorOf(errno);
    copied = file.CopyHandle >= 0 && KeepsOwnerAndMode(file.CopyHandle, status) &&
             KeepsAttributes(file.SystemHandle, file.CopyHandle);
    file.CopyMode = status.st_mode & 07777;
  }
  if (copied) {
    if (!CopyBytes(file.SystemHandle, file.CopyHandle, status.st_size) ||
        OsSeek(file.CopyHandle, position, SEEK_SET) < 0) {
      int error = errno;
      DiscardCopy(file);
      return WriteErrorOf(error);
    }
    return 0;
  }
  DiscardCopy(file);
  file.InPlace = true;
  file.OldSize = status.st_size;
  file.Position = position;
  return OsSeek(file.SystemHandle, position, SEEK_SET) < 0 ? WriteErrorOf(errno) : uint16_t{0};
}

// Writing in place: the old bytes up to end, read before they are written
// over, a block at a time.
bool KeepOldBytes(FileHandle& file, int64_t end) {
  if (end <= static_cast<int64_t>(file.OldBytes.size())) return true;
  int64_t ahead = std::max<int64_t>(end, static_cast<int64_t>(file.OldBytes.size()) + 65536);
  size_t wanted = static_cast<size_t>(std::max<int64_t>(0, std::min(ahead, file.OldSize)));
  while (file.OldBytes.size() < wanted) {
    size_t kept = file.OldBytes.size();
    file.OldBytes.resize(wanted);
    ssize_t got = OsReadAt(file.SystemHandle, file.OldBytes.data() + kept, wanted - kept, static_cast<off_t>(kept));
    file.OldBytes.resize(kept + static_cast<size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
  }
  return true;
}

// A write in place failed: the old bytes and length go back.
void PutOldBytesBack(FileHandle& file) {
  WriteFullyAt(file.SystemHandle, file.OldBytes.data(), file.OldBytes.size(), 0);
  struct stat status;
  if (OsStatus(file.SystemHandle, &status) == 0 && status.st_size > file.OldSize)
    OsTruncate(file.SystemHandle, file.OldSize);
  OsSync(file.SystemHandle);
}

bool CopyRecord(const FileRecord& from, FileRecord& to) {
  FileRecord copy = from;
  copy.DirectoryHandle = HoldDirectory(from.DirectoryHandle);
  copy.FileDirectoryHandle = from.FileDirectoryHandle < 0 ? -1 : HoldDirectory(from.FileDirectoryHandle);
  if (copy.DirectoryHandle < 0 || (from.FileDirectoryHandle >= 0 && copy.FileDirectoryHandle < 0)) {
    ForgetFile(copy);
    return false;
  }
  to = copy;
  return true;
}

void FinishOpening(FileHandle& file, const struct stat& status) {
  file.Place.Stamp = StampOf(status);
  file.Open = true;
  file.SafeWrites = true;
}

}  // namespace

void BindFile(FileHandle& file, std::string_view name) {
  ReleaseHandle(file);
  file.Place.Stamp = {};
  file.KeepsBackup = false;
  // A name too long to keep would be cut to one that may name another file.
  StoreText(file.Name, name.size() <= sizeof file.Name.Chars ? name : std::string_view());
}

void OpenFile(FileHandle& file, uint16_t recordSize) {
  std::string dosName;
  OsEntry entry;
  uint16_t code = LookUpName(file, recordSize, true, dosName, entry);
  if (code != 0) return FailOpening(file, code, "open");
  StoreText(file.Place.HostName, entry.HostName);
  struct stat status;
  int directory = file.Place.DirectoryHandle;
  code = OpenWritableFile(directory, entry.HostName.c_str(), O_NOFOLLOW, file.SystemHandle, status);
  if (code == AccessDenied && errno == ELOOP) {
    // A link the user chose to open: read through it, written beside the file it leads to.
    file.Place.ThroughLink = true;
    code = OpenWritableFile(directory, entry.HostName.c_str(), 0, file.SystemHandle, status);
    if (code == 0) FindLinkedFile(file.Place, status);
  }
  if (code != 0) return FailOpening(file, code, "open");
  FinishOpening(file, status);
}

namespace {

// The recorded file opened as OpenRecordedFile says, not yet locked.
uint16_t OpenRecorded(FileHandle& file, const FileRecord& record, struct stat& status) {
  std::string name(record.HostName.View());
  if (!record.ThroughLink)
    return OpenWritableFile(record.DirectoryHandle, name.c_str(), O_NOFOLLOW, file.SystemHandle, status);
  // Still a link, and still to the file beside which it was recorded.
  struct stat named;
  uint16_t code = 0;
  if (OsStatusAt(record.DirectoryHandle, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) code = FileErrorOf(errno);
  else if (!S_ISLNK(named.st_mode)) code = AccessDenied;
  if (code == 0) code = OpenWritableFile(record.DirectoryHandle, name.c_str(), 0, file.SystemHandle, status);
  bool same = code == 0 &&
              (record.FileDirectoryHandle >= 0
                   ? IsFileAt(record.FileDirectoryHandle, NameOfFile(record), status)
                   : StampOf(status).Device == record.Stamp.Device && StampOf(status).Inode == record.Stamp.Inode);
  if (code == 0 && !same) code = AccessDenied;
  return code;
}

// Whether the file opened is still the one its name leads to: a save that
// held the lock meanwhile may have put another in its place.
bool StillNamed(const FileRecord& record, const struct stat& status) {
  int directory = DirectoryOfFile(record);
  return directory < 0 || IsFileAt(directory, NameOfFile(record), status);
}

}  // namespace

void OpenRecordedFile(FileHandle& file, const FileRecord& record, uint16_t recordSize) {
  ReleaseHandle(file);
  file.Place.Stamp = {};
  file.RecordSize = recordSize;
  StoreText(file.Name, record.HostName);
  if (!IsRecorded(record)) return FailOpening(file, FileNotFound, "open");
  if (!CopyRecord(record, file.Place)) return FailOpening(file, TooManyOpenFiles, "open");
  struct stat status;
  uint16_t code = 0;
  // Each try waits for the lock of the file its name leads to; another save
  // that replaced the file meanwhile sends it to the new one. A file system
  // without locks is written unlocked, as before there were any.
  for (int tries = 0; tries < 16; ++tries) {
    code = OpenRecorded(file, record, status);
    if (code != 0) break;
    // Never waited for: a lock another program keeps would hold the editor
    // (and a log-out's signal) without end.
    int locked = OsLock(file.SystemHandle, LOCK_EX | LOCK_NB);
    if (locked != 0 && errno == EWOULDBLOCK) code = LockViolation;
    else if (locked != 0 && errno != ENOLCK && errno != EOPNOTSUPP && errno != EINVAL) code = FileErrorOf(errno);
    if (code == 0 && OsStatus(file.SystemHandle, &status) != 0) code = FileErrorOf(errno);
    if (code != 0 || StillNamed(record, status)) break;
    CloseQuietly(file.SystemHandle);
    code = AccessDenied;  // replaced again and again: no file holds still to be saved
  }
  if (code != 0) return FailOpening(file, code, "open");
  FinishOpening(file, status);
}

void CreateFile(FileHandle& file, uint16_t recordSize) {
  std::string dosName;
  OsEntry entry;
  uint16_t code = LookUpName(file, recordSize, false, dosName, entry);
  int directory = file.Place.DirectoryHandle;
  struct stat status;
  if (code == 0) {
    // An existing file is emptied only once it is known to be one that may be.
    code = OpenWritableFile(directory, entry.HostName.c_str(), O_NOFOLLOW, file.SystemHandle, status);
    StoreText(file.Place.HostName, entry.HostName);
    bool lacksRights = false;
    if (code == 0 && file.KeepsBackup && status.st_size > 0)
      code = KeepBackup(file, directory, entry.HostName, file.SystemHandle, status, lacksRights);
    if (code == 0 && OsTruncate(file.SystemHandle, 0) != 0) code = WriteErrorOf(errno);
  } else if (code == FileNotFound) {
    std::string hostName = HostFromCodePage(UpperName(dosName));
    StoreText(file.Place.HostName, hostName);
    // O_EXCL: a name that appeared meanwhile, a dangling link included, is not ours to empty.
    code = OpenWritableFile(directory, hostName.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW, file.SystemHandle, status);
  }
  if (code == 0 && OsStatus(file.SystemHandle, &status) != 0) code = FileErrorOf(errno);
  if (code != 0) return FailOpening(file, code, "create");
  file.Place.Stamp = StampOf(status);
  file.Open = true;
}

void CloseFile(FileHandle& file) {
  if (!file.Open) return SetIoError(FileNotOpen);
  uint16_t code = 0;
  struct stat status;
  // After a failed write the copy is dropped and the file stays as it was.
  int directory = DirectoryOfFile(file.Place);
  bool written = false;
  if (file.CopyHandle >= 0 && !file.WriteFailed) {
    // The mode last: writing clears the set-id bits.
    if (OsChangeMode(file.CopyHandle, file.CopyMode) != 0 || OsStatus(file.CopyHandle, &status) != 0)
      code = WriteErrorOf(errno);
    else if ((status.st_mode & 07777) != file.CopyMode) code = WriteErrorOf(EPERM);
    if (code == 0) code = PutCopyInPlace(directory, file.CopyHandle, file.CopyName, NameOfFile(file.Place));
    if (code == 0 && OsStatus(file.CopyHandle, &status) == 0) file.Place.Stamp = StampOf(status);
    written = code == 0;
  } else if (file.InPlace && !file.WriteFailed) {
    // In place the sync is the last word: what it refuses goes back.
    if (OsSync(file.SystemHandle) != 0) {
      code = WriteErrorOf(errno);
      PutOldBytesBack(file);
    }
    written = code == 0;
  }
  // The old bytes become NAME.BAK only once the file holds the new ones: a
  // failed save leaves NAME.BAK as it was.
  int codeErrno = errno;
  if (written) PlaceBackup(file, directory, NameOfFile(file.Place));
  bool backupUnchanged = file.BackupUnchanged;
  errno = codeErrno;
  if (file.CopyHandle < 0 && OsStatus(file.SystemHandle, &status) == 0) file.Place.Stamp = StampOf(status);
  int descriptor = file.SystemHandle;
  file.SystemHandle = -1;
  // Written through a copy or in place, the sync before was the last word on
  // the bytes. Written directly, the close may be.
  if (OsClose(descriptor) != 0 && code == 0 && !file.SafeWrites) code = WriteErrorOf(errno);
  int error = errno;
  ReleaseHandle(file);
  file.BackupUnchanged = backupUnchanged;
  if (code == 0) return;
  NoteFailedCall("close", file.Name.View(), error);
  SetIoError(code);
}

void ReadBlock(FileHandle& file, void* buffer, uint16_t records) {
  if (!file.Open) return SetIoError(FileNotOpen);
  size_t count = size_t{records} * file.RecordSize;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  int descriptor = DataHandle(file);
  size_t got = MoveFully(count, [&](size_t done) { return OsRead(descriptor, bytes + done, count - done); });
  file.Position += static_cast<int64_t>(got);
  if (got < count) SetIoError(DiskReadError);
}

void WriteBlock(FileHandle& file, const void* buffer, uint16_t records) {
  if (!file.Open) return SetIoError(FileNotOpen);
  // Once a safe write failed, the file is as it was and stays so.
  if (file.SafeWrites && file.WriteFailed) return SetIoError(DiskWriteError);
  if (file.SafeWrites && file.CopyHandle < 0 && !file.InPlace) {
    if (uint16_t code = PrepareWrites(file)) {
      file.WriteFailed = true;
      NoteFailedCall("write", file.Name.View(), errno);
      return SetIoError(code);
    }
  }
  size_t count = size_t{records} * file.RecordSize;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  int descriptor = DataHandle(file);
  errno = 0;
  bool kept = !file.InPlace || KeepOldBytes(file, file.Position + static_cast<int64_t>(count));
  size_t written = !kept
                       ? 0
                       : MoveFully(count, [&](size_t done) { return OsWrite(descriptor, bytes + done, count - done); });
  file.Position += static_cast<int64_t>(written);
  if (written < count) {
    int error = errno == 0 ? ENOSPC : errno;  // a write that moves nothing: the disk is full
    if (file.InPlace) PutOldBytesBack(file);
    file.WriteFailed = true;
    NoteFailedCall("write", file.Name.View(), error);
    SetIoError(DiskWriteError);
  }
}

uint32_t FileLength(FileHandle& file) {
  if (!file.Open) {
    SetIoError(FileNotOpen);
    return 0;
  }
  struct stat status;
  if (OsStatus(DataHandle(file), &status) != 0) {
    SetIoError(FileErrorOf(errno));
    return 0;
  }
  uint64_t records = static_cast<uint64_t>(status.st_size) / std::max<uint16_t>(file.RecordSize, 1);
  return static_cast<uint32_t>(std::min<uint64_t>(records, UINT32_MAX));
}

bool RecordFile(const FileHandle& file, FileRecord& record) {
  FileRecord kept;
  if (!file.Open || !CopyRecord(file.Place, kept)) return false;
  ForgetFile(record);
  record = kept;
  return true;
}

void ForgetFile(FileRecord& record) {
  LetGoOfDirectory(record.DirectoryHandle);
  LetGoOfDirectory(record.FileDirectoryHandle);
  record = FileRecord{};
}

bool IsRecorded(const FileRecord& record) { return record.DirectoryHandle >= 0; }

std::string BackupNameOf(std::string_view hostName) {
  size_t dot = hostName.rfind('.');
  if (dot == 0) dot = std::string_view::npos;  // a dot-name is all base
  std::string_view extension = dot == std::string_view::npos ? "" : hostName.substr(dot + 1);
  bool small = !extension.empty() &&
               std::all_of(extension.begin(), extension.end(), [](char c) { return c < 'A' || c > 'Z'; }) &&
               std::any_of(extension.begin(), extension.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return std::string(hostName.substr(0, dot)) + (small ? ".bak" : ".BAK");
}

void RemoveLeftOverCopies() {
  int directory = OsOpen(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  RemoveLeftOverNewFiles(directory);
  OsClose(directory);
}
