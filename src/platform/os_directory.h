#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A host directory read as DOS lists it, and the DOS codes of host failures.

struct OsEntry {
  std::string HostName;
  std::string DosName;  // code page 437
  uint8_t Attribute = 0;
};

// A directory as it was read, once: every name in the order a listing shows
// them, "." and ".." first (the root has neither, as on DOS), the rest by DOS
// name. A search of it (ChooseListed) hands out the names of its pattern and
// mask; an entry's attributes are looked up when it is handed out
// (ListedAttribute), through the directory the listing was read from; in a
// large listing, the regular files of the next stretch that the search shows
// are looked up side by side as the first of them is handed out.
struct OsListing {
  struct Item {
    uint32_t Name = 0;  // where its host name starts in Names
    uint8_t Type = 0;   // as the directory gave it: DT_REG, DT_DIR, ..., DT_UNKNOWN
    uint8_t DosLength = 0;
    uint8_t LookedUp = 0;   // a regular file looked up ahead: its LookUpResult; 0 not yet
    char DosName[12] = {};  // code page 437, the rest zeros
    std::string_view Dos() const { return {DosName, DosLength}; }
  };
  int Descriptor = -1;  // the directory, open while the listing lasts
  bool Root = false;
  bool Privileged = false;          // root, who may write what access() allows anyone
  bool ReadOnlyFileSystem = false;  // known only where privileged
  std::string Names;                // the host names, each ended by a NUL
  std::vector<Item> Items;
  size_t LookedUpTo = 0;  // the items before it are looked up ahead
  size_t Stretch = 0;     // how many shown items the next look-up ahead takes
  // The running search's choice: its pattern expanded, its mask, and whether
  // it takes directories only, passing the files over without a look.
  std::string Wanted;
  uint8_t Mask = 0;
  bool DirectoriesOnly = false;

  OsListing() = default;
  OsListing(const OsListing&) = delete;
  OsListing& operator=(const OsListing&) = delete;
  ~OsListing();
  const char* HostName(const Item& item) const { return Names.c_str() + item.Name; }
};

// Reads the directory at path into listing (whatever it held goes). 0, or
// the DOS code when the directory cannot be read.
uint16_t ListOsDirectory(const std::string& path, OsListing& listing);
// Starts a search of the listing: the entries whose DOS names match a DOS
// pattern and that the mask may let through, or of those the directories
// only. What an earlier search looked up is looked up again.
void ChooseListed(OsListing& listing, std::string_view pattern, uint8_t mask, bool directoriesOnly);
// The attributes of the listing's item at index as they are now (or as the
// look-up ahead found them); false when the search does not show it, or it
// has gone from the directory since it was read.
bool ListedAttribute(OsListing& listing, size_t index, uint8_t& attribute);
// Lets go of the listing and its directory.
void ReleaseListing(OsListing& listing);
// Whether a search of that mask shows an entry of these attributes: its
// hidden, system and directory bits are all in the mask.
bool PassesMask(uint8_t attribute, uint8_t mask);
// The one entry that a DOS name (any case, plain or alias) stands for in the
// directory at path: 0; FileNotFound when there is none; AccessDenied when
// it could mean more than one host file (names alike but for case, or two
// aliases that meet); or the code of the failed read.
uint16_t FindOsEntry(const std::string& path, std::string_view dosName, OsEntry& found);

// A file without any write permission bit is read-only also for root.
bool IsReadOnlyMode(const struct stat& status);
bool IsReadOnlyMode(mode_t mode);

uint16_t FileErrorOf(int error);       // opening a file
uint16_t DirectoryErrorOf(int error);  // reaching a directory: missing is 3
uint16_t WriteErrorOf(int error);      // writing: a full disk is 101
