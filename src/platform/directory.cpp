#include "directory.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "dos_errors.h"
#include "dos_names.h"
#include "host_calls.h"
#include "host_directory.h"
#include "runtime.h"

uint16_t SearchError = 0;

namespace {

// The entries of the running search, taken when it started.
struct SearchRecord {
  std::vector<SearchEntry> Found;
  size_t NextFound = 0;
};

SearchRecord Search;

// An entry passes when its hidden, system and directory bits are all in the mask.
bool PassesMask(uint8_t attribute, uint8_t mask) {
  constexpr uint8_t Excluding = HiddenAttribute | SystemAttribute | DirectoryAttribute;
  return (attribute & Excluding & ~mask) == 0;
}

// Callers join the directory with a separator and a name of up to 12
// characters into a text of 255; a longer path would be cut short there
// and might name another file.
constexpr size_t LongestDirectory = 255 - 1 - 12;

}  // namespace

void FindFirstEntry(std::string_view pattern, uint8_t mask, SearchEntry& entry) {
  Search.Found.clear();
  Search.NextFound = 0;
  std::vector<HostEntry> entries;
  if (ReadHostDirectory(".", pattern, entries) != 0) {
    SearchError = PathNotFound;
    return;
  }
  for (const HostEntry& listed : entries) {
    if (!PassesMask(listed.Attribute, mask)) continue;
    SearchEntry found;
    StoreText(found.Name, listed.DosName);
    found.Attribute = listed.Attribute;
    Search.Found.push_back(found);
  }
  FindNextEntry(entry);
}

void FindNextEntry(SearchEntry& entry) {
  if (Search.NextFound >= Search.Found.size()) {
    SearchError = NoMoreFiles;
    return;
  }
  entry = Search.Found[Search.NextFound++];
  SearchError = 0;
}

String GetCurrentDirectory(uint8_t) {
  char path[PATH_MAX];
  // A directory that cannot be told (removed, or too long to join) gives a
  // text that is no absolute path, so nothing can be opened through it.
  if (HostCurrentDirectory(path, sizeof path) == nullptr || std::string_view(path).size() > LongestDirectory)
    return MakeText<255>("?");
  return MakeText<255>(path);
}

void ChangeDirectory(std::string_view name) {
  std::string hostName(name);
  if (name != "." && name != "..") {
    HostEntry entry;
    uint16_t code = CheckDosName(name);
    if (code == 0) code = FindHostEntry(".", name, entry);
    if (code == 0 && (entry.Attribute & DirectoryAttribute) == 0) code = PathNotFound;
    if (code != 0) {
      SetIoError(code == FileNotFound ? uint16_t{PathNotFound} : code);
      return;
    }
    hostName = entry.HostName;
  }
  if (HostChangeDirectory(hostName.c_str()) != 0) SetIoError(DirectoryErrorOf(errno));
}

void ResetDirectoryVariables() {
  Search = SearchRecord{};
  SearchError = 0;
}
