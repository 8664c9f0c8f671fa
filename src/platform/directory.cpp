#include "directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "dos_errors.h"
#include "dos_names.h"
#include "host_files/os_calls.h"
#include "os_directory.h"
#include "runtime.h"

uint16_t SearchError = 0;

namespace {

// The running search: the directory as a reading made for it (or, within a
// held reading, for the first search) gave it, and how far its steps have
// handed it out.
struct SearchRecord {
  OsListing Listing;
  size_t NextListed = 0;
  bool Held = false;  // between BeginDirectoryReading and EndDirectoryReading
  bool Read = false;  // within a held reading: Listing is the current directory's
};

SearchRecord Search;

// Callers join the directory with a separator and a name of up to 12
// characters into a text of 255; a longer path would be cut short there
// and might name another file.
constexpr size_t LongestDirectory = 255 - 1 - 12;

}  // namespace

namespace {

void StartSearch(std::string_view pattern, uint8_t mask, bool directoriesOnly, SearchEntry& entry) {
  Search.NextListed = 0;
  if (!Search.Held || !Search.Read) {
    Search.Read = ListOsDirectory(".", Search.Listing) == 0;
    if (!Search.Read) {
      SearchError = PathNotFound;
      return;
    }
  }
  ChooseListed(Search.Listing, pattern, mask, directoriesOnly);
  FindNextEntry(entry);
}

// The search's listing goes, but a held reading's.
void FinishSearch() {
  if (!Search.Held) {
    ReleaseListing(Search.Listing);
    Search.Read = false;
  }
  Search.NextListed = Search.Listing.Items.size();
}

}  // namespace

void FindFirstEntry(std::string_view pattern, uint8_t mask, SearchEntry& entry) {
  StartSearch(pattern, mask, false, entry);
}

void FindFirstDirectory(std::string_view pattern, SearchEntry& entry) {
  StartSearch(pattern, DirectoryAttribute, true, entry);
}

// Each entry is looked at when it is handed out: one that has gone since the
// search began is passed over, and so is one the mask turns out to exclude.
void FindNextEntry(SearchEntry& entry) {
  OsListing& listing = Search.Listing;
  while (Search.NextListed < listing.Items.size()) {
    size_t index = Search.NextListed++;
    uint8_t attribute = 0;
    if (!ListedAttribute(listing, index, attribute) || !PassesMask(attribute, listing.Mask)) continue;
    if (listing.DirectoriesOnly && attribute != DirectoryAttribute) continue;
    StoreText(entry.Name, listing.Items[index].Dos());
    entry.Attribute = attribute;
    SearchError = 0;
    return;
  }
  FinishSearch();
  SearchError = NoMoreFiles;
}

void EndSearch() { FinishSearch(); }

void BeginDirectoryReading() {
  Search.Held = true;
  Search.Read = false;
}

void EndDirectoryReading() {
  Search.Held = Search.Read = false;
  ReleaseListing(Search.Listing);
  Search.NextListed = 0;
}

String GetCurrentDirectory(uint8_t) {
  char path[PATH_MAX];
  // A directory that cannot be told (removed, or too long to join) gives a
  // text that is no absolute path, so nothing can be opened through it.
  if (OsCurrentDirectory(path, sizeof path) == nullptr || std::string_view(path).size() > LongestDirectory)
    return MakeText<255>("?");
  return MakeText<255>(path);
}

void ChangeDirectory(std::string_view name) {
  std::string hostName(name);
  if (name != "." && name != "..") {
    OsEntry entry;
    uint16_t code = CheckDosName(name);
    if (code == 0) code = FindOsEntry(".", name, entry);
    if (code == 0 && (entry.Attribute & DirectoryAttribute) == 0) code = PathNotFound;
    if (code != 0) {
      SetIoError(code == FileNotFound ? uint16_t{PathNotFound} : code);
      return;
    }
    hostName = entry.HostName;
  }
  if (OsChangeDirectory(hostName.c_str()) != 0) return SetIoError(DirectoryErrorOf(errno));
  Search.Read = false;
  // Out of directories removed from outside, ".." leads on to the nearest
  // parent that still exists (the root always does).
  struct stat status;
  while (hostName == ".." && OsStatusOfPath(".", &status) == 0 && status.st_nlink == 0)
    if (OsChangeDirectory("..") != 0) break;
}

void ChangeToHostDirectory(std::string_view path) {
  std::string hostPath(path);
  if (OsChangeDirectory(hostPath.c_str()) != 0) return SetIoError(DirectoryErrorOf(errno));
  Search.Read = false;
}

void ResetDirectoryVariables() {
  ReleaseListing(Search.Listing);
  Search.NextListed = 0;
  Search.Held = Search.Read = false;
  SearchError = 0;
}
