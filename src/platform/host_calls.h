#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <vector>

// The host calls under the file and directory services that can fail, each
// through one door. A test can make any one of them fail (HostFaults), to see
// that every failure is reported and leaves the files as they were; the
// program itself never sets a fault. Calls that cannot fail (getpid, geteuid)
// are made where they are needed.

// One kind for each host call, or for a few that do the same on other arguments.
enum class HostCall : uint8_t {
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
};
const char* HostCallName(HostCall call);  // for messages

struct HostFaultPlan {
  uint32_t Calls = 0;     // host calls made so far
  uint32_t FailCall = 0;  // the number of the call that fails (the first is 1), 0 for none
  int Error = EIO;        // the errno it fails with
  HostCall Failed = HostCall::Open;  // which call that was, once it has failed
  std::vector<HostCall>* Trace = nullptr;  // when set, every call is noted there
};
extern HostFaultPlan HostFaults;

int HostOpen(const char* path, int flags, mode_t mode = 0);
int HostOpenAt(int directory, const char* path, int flags, mode_t mode = 0);
ssize_t HostRead(int descriptor, void* buffer, size_t count);
ssize_t HostReadAt(int descriptor, void* buffer, size_t count, off_t at);
ssize_t HostWrite(int descriptor, const void* buffer, size_t count);
int HostSync(int descriptor);
int HostTruncate(int descriptor, off_t length);
// The descriptor is let go of also when the close fails, as close does.
int HostClose(int descriptor);
int HostRename(int fromDirectory, const char* from, int toDirectory, const char* to);
int HostLink(int fromDirectory, const char* from, int toDirectory, const char* to, int flags);
int HostUnlink(int directory, const char* name);
DIR* HostOpenDirectoryStream(int descriptor);
dirent* HostReadDirectory(DIR* stream);  // nullptr with errno 0 at the end
int HostChangeDirectory(const char* path);
char* HostCurrentDirectory(char* buffer, size_t size);
int HostStatus(int descriptor, struct stat* status);
int HostStatusOfPath(const char* path, struct stat* status);
int HostStatusAt(int directory, const char* name, struct stat* status, int flags);
int HostChangeMode(int descriptor, mode_t mode);
int HostChangeOwner(int descriptor, uid_t owner, gid_t group);
off_t HostSeek(int descriptor, off_t offset, int whence);
ssize_t HostWriteAt(int descriptor, const void* buffer, size_t count, off_t at);
char* HostRealPath(const char* path, char* resolved);  // resolved holds PATH_MAX
int HostDuplicate(int descriptor);
int HostVolumeStatus(int descriptor, struct statvfs* volume);
// The stream is let go of also when the close fails, as closedir does.
int HostCloseDirectory(DIR* stream);
int HostAccessAt(int directory, const char* name, int mode, int flags);
