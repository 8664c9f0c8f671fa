#pragma once
#include <cstdint>
#include <string_view>

#include "text.h"

// DOS file services over the host file system. Failures set PendingIoError
// (runtime.h) to the DOS code (dos_errors.h).
//
// A name is a DOS name in the current directory (any case, aliases
// included), or for BindFile/OpenFile also an absolute host path whose last
// part is a DOS name in that directory. A file opened with OpenFile is
// written through a copy beside it that CloseFile puts in its place, so a
// failed write leaves the file as it was.
struct FileHandle {
  String Name;  // a whole host path fits, where DOS allowed 79 characters
  bool Open = false;
  uint16_t RecordSize = 0;
  int SystemHandle = -1;
  // The copy that an opened file's writes go to, and where it goes.
  bool WritesToCopy = false;
  bool WriteFailed = false;
  int CopyHandle = -1;
  Text<40> CopyName;         // empty while the copy has no name
  int DirectoryHandle = -1;  // the directory of the file itself
  String HostName;           // its host name there
};

// Names the file; a handle that was open is abandoned, not closed.
void BindFile(FileHandle& file, std::string_view name);
// The existing file, for reading and writing, at position 0.
void OpenFile(FileHandle& file, uint16_t recordSize);
// A new empty file, or an existing one emptied. A name that is a link, or
// that names anything but a plain writable file, is refused (AccessDenied):
// emptying must never reach through a link to a file elsewhere.
void CreateFile(FileHandle& file, uint16_t recordSize);
void CloseFile(FileHandle& file);
void ReadBlock(FileHandle& file, void* buffer, uint16_t records);
void WriteBlock(FileHandle& file, const void* buffer, uint16_t records);
uint32_t FileLength(FileHandle& file);
