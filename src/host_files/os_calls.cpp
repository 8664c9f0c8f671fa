#include "os_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#ifndef __EMSCRIPTEN__
#include <sys/xattr.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstdlib>  // realpath
#include <string>   // brings renameat: its own header, <stdio.h>, stays out of program code

OsFaultPlan OsFaults;

namespace {

// Counts the call; true, with errno set, when it is the one that fails.
bool Fails(OsCall call) {
  if (OsFaults.Trace != nullptr) OsFaults.Trace->push_back(call);
  if (++OsFaults.Calls != OsFaults.FailCall) return false;
  OsFaults.Failed = call;
  errno = OsFaults.Error;
  return true;
}

}  // namespace

const char* OsCallName(OsCall call) {
  switch (call) {
    case OsCall::Open:
      return "open";
    case OsCall::Read:
      return "read";
    case OsCall::Write:
      return "write";
    case OsCall::Sync:
      return "sync";
    case OsCall::Truncate:
      return "truncate";
    case OsCall::Close:
      return "close";
    case OsCall::Rename:
      return "rename";
    case OsCall::Link:
      return "link";
    case OsCall::Unlink:
      return "unlink";
    case OsCall::ListDirectory:
      return "list directory";
    case OsCall::ChangeDirectory:
      return "change directory";
    case OsCall::CurrentDirectory:
      return "current directory";
    case OsCall::Status:
      return "status";
    case OsCall::ChangeMode:
      return "change mode";
    case OsCall::ChangeOwner:
      return "change owner";
    case OsCall::Seek:
      return "seek";
    case OsCall::WriteAt:
      return "write at";
    case OsCall::RealPath:
      return "real path";
    case OsCall::Duplicate:
      return "duplicate";
    case OsCall::VolumeStatus:
      return "volume status";
    case OsCall::CloseDirectory:
      return "close directory";
    case OsCall::Access:
      return "access";
    case OsCall::Lock:
      return "lock";
    case OsCall::Attributes:
      return "attributes";
    case OsCall::SetAttribute:
      return "set attribute";
    case OsCall::ReadLink:
      return "read link";
    case OsCall::MakeDirectory:
      return "make directory";
  }
  return "?";
}

int OsOpen(const char* path, int flags, mode_t mode) { return Fails(OsCall::Open) ? -1 : open(path, flags, mode); }

int OsOpenAt(int directory, const char* path, int flags, mode_t mode) {
  return Fails(OsCall::Open) ? -1 : openat(directory, path, flags, mode);
}

ssize_t OsRead(int descriptor, void* buffer, size_t count) {
  return Fails(OsCall::Read) ? -1 : read(descriptor, buffer, count);
}

ssize_t OsReadAt(int descriptor, void* buffer, size_t count, off_t at) {
  return Fails(OsCall::Read) ? -1 : pread(descriptor, buffer, count, at);
}

ssize_t OsWrite(int descriptor, const void* buffer, size_t count) {
  return Fails(OsCall::Write) ? -1 : write(descriptor, buffer, count);
}

int OsSync(int descriptor) { return Fails(OsCall::Sync) ? -1 : fsync(descriptor); }

int OsTruncate(int descriptor, off_t length) { return Fails(OsCall::Truncate) ? -1 : ftruncate(descriptor, length); }

int OsClose(int descriptor) {
  int result = close(descriptor);
  return Fails(OsCall::Close) ? -1 : result;
}

int OsRename(int fromDirectory, const char* from, int toDirectory, const char* to) {
  return Fails(OsCall::Rename) ? -1 : renameat(fromDirectory, from, toDirectory, to);
}

int OsRenameNoReplace([[maybe_unused]] int fromDirectory, [[maybe_unused]] const char* from,
                      [[maybe_unused]] int toDirectory, [[maybe_unused]] const char* to) {
  if (Fails(OsCall::Rename)) return -1;
#ifdef __EMSCRIPTEN__
  errno = ENOSYS;  // no such rename in the browser's file system
  return -1;
#else
  return renameat2(fromDirectory, from, toDirectory, to, RENAME_NOREPLACE);
#endif
}

int OsLink(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  return Fails(OsCall::Link) ? -1 : linkat(fromDirectory, from, toDirectory, to, flags);
}

int OsUnlink(int directory, const char* name) { return Fails(OsCall::Unlink) ? -1 : unlinkat(directory, name, 0); }

int OsRemoveDirectory(int directory, const char* name) {
  return Fails(OsCall::Unlink) ? -1 : unlinkat(directory, name, AT_REMOVEDIR);
}

DIR* OsOpenDirectoryStream(int descriptor) { return Fails(OsCall::ListDirectory) ? nullptr : fdopendir(descriptor); }

dirent* OsReadDirectory(DIR* stream) { return Fails(OsCall::ListDirectory) ? nullptr : readdir(stream); }

int OsChangeDirectory(const char* path) { return Fails(OsCall::ChangeDirectory) ? -1 : chdir(path); }

int OsMakeDirectory(const char* path, mode_t mode) { return Fails(OsCall::MakeDirectory) ? -1 : mkdir(path, mode); }

char* OsCurrentDirectory(char* buffer, size_t size) {
  return Fails(OsCall::CurrentDirectory) ? nullptr : getcwd(buffer, size);
}

int OsStatus(int descriptor, struct stat* status) { return Fails(OsCall::Status) ? -1 : fstat(descriptor, status); }

int OsStatusOfPath(const char* path, struct stat* status) { return Fails(OsCall::Status) ? -1 : stat(path, status); }

int OsStatusAt(int directory, const char* name, struct stat* status, int flags) {
  return Fails(OsCall::Status) ? -1 : fstatat(directory, name, status, flags);
}

int OsChangeMode(int descriptor, mode_t mode) { return Fails(OsCall::ChangeMode) ? -1 : fchmod(descriptor, mode); }

int OsChangeOwner(int descriptor, uid_t owner, gid_t group) {
  return Fails(OsCall::ChangeOwner) ? -1 : fchown(descriptor, owner, group);
}

off_t OsSeek(int descriptor, off_t offset, int whence) {
  return Fails(OsCall::Seek) ? -1 : lseek(descriptor, offset, whence);
}

ssize_t OsWriteAt(int descriptor, const void* buffer, size_t count, off_t at) {
  return Fails(OsCall::WriteAt) ? -1 : pwrite(descriptor, buffer, count, at);
}

char* OsRealPath(const char* path, char* resolved) {
  return Fails(OsCall::RealPath) ? nullptr : realpath(path, resolved);
}

int OsDuplicate(int descriptor) { return Fails(OsCall::Duplicate) ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }

int OsVolumeStatus(int descriptor, struct statvfs* volume) {
  return Fails(OsCall::VolumeStatus) ? -1 : fstatvfs(descriptor, volume);
}

int OsCloseDirectory(DIR* stream) {
  int result = closedir(stream);
  return Fails(OsCall::CloseDirectory) ? -1 : result;
}

int OsAccessAt(int directory, const char* name, int mode, int flags) {
  return Fails(OsCall::Access) ? -1 : faccessat(directory, name, mode, flags);
}

void OsLookUpMany(int directory, OsLookUp* lookUps, size_t count, OsSideBySide runSideBySide) {
  if (OsFaults.Batches != nullptr) OsFaults.Batches->push_back(count);
  // Counted one by one first, so that a planned failure falls where it would
  // without the batch; the planned ones are not made.
  for (size_t i = 0; i < count; ++i) {
    bool failed = Fails(lookUps[i].Call);
    lookUps[i].Result = failed ? -1 : 0;
    lookUps[i].Error = failed ? errno : 0;
  }
  struct Batch {
    int Directory;
    OsLookUp* LookUps;
  } batch{directory, lookUps};
  runSideBySide(
      count,
      [](size_t index, void* context) {
        const Batch& its = *static_cast<const Batch*>(context);
        OsLookUp& lookUp = its.LookUps[index];
        if (lookUp.Result != 0) return;  // failed as planned
        struct stat status;
        lookUp.Result = lookUp.Call == OsCall::Access ? faccessat(its.Directory, lookUp.Name, W_OK, AT_EACCESS)
                                                      : fstatat(its.Directory, lookUp.Name, &status, 0);
        lookUp.Error = lookUp.Result == 0 ? 0 : errno;
        if (lookUp.Result == 0 && lookUp.Call == OsCall::Status) lookUp.Mode = status.st_mode;
      },
      &batch);
}

ssize_t OsReadLink(const char* path, char* target, size_t size) {
  return Fails(OsCall::ReadLink) ? -1 : readlink(path, target, size);
}

int OsLock(int descriptor, int operation) { return Fails(OsCall::Lock) ? -1 : flock(descriptor, operation); }

#ifdef __EMSCRIPTEN__
// The browser's file system keeps no extended attributes.
ssize_t OsListAttributes(int, char*, size_t) { return Fails(OsCall::Attributes) ? -1 : 0; }
ssize_t OsGetAttribute(int, const char*, void*, size_t) {
  if (!Fails(OsCall::Attributes)) errno = ENOTSUP;
  return -1;
}
int OsSetAttribute(int, const char*, const void*, size_t) {
  if (!Fails(OsCall::SetAttribute)) errno = ENOTSUP;
  return -1;
}
int OsRemoveAttribute(int, const char*) {
  if (!Fails(OsCall::SetAttribute)) errno = ENOTSUP;
  return -1;
}
#else
ssize_t OsListAttributes(int descriptor, char* names, size_t size) {
  return Fails(OsCall::Attributes) ? -1 : flistxattr(descriptor, names, size);
}

ssize_t OsGetAttribute(int descriptor, const char* name, void* value, size_t size) {
  return Fails(OsCall::Attributes) ? -1 : fgetxattr(descriptor, name, value, size);
}

int OsSetAttribute(int descriptor, const char* name, const void* value, size_t size) {
  return Fails(OsCall::SetAttribute) ? -1 : fsetxattr(descriptor, name, value, size, 0);
}

int OsRemoveAttribute(int descriptor, const char* name) {
  return Fails(OsCall::SetAttribute) ? -1 : fremovexattr(descriptor, name);
}
#endif
