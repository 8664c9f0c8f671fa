#include <sys/stat.h>
#include <unistd.h>

#include "platform_fixture.h"

namespace {

using PlatformDirectory = PlatformTest;

TEST_F(PlatformDirectory, ShowsANewUsersDirectoryAsDosWouldAndOpensEveryListedFile) {
  WriteHostFile(PathOf("readme.txt"), "readme");
  WriteHostFile(PathOf("My Font.gly"), "my font");
  WriteHostFile(PathOf("abc.gly"), "abc");
  WriteHostFile(PathOf("verylongname.gly"), "very long");
  WriteHostFile(PathOf(".hidden.gly"), "hidden");
  std::filesystem::create_directory(PathOf("sub"));

  std::vector<Listed> expected = {
      {".", 0x10},          {"..", 0x10},  {"ABC.GLY", 0x20},      {"HID#FIND.GLY", 0x22}, {"MYF#BU1G.GLY", 0x20},
      {"README.TXT", 0x20}, {"SUB", 0x10}, {"VER#ZKBG.GLY", 0x20},
  };
  EXPECT_EQ(List("*", 0x37), expected);

  const std::pair<const char*, const char*> opened[] = {
      {"ABC.GLY", "abc"},       {"HID#FIND.GLY", "hidden"},    {"MYF#BU1G.GLY", "my font"},
      {"README.TXT", "readme"}, {"VER#ZKBG.GLY", "very long"}, {"myf#bu1g.gly", "my font"},
  };
  for (auto [name, contents] : opened) {
    EXPECT_EQ(ReadThrough(name), contents) << name;
    // The way the file browser names a file: directory, separator, listed name.
    std::string path = std::string(GetCurrentDirectory(0).View()) + DirectorySeparator + name;
    EXPECT_EQ(ReadThrough(path), contents) << path;
  }
}

TEST_F(PlatformDirectory, GivesEachEntryItsAttributesAndLetsTheMaskExcludeOnlyHiddenSystemAndDirectories) {
  WriteHostFile(PathOf("plain.gly"), "p");
  WriteHostFile(PathOf("ro.gly"), "r");
  chmod(PathOf("ro.gly").c_str(), 0444);  // no write bits: read-only even for root
  WriteHostFile(PathOf(".h.gly"), "h");
  ASSERT_EQ(mkfifo(PathOf("pipe.gly").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", PathOf("gone.gly").c_str()), 0);
  std::filesystem::create_directory(PathOf("dir"));
  std::filesystem::create_directory(PathOf(".hdir"));
  std::filesystem::create_directory(PathOf("lock"));
  chmod(PathOf("lock").c_str(), 0555);  // directories are never read-only

  std::vector<Listed> everything = {
      {".", 0x10},        {"..", 0x10},   {"DIR", 0x10},      {"GONE.GLY", 0x04},  {"H#7AOV.GLY", 0x22},
      {"HDI#ILI2", 0x12}, {"LOCK", 0x10}, {"PIPE.GLY", 0x04}, {"PLAIN.GLY", 0x20}, {"RO.GLY", 0x21},
  };
  EXPECT_EQ(List("*", 0x37), everything);

  struct Case {
    const char* Pattern;
    uint8_t Mask;
    std::vector<std::string> Names;
  };
  const Case cases[] = {
      {"*", 0x00, {"PLAIN.GLY", "RO.GLY"}},
      {"*", 0x21, {"PLAIN.GLY", "RO.GLY"}},  // read-only and archive neither add nor exclude
      {"*", 0x10, {".", "..", "DIR", "LOCK", "PLAIN.GLY", "RO.GLY"}},
      {"*", 0x12, {".", "..", "DIR", "H#7AOV.GLY", "HDI#ILI2", "LOCK", "PLAIN.GLY", "RO.GLY"}},
      {"*", 0x27, {"GONE.GLY", "H#7AOV.GLY", "PIPE.GLY", "PLAIN.GLY", "RO.GLY"}},
      {"*.GLY", 0x27, {"GONE.GLY", "H#7AOV.GLY", "PIPE.GLY", "PLAIN.GLY", "RO.GLY"}},
      {"*.gly", 0x10, {"PLAIN.GLY", "RO.GLY"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Listed& listed : List(c.Pattern, c.Mask)) names.push_back(listed.Name);
    EXPECT_EQ(names, c.Names) << c.Pattern << " mask " << int{c.Mask};
  }
}

TEST_F(PlatformDirectory, NamesAlikeButForCaseAndNamesOutsideTheCodePageEachOpenTheirOwnFile) {
  const std::pair<const char*, const char*> files[] = {
      {"ABC.GLY", "capitals"},
      {"abc.gly", "small"},
      {"caf\xc3\xa9.gly", "cafe"},                // e acute is in code page 437
      {"\xe6\x97\xa5\xe6\x9c\xac.gly", "nihon"},  // these are not
      {"\xe2\x82\xacuro.gly", "euro"},
  };
  for (auto [host, contents] : files) WriteHostFile(PathOf(host), contents);
  std::vector<Listed> expected = {
      {"ABC#ECNJ.GLY", 0x20}, {"ABC#UKZZ.GLY", 0x20}, {"CAF#FTXH.GLY", 0x20},  // the list leaves \x90 blank
      {"_UR#PP09.GLY", 0x20}, {"__#MK3H.GLY", 0x20},
  };
  EXPECT_EQ(List("*.GLY", 0x27), expected);
  EXPECT_EQ(ReadThrough("ABC#UKZZ.GLY"), "capitals");
  EXPECT_EQ(ReadThrough("ABC#ECNJ.GLY"), "small");
  EXPECT_EQ(ReadThrough("ABC.GLY"), "(not opened)");  // it could mean either
  EXPECT_EQ(ReadThrough("CAF#FTXH.GLY"), "cafe");     // every file has its alias
  EXPECT_EQ(ReadThrough("CAF\x90.GLY"), "cafe");      // typed, its plain name still finds it
  EXPECT_EQ(ReadThrough("caf\x82.gly"), "cafe");
  EXPECT_EQ(ReadThrough("_UR#PP09.GLY"), "euro");
  EXPECT_EQ(ReadThrough("__#MK3H.GLY"), "nihon");
}

// In a large directory a plain name is looked up by its spellings rather than
// by reading every name: it must stand for what it stands for in a small one.
TEST_F(PlatformDirectory, InALargeDirectoryANameOpensWhatItDoesInASmallOne) {
  WriteHostFile(PathOf("ab.gly"), "small");
  WriteHostFile(PathOf("Twin.gly"), "one");
  WriteHostFile(PathOf("TWIN.gly"), "other");
  WriteHostFile(PathOf("Pair.gly"), "linked");
  std::filesystem::create_hard_link(PathOf("Pair.gly"), PathOf("pair.GLY"));  // two entries, one file
  WriteHostFile(PathOf("1.2"), "digits");
  WriteHostFile(PathOf("caf\xc3\xa9.gly"), "cafe");
  std::filesystem::create_directory(PathOf("Sub"));
  WriteHostFile(PathOf("Sub/in.gly"), "inside");
  const std::pair<const char*, const char*> cases[] = {
      {"AB.GLY", "small"}, {"ab.Gly", "small"},     {"TWIN.GLY", "(not opened)"}, {"PAIR.GLY", "(not opened)"},
      {"1.2", "digits"},   {"CAF\x90.GLY", "cafe"}, {"NONE.GLY", "(not opened)"}, {"SUB", "(not opened)"},
  };
  for (int filler = 0; filler < 3000; ++filler) WriteHostFile(PathOf("filler " + std::to_string(filler)), "");
  for (auto [name, contents] : cases) EXPECT_EQ(ReadThrough(name), contents) << name;
  ChangeDirectory("sub");
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadThrough("IN.GLY"), "inside");
}

TEST_F(PlatformDirectory, SearchEndsWithNoMoreFiles) {
  WriteHostFile(PathOf("one.gly"), "1");
  SearchEntry entry;
  FindFirstEntry("*.GLY", 0x27, entry);
  EXPECT_EQ(SearchError, 0);
  EXPECT_EQ(entry.Name.View(), "ONE.GLY");
  FindNextEntry(entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
  FindNextEntry(entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
  FindFirstEntry("*.XYZ", 0x27, entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
  ResetDirectoryVariables();
  EXPECT_EQ(SearchError, 0);
  FindNextEntry(entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
}

TEST_F(PlatformDirectory, ASearchHandsOutTheDirectoryAsItsFirstStepReadItEachEntryLookedAtWhenHandedOut) {
  for (const char* name : {"a.gly", "b.gly", "c.gly", "d.gly"}) WriteHostFile(PathOf(name), name);
  SearchEntry entry;
  FindFirstEntry("*.GLY", 0x27, entry);
  EXPECT_EQ(entry.Name.View(), "A.GLY");
  // Behind the program's back, between its steps.
  WriteHostFile(PathOf("bb.gly"), "new");    // after the first step: not in this search
  std::filesystem::remove(PathOf("c.gly"));  // gone: passed over
  chmod(PathOf("d.gly").c_str(), 0444);      // its attributes as they are when it is handed out
  std::vector<Listed> rest;
  for (FindNextEntry(entry); SearchError == 0; FindNextEntry(entry))
    rest.push_back({std::string(entry.Name.View()), entry.Attribute});
  EXPECT_EQ(rest, (std::vector<Listed>{{"B.GLY", 0x20}, {"D.GLY", 0x21}}));
  EXPECT_EQ(SearchError, NoMoreFiles);
  // The next search reads the directory again.
  EXPECT_EQ(List("*.GLY", 0x27),
            (std::vector<Listed>{{"A.GLY", 0x20}, {"B.GLY", 0x20}, {"BB.GLY", 0x20}, {"D.GLY", 0x21}}));

  // A name is opened through the directory as it is, not as a search saw it.
  FindFirstEntry("*.GLY", 0x27, entry);
  EXPECT_EQ(entry.Name.View(), "A.GLY");
  WriteHostFile(PathOf("A.gly"), "twin");  // a case twin: the name could now mean either
  EXPECT_EQ(ReadThrough("A.GLY"), "(not opened)");
  EXPECT_EQ(ReadThrough("BB.GLY"), "new");
}

// Every directory a search of the directory mask shows as one, and nothing
// else; the files cost no look-up, however many there are.
TEST_F(PlatformDirectory, ASearchOfDirectoriesShowsTheDirectoriesOfTheDirectoryMaskAndLooksAtNoFile) {
  WriteHostFile(PathOf("plain.gly"), "p");
  WriteHostFile(PathOf("ro"), "r");
  chmod(PathOf("ro").c_str(), 0444);
  WriteHostFile(PathOf(".h.gly"), "h");
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere", PathOf("gone").c_str()), 0);
  ASSERT_EQ(symlink("plain.gly", PathOf("tofile").c_str()), 0);
  ASSERT_EQ(symlink("dir", PathOf("todir").c_str()), 0);
  for (const char* name : {"dir", ".hdir", "a long directory name", "Twin", "sub.gly"})
    std::filesystem::create_directory(PathOf(name));
  WriteHostFile(PathOf("TWIN"), "its file twin gives both their aliases");
  auto directories = [](auto search) {
    std::vector<Listed> found;
    SearchEntry entry;
    for (search(entry); SearchError == 0; FindNextEntry(entry))
      found.push_back({std::string(entry.Name.View()), entry.Attribute});
    EXPECT_EQ(SearchError, NoMoreFiles);
    return found;
  };
  auto lookUps = [&](const char* pattern) {
    std::vector<OsCall> made;
    OsFaults = {};
    OsFaults.Trace = &made;
    directories([pattern](SearchEntry& entry) { FindFirstDirectory(pattern, entry); });
    OsFaults = {};
    return std::count_if(made.begin(), made.end(),
                         [](OsCall call) { return call == OsCall::Access || call == OsCall::Status; });
  };
  for (const char* pattern : {"*", "*.GLY", "T*"}) {
    std::vector<Listed> expected;
    for (const Listed& listed : List(pattern, DirectoryAttribute))
      if (listed.Attribute == DirectoryAttribute) expected.push_back(listed);
    EXPECT_EQ(directories([pattern](SearchEntry& entry) { FindFirstDirectory(pattern, entry); }), expected) << pattern;
  }
  EXPECT_EQ(directories([](SearchEntry& entry) { FindFirstDirectory("*", entry); }),
            (std::vector<Listed>{{".", 0x10},
                                 {"..", 0x10},
                                 {"ALO#01TW", 0x10},
                                 {"DIR", 0x10},
                                 {"SUB.GLY", 0x10},
                                 {"TODIR", 0x10},
                                 {"TWI#JIC3", 0x10}}));
  auto before = lookUps("*");
  for (int k = 0; k < 600; ++k) WriteHostFile(PathOf("f" + std::to_string(k) + ".gly"), "");
  EXPECT_EQ(lookUps("*"), before);
}

// Searches within one reading hand out the names it read, each entry looked
// at as it is handed out; a change of directory reads the new one.
TEST_F(PlatformDirectory, SearchesWithinOneReadingShowTheNamesOfItsFirstSearch) {
  for (const char* name : {"a.gly", "b.gly", "c.gly"}) WriteHostFile(PathOf(name), name);
  std::filesystem::create_directory(PathOf("sub"));
  WriteHostFile(PathOf("sub/in.gly"), "inside");
  int descriptors = OpenDescriptors();
  BeginDirectoryReading();
  SearchEntry entry;
  FindFirstDirectory("*", entry);
  EXPECT_EQ(entry.Name.View(), ".");
  // Behind the program's back, between the searches.
  WriteHostFile(PathOf("new.gly"), "new");
  std::filesystem::create_directory(PathOf("newdir"));
  std::filesystem::remove(PathOf("b.gly"));
  chmod(PathOf("c.gly").c_str(), 0444);
  EndSearch();
  EXPECT_EQ(List("*.GLY", 0x27), (std::vector<Listed>{{"A.GLY", 0x20}, {"C.GLY", 0x21}}));
  EXPECT_EQ(List("*", 0x10),
            (std::vector<Listed>{{".", 0x10}, {"..", 0x10}, {"A.GLY", 0x20}, {"C.GLY", 0x21}, {"SUB", 0x10}}));
  ChangeDirectory("SUB");
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_EQ(List("*.GLY", 0x27), (std::vector<Listed>{{"IN.GLY", 0x20}}));
  ChangeDirectory("..");
  EXPECT_EQ(List("*.GLY", 0x27), (std::vector<Listed>{{"A.GLY", 0x20}, {"C.GLY", 0x21}, {"NEW.GLY", 0x20}}));
  EndDirectoryReading();
  EXPECT_EQ(OpenDescriptors(), descriptors);
  FindNextEntry(entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
  // Out of the reading, each search reads the directory again.
  EXPECT_EQ(List("*", 0x10), (std::vector<Listed>{{".", 0x10},
                                                  {"..", 0x10},
                                                  {"A.GLY", 0x20},
                                                  {"C.GLY", 0x21},
                                                  {"NEW.GLY", 0x20},
                                                  {"NEWDIR", 0x10},
                                                  {"SUB", 0x10}}));
  WriteHostFile(PathOf("later.gly"), "");
  EXPECT_EQ(List("*.GLY", 0x27).size(), 4u);
}

// A search ended before its last entry lets its directory go (and its
// listing's memory with it): no descriptor stays open, and no entry follows.
TEST_F(PlatformDirectory, ASearchEndedEarlyLetsItsDirectoryGo) {
  for (int k = 0; k < 300; ++k) WriteHostFile(PathOf("f" + std::to_string(k) + ".gly"), "");
  auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  auto before = openDescriptors();
  SearchEntry entry;
  FindFirstEntry("*.GLY", 0x27, entry);
  ASSERT_EQ(SearchError, 0);
  FindNextEntry(entry);
  EXPECT_GT(openDescriptors(), before);
  EndSearch();
  EXPECT_EQ(openDescriptors(), before);
  FindNextEntry(entry);
  EXPECT_EQ(SearchError, NoMoreFiles);
}

// The files of a listing of any size are looked up in stretches that double
// from 1 to 8192, each one batch: no size makes an entry cost a batch of
// its own.
TEST_F(PlatformDirectory, EveryListingLooksItsFilesUpInStretchesWhateverItsSize) {
  int made = 0;
  for (int files : {3, 700, 9999, 10000}) {
    for (; made < files; ++made) WriteHostFile(PathOf("f" + std::to_string(made) + ".gly"), "");
    std::vector<size_t> batches;
    OsFaults = {};
    OsFaults.Batches = &batches;
    EXPECT_EQ(List("*.GLY", 0x27).size(), static_cast<size_t>(files));
    OsFaults = {};
    std::vector<size_t> expected;
    for (size_t left = static_cast<size_t>(files), stretch = 1; left > 0;
         stretch = std::min<size_t>(stretch * 2, 8192)) {
      expected.push_back(std::min(left, stretch));
      left -= expected.back();
    }
    EXPECT_EQ(batches, expected) << files << " files";
  }
}

// A listing this large is looked up ahead, a stretch at a time, side by side.
TEST_F(PlatformDirectory, ALargeListingShowsWhatLookingAtEachEntryInTurnWould) {
  constexpr int Files = 12000;
  auto name = [](int k) {
    std::string digits = std::to_string(k);
    return "f" + std::string(5 - digits.size(), '0') + digits + ".gly";
  };
  std::vector<Listed> expected = {{".", 0x10}, {"..", 0x10}};
  for (int k = 0; k < Files; ++k) {
    WriteHostFile(PathOf(name(k)), "");
    if (k % 13 == 0) chmod(PathOf(name(k)).c_str(), 0444);
  }
  std::filesystem::create_directory(PathOf("f05000.dir"));
  ASSERT_EQ(symlink("f00001.gly", PathOf("f09000.lnk").c_str()), 0);
  chmod(PathOf("f00000.gly").c_str(), 0644);
  SearchEntry entry;
  FindFirstEntry("*", 0x37, entry);
  ASSERT_EQ(SearchError, 0);
  // Behind the program's back, well ahead of where the search has come.
  chmod(PathOf(name(7000)).c_str(), 0444);
  std::filesystem::remove(PathOf(name(11000)));
  std::vector<Listed> seen;
  for (; SearchError == 0; FindNextEntry(entry)) seen.push_back({std::string(entry.Name.View()), entry.Attribute});
  EXPECT_EQ(SearchError, NoMoreFiles);
  for (int k = 0; k < Files; ++k) {
    std::string dos = name(k);
    std::transform(dos.begin(), dos.end(), dos.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (k == 5000) expected.push_back({"F05000.DIR", 0x10});
    if (k == 9000) expected.push_back({"F09000.LNK", 0x20});
    bool readOnly = (k % 13 == 0 && k != 0) || k == 7000;
    if (k != 11000) expected.push_back({dos, readOnly ? 0x21 : 0x20});
  }
  std::sort(expected.begin() + 2, expected.end(), [](const Listed& a, const Listed& b) { return a.Name < b.Name; });
  EXPECT_EQ(seen, expected);

  // A failed look-up among those made side by side falls on one entry, as it
  // would one by one: read-only where the host refused, passed over where the
  // file was missing.
  std::vector<OsCall> made;
  OsFaults = {};
  OsFaults.Trace = &made;
  List("*.GLY", 0x27);
  auto isLookUp = [](OsCall call) { return call == OsCall::Access || call == OsCall::Status; };
  auto lookUps = std::count_if(made.begin(), made.end(), isLookUp);
  EXPECT_GE(lookUps, Files - 1);
  uint32_t failing = 0;  // the call of the look-up halfway through
  for (long counted = 0; failing < made.size() && counted <= lookUps / 2; ++failing)
    counted += isLookUp(made[failing]) ? 1 : 0;
  std::vector<Listed> whole = List("*.GLY", 0x27);
  for (int error : {EIO, ENOENT}) {
    OsFaults = {};
    OsFaults.FailCall = failing;
    OsFaults.Error = error;
    std::vector<Listed> faulted = List("*.GLY", 0x27);
    OsFaults = {};
    std::vector<Listed> differing;
    std::set_symmetric_difference(whole.begin(), whole.end(), faulted.begin(), faulted.end(),
                                  std::back_inserter(differing), [](const Listed& a, const Listed& b) {
                                    return a.Name != b.Name ? a.Name < b.Name : a.Attribute < b.Attribute;
                                  });
    if (error == ENOENT) {
      EXPECT_EQ(faulted.size() + 1, whole.size());
      EXPECT_EQ(differing.size(), 1u);
    } else {
      ASSERT_EQ(faulted.size(), whole.size());
      ASSERT_EQ(differing.size(), 2u);
      EXPECT_EQ(differing[0].Name, differing[1].Name);
    }
  }
}

// An ordinary user's read-only bits come from asking the system what that
// user may write, each answer of the look-ups ahead as access() gives it.
TEST_F(PlatformDirectory, ForAnOrdinaryUserALargeListingShowsWhatThatUserMayWrite) {
  constexpr int Files = 10050;
  chmod(directory_.c_str(), 0777);
  for (int k = 0; k < Files; ++k) {
    std::string name = PathOf("f" + std::to_string(10000 + k) + ".gly");
    WriteHostFile(name, "");
    chmod(name.c_str(), k % 7 == 0 ? 0666 : 0644);  // root's: only the first kind is anyone's to write
  }
  std::string failures = RunUnprivileged([] {
    std::vector<Listed> listed = List("*.GLY", 0x27);
    if (listed.size() != Files) return "listed " + std::to_string(listed.size());
    for (const Listed& entry : listed) {
      std::string host = entry.Name;
      std::transform(host.begin(), host.end(), host.begin(), [](char c) { return std::tolower(c); });
      int expected = access(host.c_str(), W_OK) == 0 ? 0x20 : 0x21;
      if (entry.Attribute != expected) return entry.Name + " has " + std::to_string(entry.Attribute);
    }
    return std::string();
  });
  EXPECT_EQ(failures, "");
}

TEST_F(PlatformDirectory, ChangesIntoListedDirectoriesThroughTheirAliases) {
  std::filesystem::create_directories(PathOf("My Fonts/deeper"));
  std::filesystem::create_directory(PathOf("sub"));
  EXPECT_EQ(GetCurrentDirectory(0).View(), directory_);

  ChangeDirectory("SUB");
  EXPECT_EQ(GetCurrentDirectory(0).View(), PathOf("sub"));
  ChangeDirectory(".");
  EXPECT_EQ(GetCurrentDirectory(0).View(), PathOf("sub"));
  ChangeDirectory("..");
  EXPECT_EQ(GetCurrentDirectory(0).View(), directory_);
  ChangeDirectory("MYF#3ZD1");
  ChangeDirectory("deeper");  // any case
  EXPECT_EQ(GetCurrentDirectory(0).View(), PathOf("My Fonts/deeper"));
  EXPECT_EQ(PendingIoError, 0);

  ChangeDirectory("/");  // not a listed name
  EXPECT_EQ(TakeIoError(), PathNotFound);
  EXPECT_EQ(GetCurrentDirectory(0).View(), PathOf("My Fonts/deeper"));
}

TEST_F(PlatformDirectory, RefusesToChangeIntoAnythingButAListedDirectory) {
  std::filesystem::create_directory(PathOf("sub"));
  std::filesystem::create_directory(PathOf("other"));
  WriteHostFile(PathOf("abc.gly"), "abc");
  SearchEntry entry;
  FindFirstEntry("*", 0x10, entry);  // listed, then removed behind the program's back
  std::filesystem::remove(PathOf("other"));
  const std::pair<const char*, uint16_t> cases[] = {
      {"OTHER", 3}, {"ABC.GLY", 3}, {"NOPE", 3}, {"SUB/", 3}, {"../SUB", 3}, {"C:SUB", 3}, {"", 3}, {"CON", 5},
  };
  for (auto [name, code] : cases) {
    ChangeDirectory(name);
    EXPECT_EQ(TakeIoError(), code) << name;
    EXPECT_EQ(GetCurrentDirectory(0).View(), directory_) << name;
  }
}

TEST_F(PlatformDirectory, AVanishedCurrentDirectoryListsOnlyItsWayOutAndCannotBeJoined) {
  std::filesystem::create_directory(PathOf("sub"));
  ChangeDirectory("SUB");
  std::filesystem::remove(PathOf("sub"));
  SearchEntry entry;
  std::vector<std::string> listed;
  for (FindFirstEntry("*", 0x10, entry); SearchError == 0; FindNextEntry(entry)) listed.emplace_back(entry.Name.View());
  EXPECT_EQ(SearchError, NoMoreFiles);
  EXPECT_EQ(listed, (std::vector<std::string>{".", ".."}));
  // Nothing joined to it names a file.
  std::string path = std::string(GetCurrentDirectory(0).View()) + DirectorySeparator + "X.GLY";
  EXPECT_EQ(ReadThrough(path), "(not opened)");
  ChangeDirectory("..");
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(GetCurrentDirectory(0).View(), directory_);
}

TEST_F(PlatformDirectory, ADirectoryTooLongToJoinWithANameGivesNoPath) {
  // Joined with a separator and a 12-character name it must fit in 255 characters.
  std::string fits = PathOf(std::string(242 - directory_.size() - 1, 'a'));
  std::string deeper = fits + "/b";
  std::filesystem::create_directories(deeper);
  WriteHostFile(deeper + "/font.gly", "font");
  std::filesystem::current_path(fits);
  EXPECT_EQ(GetCurrentDirectory(0).View(), fits);
  ChangeDirectory("B");
  String shown = GetCurrentDirectory(0);
  EXPECT_EQ(shown.View(), "?");
  EXPECT_EQ(ReadThrough(std::string(shown.View()) + DirectorySeparator + "FONT.GLY"), "(not opened)");
  EXPECT_EQ(ReadThrough("FONT.GLY"), "font");
}

TEST_F(PlatformDirectory, TheRootIsShownWithOneSeparatorAndWithoutDotEntries) {
  ASSERT_EQ(chdir("/"), 0);
  EXPECT_EQ(GetCurrentDirectory(0).View(), "/");
  for (const Listed& listed : List("*", 0x10)) {
    EXPECT_NE(listed.Name, ".");
    EXPECT_NE(listed.Name, "..");
  }
}

}  // namespace
