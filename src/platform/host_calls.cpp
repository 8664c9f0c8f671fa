/*
 * Passes file and directory calls on to the host, with one place, Fails, where a chosen call can
 * be made to fail instead. A wrapper asks Fails first; told to fail, it skips the host call and
 * returns that call's own failure value, -1 or nullptr, with errno set, so callers meet a made
 * failure as they would a real one. The two closing wrappers turn this order round. The wrappers
 * share the count in HostFaults, so a call's number depends on the calls of every kind made before
 * it.
 */
#include "host_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>  // realpath
#include <string>  // brings renameat: its own header, <stdio.h>, stays out of program code

HostFaultPlan HostFaults;

namespace {

// Counts the call; true, with errno set, when it is the one that fails.
bool Fails(HostCall call) {
  if (HostFaults.Trace != nullptr) HostFaults.Trace->push_back(call);
  // The count goes up before it is compared, so the first call is number 1. With FailCall 3, calls
  // 1 and 2 go through, call 3 fails, and call 4 goes through again because the count has moved
  // past.
  if (++HostFaults.Calls != HostFaults.FailCall) return false;
  HostFaults.Failed = call;
  errno = HostFaults.Error;
  return true;
}

}  // namespace

const char* HostCallName(HostCall call) {
  // There is no default label, so a compiler that checks switches over enums can report a kind
  // added without a name.
  switch (call) {
    case HostCall::Open: return "open";
    case HostCall::Read: return "read";
    case HostCall::Write: return "write";
    case HostCall::Sync: return "sync";
    case HostCall::Truncate: return "truncate";
    case HostCall::Close: return "close";
    case HostCall::Rename: return "rename";
    case HostCall::Link: return "link";
    case HostCall::Unlink: return "unlink";
    case HostCall::ListDirectory: return "list directory";
    case HostCall::ChangeDirectory: return "change directory";
    case HostCall::CurrentDirectory: return "current directory";
    case HostCall::Status: return "status";
    case HostCall::ChangeMode: return "change mode";
    case HostCall::ChangeOwner: return "change owner";
    case HostCall::Seek: return "seek";
    case HostCall::WriteAt: return "write at";
    case HostCall::RealPath: return "real path";
    case HostCall::Duplicate: return "duplicate";
    case HostCall::VolumeStatus: return "volume status";
    case HostCall::CloseDirectory: return "close directory";
    case HostCall::Access: return "access";
  }
  return "?";
}

int HostOpen(const char* path, int flags, mode_t mode) {
  return Fails(HostCall::Open) ? -1 : open(path, flags, mode);
}

int HostOpenAt(int directory, const char* path, int flags, mode_t mode) {
  return Fails(HostCall::Open) ? -1 : openat(directory, path, flags, mode);
}

ssize_t HostRead(int descriptor, void* buffer, size_t count) {
  return Fails(HostCall::Read) ? -1 : read(descriptor, buffer, count);
}

ssize_t HostReadAt(int descriptor, void* buffer, size_t count, off_t at) {
  return Fails(HostCall::Read) ? -1 : pread(descriptor, buffer, count, at);
}

ssize_t HostWrite(int descriptor, const void* buffer, size_t count) {
  return Fails(HostCall::Write) ? -1 : write(descriptor, buffer, count);
}

int HostSync(int descriptor) { return Fails(HostCall::Sync) ? -1 : fsync(descriptor); }

int HostTruncate(int descriptor, off_t length) {
  return Fails(HostCall::Truncate) ? -1 : ftruncate(descriptor, length);
}

int HostClose(int descriptor) {
  // Closed before Fails is asked: if a made failure skipped this, the descriptor would stay open,
  // though callers must not close it again.
  int result = close(descriptor);
  return Fails(HostCall::Close) ? -1 : result;
}

int HostRename(int fromDirectory, const char* from, int toDirectory, const char* to) {
  return Fails(HostCall::Rename) ? -1 : renameat(fromDirectory, from, toDirectory, to);
}

int HostLink(int fromDirectory, const char* from, int toDirectory, const char* to, int flags) {
  return Fails(HostCall::Link) ? -1 : linkat(fromDirectory, from, toDirectory, to, flags);
}

int HostUnlink(int directory, const char* name) {
  return Fails(HostCall::Unlink) ? -1 : unlinkat(directory, name, 0);
}

// On success the stream owns the descriptor, and closing the stream closes it; on failure, made or
// real, the descriptor is still the caller's to close.
DIR* HostOpenDirectoryStream(int descriptor) {
  return Fails(HostCall::ListDirectory) ? nullptr : fdopendir(descriptor);
}

// The end and a failure both give nullptr, so the caller sets errno to 0 before its loop, as
// ReadNames does. The call that finds the end is counted too: three entries take four calls.
dirent* HostReadDirectory(DIR* stream) { return Fails(HostCall::ListDirectory) ? nullptr : readdir(stream); }

int HostChangeDirectory(const char* path) { return Fails(HostCall::ChangeDirectory) ? -1 : chdir(path); }

char* HostCurrentDirectory(char* buffer, size_t size) {
  return Fails(HostCall::CurrentDirectory) ? nullptr : getcwd(buffer, size);
}

int HostStatus(int descriptor, struct stat* status) {
  return Fails(HostCall::Status) ? -1 : fstat(descriptor, status);
}

int HostStatusOfPath(const char* path, struct stat* status) {
  return Fails(HostCall::Status) ? -1 : stat(path, status);
}

// With flags 0 a link is followed, so a dangling one fails; AttributeOf relies on this.
int HostStatusAt(int directory, const char* name, struct stat* status, int flags) {
  return Fails(HostCall::Status) ? -1 : fstatat(directory, name, status, flags);
}

int HostChangeMode(int descriptor, mode_t mode) { return Fails(HostCall::ChangeMode) ? -1 : fchmod(descriptor, mode); }

int HostChangeOwner(int descriptor, uid_t owner, gid_t group) {
  return Fails(HostCall::ChangeOwner) ? -1 : fchown(descriptor, owner, group);
}

off_t HostSeek(int descriptor, off_t offset, int whence) {
  return Fails(HostCall::Seek) ? -1 : lseek(descriptor, offset, whence);
}

ssize_t HostWriteAt(int descriptor, const void* buffer, size_t count, off_t at) {
  return Fails(HostCall::WriteAt) ? -1 : pwrite(descriptor, buffer, count, at);
}

char* HostRealPath(const char* path, char* resolved) {
  return Fails(HostCall::RealPath) ? nullptr : realpath(path, resolved);
}

// The duplicate shares the original's file position, but is closed on exec, which plain dup would
// not give it.
int HostDuplicate(int descriptor) { return Fails(HostCall::Duplicate) ? -1 : fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }

int HostVolumeStatus(int descriptor, struct statvfs* volume) {
  return Fails(HostCall::VolumeStatus) ? -1 : fstatvfs(descriptor, volume);
}

int HostCloseDirectory(DIR* stream) {
  int result = closedir(stream);
  return Fails(HostCall::CloseDirectory) ? -1 : result;
}

// A refused access is also -1, so IsWritable takes a made failure for a read-only file.
int HostAccessAt(int directory, const char* name, int mode, int flags) {
  return Fails(HostCall::Access) ? -1 : faccessat(directory, name, mode, flags);
}
