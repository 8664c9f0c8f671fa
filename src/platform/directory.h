#pragma once
#include <cstdint>
#include <string_view>

#include "dos_errors.h"
#include "text.h"

// The current host directory as DOS shows it: 8.3 names in capitals (code
// page 437), an alias for a host name that does not fit (dos_names.h), DOS attributes.

constexpr uint8_t ReadOnlyAttribute = 0x01;
constexpr uint8_t HiddenAttribute = 0x02;
constexpr uint8_t SystemAttribute = 0x04;
constexpr uint8_t DirectoryAttribute = 0x10;
constexpr uint8_t ArchiveAttribute = 0x20;

// Joins a directory from GetCurrentDirectory and a listed name.
constexpr char DirectorySeparator = '/';

struct SearchEntry {
  Text<12> Name;
  uint8_t Attribute = 0;
};

// 0 after a search step that found an entry, else the DOS error code.
extern uint16_t SearchError;

void FindFirstEntry(std::string_view pattern, uint8_t mask, SearchEntry& entry);
// A search for the directories a search of DirectoryAttribute shows, those
// whose attribute is DirectoryAttribute alone: its files are passed over
// without a look at them.
void FindFirstDirectory(std::string_view pattern, SearchEntry& entry);
void FindNextEntry(SearchEntry& entry);
// Ends the running search before its last entry: its listing (all of a large
// directory's names) is given back and the directory let go of, within a held
// reading at that reading's end; a FindNextEntry after it finds no more.
void EndSearch();
// Between these, the searches of the current directory hand out the names of
// one reading of it, the first search's (each entry still looked at when it
// is handed out): a listing made of searches in a row, as the file browser's,
// reads a large directory once. A change of directory reads it again; the
// end lets the reading go.
void BeginDirectoryReading();
void EndDirectoryReading();
// The host path of the current directory (drive 0: the current drive), with
// no final separator but in the root; "?", which names nothing, when it
// cannot be told or is too long to be joined with a name in a String.
String GetCurrentDirectory(uint8_t drive);
// A listed directory name, "." and ".." included; failure sets PendingIoError.
void ChangeDirectory(std::string_view name);
// A whole host path, as a DOS program changes to C:\FONTS; failure sets PendingIoError.
void ChangeToHostDirectory(std::string_view path);
void ResetDirectoryVariables();
