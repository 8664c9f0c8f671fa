#pragma once
#include <cstdint>

// The codes that PendingIoError and SearchError hold: DOS's own for the file
// system, the run-time's from 100 on.
constexpr uint16_t FileNotFound = 2;
constexpr uint16_t PathNotFound = 3;
constexpr uint16_t TooManyOpenFiles = 4;
constexpr uint16_t AccessDenied = 5;
constexpr uint16_t NoMoreFiles = 18;
constexpr uint16_t DiskReadError = 100;   // fewer records read than asked for
constexpr uint16_t DiskWriteError = 101;  // fewer records written: the disk is full or failed
constexpr uint16_t FileNotOpen = 103;
