#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <vector>

// The host calls under the file and directory services that can fail, each
// through one door. A test can make any one of them fail (OsFaults), to see
// that every failure is reported and leaves the files as they were; the
// program itself never sets a fault. Calls that cannot fail (getpid, geteuid)
// are made where they are needed.

// One kind for each host call, or for a few that do the same on other arguments.
enum class OsCall : uint8_t {
  Open,              // open, openat
  Read,              // read, pread
  Write,             // write
  Sync,              // fsync
  Truncate,          // ftruncate
  Close,             // close
  Rename,            // renameat
  Link,              // linkat
  Unlink,            // unlinkat
  ListDirectory,     // fdopendir, readdir
  ChangeDirectory,   // chdir
  CurrentDirectory,  // getcwd
  Status,            // fstat, stat, fstatat
  ChangeMode,        // fchmod
  ChangeOwner,       // fchown
  Seek,              // lseek
  WriteAt,           // pwrite
  RealPath,          // realpath
  Duplicate,         // fcntl F_DUPFD_CLOEXEC
  VolumeStatus,      // fstatvfs
  CloseDirectory,    // closedir
  Access,            // faccessat
  Lock,              // flock
  Attributes,        // flistxattr, fgetxattr
  SetAttribute,      // fsetxattr, fremovexattr
  ReadLink,          // readlink
  MakeDirectory,     // mkdir
};
const char* OsCallName(OsCall call);  // for messages

struct OsFaultPlan {
  uint32_t Calls = 0;                      // host calls made so far
  uint32_t FailCall = 0;                   // the number of the call that fails (the first is 1), 0 for none
  int Error = EIO;                         // the errno it fails with
  OsCall Failed = OsCall::Open;            // which call that was, once it has failed
  std::vector<OsCall>* Trace = nullptr;    // when set, every call is noted there
  std::vector<size_t>* Batches = nullptr;  // when set, the size of every OsLookUpMany
};
extern OsFaultPlan OsFaults;

int OsOpen(const char* path, int flags, mode_t mode = 0);
int OsOpenAt(int directory, const char* path, int flags, mode_t mode = 0);
ssize_t OsRead(int descriptor, void* buffer, size_t count);
ssize_t OsReadAt(int descriptor, void* buffer, size_t count, off_t at);
ssize_t OsWrite(int descriptor, const void* buffer, size_t count);
int OsSync(int descriptor);
int OsTruncate(int descriptor, off_t length);
// The descriptor is let go of also when the close fails, as close does.
int OsClose(int descriptor);
int OsRename(int fromDirectory, const char* from, int toDirectory, const char* to);
// As OsRename, but a file already at the new name is kept (EEXIST).
int OsRenameNoReplace(int fromDirectory, const char* from, int toDirectory, const char* to);
int OsLink(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
int OsUnlink(int directory, const char* name);
// An empty directory's name, as OsUnlink a file's (counted as Unlink).
int OsRemoveDirectory(int directory, const char* name);
DIR* OsOpenDirectoryStream(int descriptor);
dirent* OsReadDirectory(DIR* stream);  // nullptr with errno 0 at the end
int OsChangeDirectory(const char* path);
int OsMakeDirectory(const char* path, mode_t mode);
char* OsCurrentDirectory(char* buffer, size_t size);
int OsStatus(int descriptor, struct stat* status);
int OsStatusOfPath(const char* path, struct stat* status);
int OsStatusAt(int directory, const char* name, struct stat* status, int flags);
int OsChangeMode(int descriptor, mode_t mode);
int OsChangeOwner(int descriptor, uid_t owner, gid_t group);
off_t OsSeek(int descriptor, off_t offset, int whence);
ssize_t OsWriteAt(int descriptor, const void* buffer, size_t count, off_t at);
char* OsRealPath(const char* path, char* resolved);  // resolved holds PATH_MAX
int OsDuplicate(int descriptor);
int OsVolumeStatus(int descriptor, struct statvfs* volume);
// The stream is let go of also when the close fails, as closedir does.
int OsCloseDirectory(DIR* stream);
int OsAccessAt(int directory, const char* name, int mode, int flags);
// What a symbolic link holds, as readlink gives it (no NUL at the end).
ssize_t OsReadLink(const char* path, char* target, size_t size);
// flock: the lock of an open file, which every holder of it waits for.
int OsLock(int descriptor, int operation);
// A file's extended attributes (its ACL among them): the names, each ended by
// a NUL, and one's value, as flistxattr and fgetxattr give them.
ssize_t OsListAttributes(int descriptor, char* names, size_t size);
ssize_t OsGetAttribute(int descriptor, const char* name, void* value, size_t size);
int OsSetAttribute(int descriptor, const char* name, const void* value, size_t size);
int OsRemoveAttribute(int descriptor, const char* name);

// One look-up of a name in a directory, for whether the program may write
// the file: fstatat following links (Status, which gives Mode) or faccessat
// for writing as the effective user (Access). Result and Error are what the
// call gave and its errno (0 on success).
struct OsLookUp {
  const char* Name = nullptr;
  OsCall Call = OsCall::Status;
  int Result = 0;
  int Error = 0;
  mode_t Mode = 0;
};
// Runs work(0) to work(count - 1), side by side where it can (the machine's
// RunSideBySide, for the program).
using OsSideBySide = void (*)(size_t count, void (*work)(size_t index, void* context), void* context);
// Makes every look-up through runSideBySide: each is counted, and may be made
// to fail, as OsStatusAt or OsAccessAt would be, in order.
void OsLookUpMany(int directory, OsLookUp* lookUps, size_t count, OsSideBySide runSideBySide);
