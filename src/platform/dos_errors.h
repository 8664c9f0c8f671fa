#pragma once
#include <cstdint>

// The codes that PendingIoError and SearchError hold: DOS's own for the file
// system, the run-time's from 100 on.
enum DosError : uint16_t {
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  NoMoreFiles = 18,
  LockViolation = 33,    // another program holds the file's lock this moment
  DiskReadError = 100,   // fewer records read than asked for
  DiskWriteError = 101,  // fewer records written: the disk is full or failed
  FileNotOpen = 103,
};
