#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A host directory read as DOS lists it, and the DOS codes of host failures.

struct HostEntry {
  std::string HostName;
  std::string DosName;  // code page 437
  uint8_t Attribute = 0;
};

// The entries whose DOS names match a DOS pattern: "." and ".." first (the
// root has neither, as on DOS), the rest by DOS name. 0, or the DOS code
// when the directory cannot be read. Only the matching entries are looked
// at beyond their names.
uint16_t ReadHostDirectory(const std::string& path, std::string_view pattern, std::vector<HostEntry>& entries);
// The one entry that a DOS name (any case, plain or alias) stands for in the
// directory at path: 0; FileNotFound when there is none; AccessDenied when
// it could mean more than one host file (names alike but for case, or two
// aliases that meet); or the code of the failed read.
uint16_t FindHostEntry(const std::string& path, std::string_view dosName, HostEntry& found);

// A file without any write permission bit is read-only also for root.
bool IsReadOnlyMode(const struct stat& status);

uint16_t FileErrorOf(int error);       // opening a file
uint16_t DirectoryErrorOf(int error);  // reaching a directory: missing is 3
uint16_t WriteErrorOf(int error);      // writing: a full disk is 101
