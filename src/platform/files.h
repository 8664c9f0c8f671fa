#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

// DOS file services over the host file system. Failures set PendingIoError
// (runtime.h) to the DOS code (dos_errors.h).
//
// A name is a DOS name in the current directory (any case, aliases
// included), or for BindFile/OpenFile also an absolute host path whose last
// part is a DOS name in that directory. A file opened with OpenFile is
// written through a copy beside it that CloseFile puts in its place, so a
// failed write leaves the file as it was; where a copy would change what the
// file is (more than one name, an owner, group or mode the copy cannot keep,
// a directory that cannot be written) the writes go into the file itself,
// and the bytes they replace are kept in memory and put back if one fails.

// Which file a name led to and how it was then: another program's save
// (a new file renamed into place, or the same file written) shows here.
struct FileStamp {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = 0;
  int64_t ModifiedSeconds = 0;
  int64_t ModifiedNanoseconds = 0;
  // The inode's change: a write that puts the old mtime back (touch -r) shows here.
  int64_t ChangedSeconds = 0;
  int64_t ChangedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// Where an opened file was found, held so that it is reached again at any
// depth and whatever the current directory: the directory that holds the
// name (open), the host name there, and whether it was a symbolic link. For a
// link, where the file itself lies (-1 where that cannot be told). Made by
// RecordFile, let go of by ForgetFile.
struct FileRecord {
  int DirectoryHandle = -1;  // -1: no file recorded
  String HostName;
  bool ThroughLink = false;
  int FileDirectoryHandle = -1;
  String FileHostName;
  FileStamp Stamp;        // the file as it was opened, or as the last write left it
  FileStamp ChangeShown;  // a later version of it that the user has been told of
};

struct FileHandle {
  String Name;  // a whole host path fits, where DOS allowed 79 characters
  bool Open = false;
  uint16_t RecordSize = 0;
  int SystemHandle = -1;
  // Set after BindFile, before CreateFile or the first write: the bytes that
  // emptying or writing replaces are kept first as NAME.BAK beside the file.
  bool KeepsBackup = false;
  FileRecord Place;  // where the open file was found; after a close its Stamp is the file as written
  // How an opened file's writes go: decided at the first write.
  bool SafeWrites = false;
  bool WriteFailed = false;
  bool InPlace = false;
  int CopyHandle = -1;
  String CopyName;        // empty while the copy has no name
  uint32_t CopyMode = 0;  // the file's mode, which the copy takes once its bytes are written
  // The bytes the writes replace, in a copy of their own that becomes
  // NAME.BAK once the file is written; BackupUnchanged after a close that
  // wrote the file but could not replace NAME.BAK (another user's, in a
  // sticky directory), which is then as it was.
  int BackupHandle = -1;
  String BackupCopyName;
  bool BackupUnchanged = false;
  // Writing in place: the size before, and the bytes from offset 0 that the writes replaced.
  int64_t OldSize = 0;
  int64_t Position = 0;  // where the next read or write goes
  std::vector<uint8_t> OldBytes;
};

// Names the file; a handle that was open is abandoned, not closed.
void BindFile(FileHandle& file, std::string_view name);
// The existing file, for reading and writing, at position 0.
void OpenFile(FileHandle& file, uint16_t recordSize);
// The file a record holds, as OpenFile does, following no link the record
// did not follow: a name that became a link, or a link that leads to another
// file than the one beside which it was recorded, is refused (AccessDenied).
// The file is locked (flock) until it is closed, so that two saves of it, by
// two editors or another program that locks, never interleave; Place.Stamp
// is taken under the lock, and whether it is still the recorded version is
// the caller's to tell from it.
void OpenRecordedFile(FileHandle& file, const FileRecord& record, uint16_t recordSize);
// A new empty file, or an existing one emptied. A name that is a link, or
// that names anything but a plain writable file, is refused (AccessDenied):
// emptying must never reach through a link to a file elsewhere.
void CreateFile(FileHandle& file, uint16_t recordSize);
void CloseFile(FileHandle& file);
void ReadBlock(FileHandle& file, void* buffer, uint16_t records);
void WriteBlock(FileHandle& file, const void* buffer, uint16_t records);
uint32_t FileLength(FileHandle& file);

// Where an open handle's file is, into record (replacing what it held).
// False, with the record as it was, when the directory cannot be held.
bool RecordFile(const FileHandle& file, FileRecord& record);
void ForgetFile(FileRecord& record);
bool IsRecorded(const FileRecord& record);
// The name beside host name NAME.EXT that keeps its bytes: NAME.BAK.
std::string BackupNameOf(std::string_view hostName);
// Removes from the current directory the copies that saves on this host
// left behind when their process ended before the copy was put in place.
void RemoveLeftOverCopies();
