#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"
#include "host_directory.h"
#include "path_parts.h"
#include "runtime.h"

namespace {

void CloseQuietly(int& descriptor) {
  if (descriptor >= 0) HostClose(descriptor);
  descriptor = -1;
}

void DiscardCopy(FileHandle& file) {
  if (file.CopyName.Length > 0) HostUnlink(file.DirectoryHandle, std::string(file.CopyName.View()).c_str());
  file.CopyName.Length = 0;
  CloseQuietly(file.CopyHandle);
}

// Lets go of everything the handle holds; its name and record size stay.
void ReleaseHandle(FileHandle& file) {
  DiscardCopy(file);
  CloseQuietly(file.SystemHandle);
  CloseQuietly(file.DirectoryHandle);
  file.Open = false;
  file.WritesToCopy = false;
  file.WriteFailed = false;
  file.HostName.Length = 0;
}

void FailOpening(FileHandle& file, uint16_t code) {
  ReleaseHandle(file);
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

// The first step of opening: the handle let go of, and the entry that its
// name stands for found (FileNotFound when there is none).
uint16_t LookUpName(FileHandle& file, uint16_t recordSize, bool pathAllowed, std::string& directory,
                    std::string& dosName, HostEntry& entry) {
  ReleaseHandle(file);
  file.RecordSize = recordSize;
  uint16_t code = SplitName(file.Name.View(), pathAllowed, directory, dosName);
  return code != 0 ? code : FindHostEntry(directory, dosName, entry);
}

// Only a regular file that may be written: a FIFO would block the program,
// and DOS refuses to open a read-only file for writing. With O_NOFOLLOW a
// name that is a link is refused too.
uint16_t OpenWritableFile(const char* path, int flags, int& descriptor) {
  descriptor = HostOpen(path, O_RDWR | O_NONBLOCK | O_CLOEXEC | flags, 0666);
  if (descriptor < 0 && (flags & O_NOFOLLOW) != 0 && errno == ELOOP) return AccessDenied;
  if (descriptor < 0) return FileErrorOf(errno);
  struct stat status;
  if (HostStatus(descriptor, &status) == 0 && S_ISREG(status.st_mode) && !IsReadOnlyMode(status)) return 0;
  CloseQuietly(descriptor);
  return AccessDenied;
}

// Gives the copy a fresh hidden name beside the file through attempt(name);
// attempt's result, with errno telling why when it is negative.
// One count for every copy of the process, whichever way it is named; it
// outlives a program run so that names stay fresh within the process.
unsigned CopySerial = 0;

template <typename Attempt>
int NameCopy(FileHandle& file, Attempt attempt) {
  int result = -1;
  for (int tries = 0; tries < 100; ++tries) {
    StoreText(file.CopyName, ".glyfo-" + std::to_string(getpid()) + "-" + std::to_string(++CopySerial) + ".tmp");
    result = attempt(std::string(file.CopyName.View()).c_str());
    if (result >= 0 || errno != EEXIST) break;
  }
  if (result < 0) file.CopyName.Length = 0;
  return result;
}

// The copy holds the file's bytes and mode and stands at the file's position.
// An unnamed file where the file system has them, so that a program stopped
// by a failed write leaves nothing behind.
uint16_t MakeCopy(FileHandle& file) {
  struct stat status;
  if (HostStatus(file.SystemHandle, &status) != 0) return WriteErrorOf(errno);
  file.CopyHandle = HostOpenAt(file.DirectoryHandle, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file.CopyHandle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    file.CopyHandle = NameCopy(file, [&file](const char* name) {
      return HostOpenAt(file.DirectoryHandle, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
  }
  if (file.CopyHandle < 0) return WriteErrorOf(errno);
  if (HostChangeOwner(file.CopyHandle, status.st_uid, status.st_gid) != 0) {
    // only root may give a file away; anyone else's copy stays theirs
  }
  bool copied = HostChangeMode(file.CopyHandle, status.st_mode & 07777) == 0;
  uint8_t block[65536];
  for (off_t at = 0; copied;) {
    ssize_t got = HostReadAt(file.SystemHandle, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      copied = got == 0;
      break;
    }
    size_t count = static_cast<size_t>(got);
    copied = MoveFully(count, [&](size_t done) { return HostWrite(file.CopyHandle, block + done, count - done); }) == count;
    at += got;
  }
  off_t position = HostSeek(file.SystemHandle, 0, SEEK_CUR);
  if (!copied || position < 0 || HostSeek(file.CopyHandle, position, SEEK_SET) < 0) {
    int error = errno;
    DiscardCopy(file);
    return WriteErrorOf(error);
  }
  return 0;
}

// Puts the copy, on disk, in place of the file.
uint16_t CommitCopy(FileHandle& file) {
  if (HostSync(file.CopyHandle) != 0) return WriteErrorOf(errno);
  if (file.CopyName.Length == 0) {
    std::string unnamed = "/proc/self/fd/" + std::to_string(file.CopyHandle);
    int linked = NameCopy(file, [&](const char* name) {
      return HostLink(AT_FDCWD, unnamed.c_str(), file.DirectoryHandle, name, AT_SYMLINK_FOLLOW);
    });
    if (linked < 0) return WriteErrorOf(errno);
  }
  std::string copyName(file.CopyName.View());
  std::string hostName(file.HostName.View());
  if (HostRename(file.DirectoryHandle, copyName.c_str(), file.DirectoryHandle, hostName.c_str()) != 0)
    return WriteErrorOf(errno);
  file.CopyName.Length = 0;  // the copy is the file now
  HostSync(file.DirectoryHandle);  // makes the rename last; some file systems refuse, and then it is as good as it gets
  return 0;
}

}  // namespace

void BindFile(FileHandle& file, std::string_view name) {
  ReleaseHandle(file);
  // A name too long to keep would be cut to one that may name another file.
  StoreText(file.Name, name.size() <= sizeof file.Name.Chars ? name : std::string_view());
}

void OpenFile(FileHandle& file, uint16_t recordSize) {
  std::string directory, dosName;
  HostEntry entry;
  uint16_t code = LookUpName(file, recordSize, true, directory, dosName, entry);
  // The copy goes beside the file itself, also when the name is a link to it.
  char real[PATH_MAX];
  if (code == 0 && HostRealPath((directory + "/" + entry.HostName).c_str(), real) == nullptr) code = FileErrorOf(errno);
  if (code == 0) code = OpenWritableFile(real, 0, file.SystemHandle);
  if (code != 0) return FailOpening(file, code);
  PathParts parts = SplitPath(real);  // real is absolute: it has a directory
  std::string parent(parts.Directory);
  file.DirectoryHandle = HostOpen(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (file.DirectoryHandle < 0) return FailOpening(file, DirectoryErrorOf(errno));
  StoreText(file.HostName, parts.Name);
  file.Open = true;
  file.WritesToCopy = true;
}

void CreateFile(FileHandle& file, uint16_t recordSize) {
  std::string directory, dosName;
  HostEntry entry;
  uint16_t code = LookUpName(file, recordSize, false, directory, dosName, entry);
  if (code == 0) {
    // An existing file is emptied only once it is known to be one that may be.
    code = OpenWritableFile(entry.HostName.c_str(), O_NOFOLLOW, file.SystemHandle);
    if (code == 0 && HostTruncate(file.SystemHandle, 0) != 0) code = WriteErrorOf(errno);
  } else if (code == FileNotFound) {
    std::string hostName = HostFromCodePage(UpperName(dosName));
    // O_EXCL: a name that appeared meanwhile, a dangling link included, is not ours to empty.
    code = OpenWritableFile(hostName.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW, file.SystemHandle);
  }
  if (code != 0) return FailOpening(file, code);
  file.Open = true;
}

void CloseFile(FileHandle& file) {
  if (!file.Open) return SetIoError(FileNotOpen);
  uint16_t code = 0;
  // After a failed write the copy is dropped and the file stays as it was.
  if (file.CopyHandle >= 0 && !file.WriteFailed) code = CommitCopy(file);
  int descriptor = file.SystemHandle;
  file.SystemHandle = -1;
  // Written through a copy, the file held here was only read: the copy was
  // made lasting before it took the file's place, so this close has nothing
  // left to lose. Written directly, the close may be the last word on the bytes.
  if (HostClose(descriptor) != 0 && code == 0 && !file.WritesToCopy) code = WriteErrorOf(errno);
  ReleaseHandle(file);
  if (code != 0) SetIoError(code);
}

void ReadBlock(FileHandle& file, void* buffer, uint16_t records) {
  if (!file.Open) return SetIoError(FileNotOpen);
  size_t count = size_t{records} * file.RecordSize;
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  int descriptor = DataHandle(file);
  if (MoveFully(count, [&](size_t done) { return HostRead(descriptor, bytes + done, count - done); }) < count)
    SetIoError(DiskReadError);
}

void WriteBlock(FileHandle& file, const void* buffer, uint16_t records) {
  if (!file.Open) return SetIoError(FileNotOpen);
  if (file.WritesToCopy && file.CopyHandle < 0) {
    if (uint16_t code = MakeCopy(file)) {
      file.WriteFailed = true;
      return SetIoError(code);
    }
  }
  size_t count = size_t{records} * file.RecordSize;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  int descriptor = DataHandle(file);
  if (MoveFully(count, [&](size_t done) { return HostWrite(descriptor, bytes + done, count - done); }) < count) {
    file.WriteFailed = true;
    SetIoError(DiskWriteError);
  }
}

uint32_t FileLength(FileHandle& file) {
  if (!file.Open) {
    SetIoError(FileNotOpen);
    return 0;
  }
  struct stat status;
  if (HostStatus(DataHandle(file), &status) != 0) {
    SetIoError(FileErrorOf(errno));
    return 0;
  }
  uint64_t records = static_cast<uint64_t>(status.st_size) / std::max<uint16_t>(file.RecordSize, 1);
  return static_cast<uint32_t>(std::min<uint64_t>(records, UINT32_MAX));
}
