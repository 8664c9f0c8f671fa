#pragma once
// Files made whole before they take their name: the one way every save on
// the host is made, the editor's copies and backups and glyfo-font's outputs
// alike, through the door of os_calls.h.
#include <string>
#include <string_view>

struct NewFile {
  int Handle = -1;
  std::string Name;  // its hidden name in the directory; empty while it has none
};

// Opens a new empty file (mode 0600) in directory: unnamed where the file
// system has such files, so that a process stopped meanwhile leaves nothing
// behind, else under a fresh hidden name (.glyfo-RANDOM-PROCESS-HOST.tmp)
// that a later run can tell as left over. False, with errno set, when none
// can be made.
bool StartNewFile(int directory, NewFile& file);
// Makes the file lasting and gives it the name target in directory: in place
// of the file of that name (replace), or only where there is none, so that a
// file that appeared meanwhile is kept (EEXIST). False, with errno set, when
// it fails; the file keeps any hidden name it has until DropNewFile.
bool PlaceNewFile(int directory, NewFile& file, const std::string& target, bool replace);
// Removes the hidden name it still has, and closes it.
void DropNewFile(int directory, NewFile& file);
// Writes every byte to the open file, through short writes and signals;
// false, with errno set, when one write fails.
bool WriteWhole(int handle, const void* bytes, size_t count);
// Reads the open file from where it stands to its end, through short reads
// and signals, onto bytes; false, with errno set, when one read fails.
bool ReadWhole(int handle, std::string& bytes);

// The process (its number, as text) that made a hidden new file of this
// name on this host; empty when the name is no such file's.
std::string ProcessOfNewFile(std::string_view name);
// Removes from directory the hidden new files of this host whose process has
// ended before it named them (a kill, a crash). This process has no file
// under way while it calls this, so its own are left-overs too.
void RemoveLeftOverNewFiles(int directory);
