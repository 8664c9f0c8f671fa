// What a save writes and keeps: only the file that was loaded, through a
// copy where that changes nothing about the file and into the file itself
// where it would, with the replaced bytes kept as NAME.BAK, and a word on
// the screen whenever the file is not written.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "host_files/os_calls.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using host::HeadlessPc;

constexpr std::string_view SavingError = "Error Saving Font     ", ChangedWarning = "File Changed: Save?   ";

ino_t InodeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A Colour font file whose glyphs are all colour fill.
std::string ColourFont(std::string_view description, char fill) {
  std::string font(ColourImageSize, fill);
  std::string header(description);
  header.resize(DescriptionSize, ' ');
  font.replace(0, DescriptionSize, header);
  font.replace(MagicOffset, MagicSize, "FNT");
  font[ModeOffset] = 1;
  return font;
}

// The editor started on a directory holding name, loaded it and painted a
// cell of glyph 0, so that a save shows in the file.
void LoadAndEdit(HeadlessPc& pc, std::string_view name) {
  pc.Start();
  SelectNamed(pc, name);
  ClickAt(pc, CellPoint(0, 0));
}

// Whether the file holds the edited font: its glyphs are the editor's.
bool HoldsEditedFont(const std::string& path) {
  std::string bytes = ReadHostFile(path);
  FontImage font;
  return DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font) == FontImageCheck::Whole &&
         font.Glyphs == WorkGlyphs;
}

// Under a limit of 64 descriptors: each load and new font is an undo step,
// and the steps must not hold one descriptor each.
TEST(SavingFonts, TwoThousandLoadsUnderALimitOfSixtyFourDescriptorsLeaveSavesAndNewFontsWorking) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("A.GLY"), ColourFont("Loaded again and again", '\x22'));
  pc.Start();
  rlimit previous;
  getrlimit(RLIMIT_NOFILE, &previous);
  rlimit few = previous;
  few.rlim_cur = static_cast<rlim_t>(std::max(64, OpenDescriptors() + 16));
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  SelectNamed(pc, "A.GLY");
  int afterOne = OpenDescriptors();
  for (int load = 1; load < 2000; ++load) PressSelect(pc);
  int afterAll = OpenDescriptors();
  ClickAt(pc, CellPoint(0, 0));
  PressSave(pc);
  bool saved = ShowsSaved(pc) && HoldsEditedFont(pc.PathOf("A.GLY"));
  OpenNameField(pc);
  pc.Type("made\r");
  bool made = ShowsSaved(pc) && HoldsEditedFont(pc.PathOf("MADE.GLY"));
  setrlimit(RLIMIT_NOFILE, &previous);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(made);
  EXPECT_EQ(afterAll, afterOne);
  EXPECT_EQ(UndoSteps(), 1024);
}

TEST(SavingFonts, ASaveFollowsNoLinkThatTheLoadDidNotFollow) {
  HeadlessPc pc;
  std::string font = ColourFont("The loaded font", '\x22');
  WriteHostFile(pc.PathOf("V.GLY"), font);
  fs::create_directory(pc.PathOf("OUT"));
  WriteHostFile(pc.PathOf("OUT/notes.txt"), "the user's notes");
  LoadAndEdit(pc, "V.GLY");
  GlyphTable work = WorkGlyphs;
  // Someone puts a link in the font's place.
  fs::remove(pc.PathOf("V.GLY"));
  fs::create_symlink("OUT/notes.txt", pc.PathOf("V.GLY"));
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, SavingError));
  EXPECT_EQ(ReadHostFile(pc.PathOf("OUT/notes.txt")), "the user's notes");
  EXPECT_TRUE(fs::is_symlink(pc.PathOf("V.GLY")));
  EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"GLYFO.TMP", "OUT", "V.GLY"}));
  EXPECT_EQ(HostNames(pc.PathOf("OUT")), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(WorkGlyphs, work);
  EXPECT_FALSE(pc.Ended());
}

TEST(SavingFonts, AFontLoadedThroughALinkIsSavedOnlyWhileTheLinkLeadsToTheSameFile) {
  HeadlessPc pc;
  std::string font = ColourFont("Reached through a link", '\x33');
  fs::create_directory(pc.PathOf("REAL"));
  WriteHostFile(pc.PathOf("REAL/font.gly"), font);
  WriteHostFile(pc.PathOf("REAL/other.gly"), "another file");
  fs::create_symlink("REAL/font.gly", pc.PathOf("L.GLY"));
  LoadAndEdit(pc, "L.GLY");
  PressSave(pc);
  EXPECT_TRUE(ShowsSaved(pc));
  EXPECT_TRUE(HoldsEditedFont(pc.PathOf("REAL/font.gly")));
  EXPECT_TRUE(fs::is_symlink(pc.PathOf("L.GLY")));
  // The backup and the copy go beside the file itself.
  EXPECT_TRUE(ReadHostFile(pc.PathOf("REAL/font.bak")) == font);
  EXPECT_EQ(HostNames(pc.PathOf("REAL")), (std::vector<std::string>{"font.bak", "font.gly", "other.gly"}));

  // The link now leads elsewhere: nothing is written there.
  std::string saved = ReadHostFile(pc.PathOf("REAL/font.gly"));
  fs::remove(pc.PathOf("L.GLY"));
  fs::create_symlink("REAL/other.gly", pc.PathOf("L.GLY"));
  ClickAt(pc, 16 + 11, 26);
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, SavingError));
  EXPECT_EQ(ReadHostFile(pc.PathOf("REAL/other.gly")), "another file");
  EXPECT_TRUE(ReadHostFile(pc.PathOf("REAL/font.gly")) == saved);
}

TEST(SavingFonts, AnotherProgramsVersionIsWrittenOverOnlyAtTheSecondPressAndKeptAsTheBackup) {
  struct Case {
    const char* What;
    bool Renamed;  // a new file renamed into place, as a save through a copy does; else written into the file
  };
  for (Case c : {Case{"another editor's save renamed into place", true}, Case{"written into the file", false}}) {
    HeadlessPc pc;
    WriteHostFile(pc.PathOf("F.GLY"), ColourFont("Both editors loaded me", '\x44'));
    LoadAndEdit(pc, "F.GLY");
    std::string other = ColourFont("The other editor's", '\x55');
    if (c.Renamed) {
      WriteHostFile(pc.PathOf("other.tmp"), other);
      fs::rename(pc.PathOf("other.tmp"), pc.PathOf("F.GLY"));
    } else {
      WriteHostFile(pc.PathOf("F.GLY"), other);
    }
    PressSave(pc);
    EXPECT_TRUE(Shows(pc, ChangedWarning)) << c.What;
    EXPECT_TRUE(ReadHostFile(pc.PathOf("F.GLY")) == other) << c.What;
    EXPECT_FALSE(fs::exists(pc.PathOf("F.BAK"))) << c.What;
    PressSave(pc);
    EXPECT_TRUE(ShowsSaved(pc)) << c.What;
    EXPECT_TRUE(HoldsEditedFont(pc.PathOf("F.GLY"))) << c.What;
    EXPECT_TRUE(ReadHostFile(pc.PathOf("F.BAK")) == other) << c.What << ": the other version is kept";
    // From now on this editor's own saves go through without a word.
    ClickAt(pc, 16 + 22, 26);
    PressSave(pc);
    EXPECT_TRUE(ShowsSaved(pc)) << c.What;
    EXPECT_TRUE(HoldsEditedFont(pc.PathOf("F.GLY"))) << c.What;
    EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"F.BAK", "F.GLY", "GLYFO.TMP"})) << c.What;
  }
}

TEST(SavingFonts, AFontWhoseFileCannotBeWrittenAnyMoreIsReportedAndKept) {
  struct Case {
    const char* What;
    void (*Change)(const std::string& path);
  };
  const Case cases[] = {
      {"deleted", [](const std::string& path) { fs::remove(path); }},
      {"made read-only", [](const std::string& path) { chmod(path.c_str(), 0444); }},
      {"replaced by a directory",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
  };
  for (const Case& c : cases) {
    HeadlessPc pc;
    std::string font = ColourFont("About to go", '\x66');
    WriteHostFile(pc.PathOf("FONT.GLY"), font);
    LoadAndEdit(pc, "FONT.GLY");
    GlyphTable work = WorkGlyphs;
    c.Change(pc.PathOf("FONT.GLY"));
    PressSave(pc);
    EXPECT_TRUE(Shows(pc, SavingError)) << c.What;
    EXPECT_EQ(WorkGlyphs, work) << c.What;
    EXPECT_EQ(PendingIoError, 0) << c.What;
    EXPECT_TRUE(PointerShown(pc)) << c.What;
    EXPECT_FALSE(fs::exists(pc.PathOf("FONT.BAK"))) << c.What;
    if (fs::is_regular_file(pc.PathOf("FONT.GLY"))) {
      EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == font) << c.What;
    }
    EXPECT_FALSE(pc.Ended()) << c.What;
  }
}

TEST(SavingFonts, AFontInADirectoryTheUserMayNotWriteInIsSavedIntoTheFileItself) {
  // Set up as root where the tests run as root: the shared folder is not the user's.
  std::string root = (fs::temp_directory_path() / "glyfo-saving-XXXXXX").string();
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  chmod(root.c_str(), 0777);
  std::string shared = root + "/SHARED";
  fs::create_directory(shared);
  WriteHostFile(shared + "/FONT.GLY", ColourFont("In a shared folder", '\x77'));
  chmod((shared + "/FONT.GLY").c_str(), 0666);
  chmod(shared.c_str(), 0555);
  ino_t inode = InodeOf(shared + "/FONT.GLY");
  std::string report = RunUnprivileged([&] {
    std::string failures;
    auto expect = [&failures](bool holds, const char* what) {
      if (!holds) failures += std::string(what) + "; ";
    };
    HeadlessPc pc([&] { return chdir(root.c_str()) == 0 ? RunGlyfo() : -1; });
    pc.Start();
    expect(!pc.Ended(), "the editor starts");
    SelectNamed(pc, "SHARED");
    SelectNamed(pc, "FONT.GLY");
    ClickAt(pc, CellPoint(0, 0));
    PressSave(pc);
    expect(ShowsSaved(pc), "the save went well");
    expect(HoldsEditedFont(shared + "/FONT.GLY"), "the file holds the edit");
    expect(InodeOf(shared + "/FONT.GLY") == inode, "it is the same file");
    expect(HostNames(shared) == std::vector<std::string>{"FONT.GLY"}, "no backup, no copy left");
    pc.CloseWindow();
    expect(pc.ExitCode() == 0, "the editor ends");
    return failures;
  });
  EXPECT_EQ(report, "");
  chmod(shared.c_str(), 0755);
  fs::remove_all(root);
}

// A chain of directories below root whose path is at least length bytes
// long, made and reached one step at a time (a path past PATH_MAX cannot
// be opened at once): the directories of each step, the deepest last.
struct DeepDirectory {
  std::vector<std::string> Parts;
  std::vector<int> Handles;  // root's first
  DeepDirectory(const std::string& root, size_t length) {
    Handles.push_back(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (size_t path = root.size(); path < length;) {
      std::string part(std::min<size_t>(200, std::max<size_t>(length - path, 2) - 1), 'd');
      part += std::to_string(Parts.size() % 10);
      mkdirat(Handles.back(), part.c_str(), 0755);
      Handles.push_back(openat(Handles.back(), part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      Parts.push_back(part);
      path += part.size() + 1;
    }
  }
  ~DeepDirectory() {
    for (size_t level = Handles.size() - 1; level > 0; --level) {
      for (const char* name : {"FONT.GLY", "FONT.BAK", "ABC.GLY", "GLYFO.TMP"}) unlinkat(Handles[level], name, 0);
      unlinkat(Handles[level - 1], Parts[level - 1].c_str(), AT_REMOVEDIR);
    }
    for (int handle : Handles) close(handle);
  }
  size_t Length(const std::string& root) const {
    size_t length = root.size();
    for (const std::string& part : Parts) length += part.size() + 1;
    return length;
  }
  void Write(const char* name, const std::string& bytes) const {
    int file = openat(Handles.back(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    EXPECT_EQ(write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(file);
  }
  std::string Read(const char* name) const {
    int file = openat(Handles.back(), name, O_RDONLY | O_CLOEXEC);
    std::string bytes(65536, '\0');
    ssize_t got = file < 0 ? 0 : read(file, bytes.data(), bytes.size());
    if (file >= 0) close(file);
    bytes.resize(static_cast<size_t>(std::max<ssize_t>(got, 0)));
    return bytes;
  }
};

TEST(SavingFonts, FontsLoadSaveAndAreMadeInADirectoryOfAnyDepth) {
  for (size_t length : {size_t{300}, size_t{PATH_MAX - 20}, size_t{PATH_MAX + 1000}}) {
    std::vector<std::string> parts;
    HeadlessPc pc([&parts] {
      for (const std::string& part : parts)
        if (chdir(part.c_str()) != 0) return -1;
      return RunGlyfo();
    });
    DeepDirectory deep(pc.Directory(), length);
    ASSERT_GE(deep.Length(pc.Directory()), length);
    parts = deep.Parts;
    std::string font = ColourFont("Deep down", '\x12');
    deep.Write("FONT.GLY", font);
    pc.Start();
    ASSERT_FALSE(pc.Ended()) << length << ": " << pc.Console();
    SelectNamed(pc, "FONT.GLY");
    EXPECT_EQ(std::string(ActiveFont.Description.View()).substr(0, 9), "Deep down") << length << ": not loaded";
    ClickAt(pc, CellPoint(0, 0));
    PressSave(pc);
    EXPECT_TRUE(ShowsSaved(pc)) << length;
    std::string saved = deep.Read("FONT.GLY");
    FontImage image;
    EXPECT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), image),
              FontImageCheck::Whole)
        << length;
    EXPECT_EQ(image.Glyphs, WorkGlyphs) << length;
    EXPECT_TRUE(deep.Read("FONT.BAK") == font) << length;

    OpenNameField(pc);  // a new font
    pc.Type("abc\r");
    EXPECT_EQ(deep.Read("ABC.GLY").size(), ColourImageSize) << length;
    EXPECT_FALSE(Shows(pc, "Error Saving Font     ")) << length;
    EXPECT_FALSE(Shows(pc, "Error Creating File   ")) << length;
    pc.CloseWindow();
    EXPECT_EQ(pc.ExitCode(), 0);
  }
}

using PlatformSaving = PlatformTest;

// Writes bytes over the file a name opens, as a save does, backup and all;
// the code it reports.
uint16_t SaveBytes(std::string_view name, const std::string& bytes) {
  FileHandle file;
  BindFile(file, name);
  OpenFile(file, 1);
  if (uint16_t code = TakeIoError()) return code;
  file.KeepsBackup = true;
  uint16_t first = 0;
  for (size_t at = 0; at < bytes.size(); at += 1000) {
    WriteBlock(file, bytes.data() + at, static_cast<uint16_t>(std::min<size_t>(1000, bytes.size() - at)));
    if (uint16_t code = TakeIoError(); first == 0) first = code;
  }
  CloseFile(file);
  uint16_t closed = TakeIoError();
  return first != 0 ? first : closed;
}

TEST_F(PlatformSaving, AFontWithTwoNamesIsWrittenInPlaceAndPutBackWhenAWriteFails) {
  std::string old = Pattern(ColourImageSize, 1), mono = Pattern(MonoImageSize, 2);
  WriteHostFile(PathOf("font.gly"), old);
  fs::create_hard_link(PathOf("font.gly"), PathOf("other.gly"));
  ino_t inode = InodeOf(PathOf("font.gly"));
  ASSERT_EQ(SaveBytes("FONT.GLY", mono), 0);
  std::string saved = mono + old.substr(mono.size());  // never shortened
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == saved);
  EXPECT_TRUE(ReadHostFile(PathOf("other.gly")) == saved) << "both names see the save";
  EXPECT_EQ(InodeOf(PathOf("font.gly")), inode);
  EXPECT_TRUE(ReadHostFile(PathOf("font.bak")) == old);
  EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"font.bak", "font.gly", "other.gly"}));

  // A Colour font over a Mono one runs out of room part-way: the old bytes go back, length and all.
  fs::remove(PathOf("font.bak"));
  WriteHostFile(PathOf("font.gly"), mono);
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(SaveBytes("FONT.GLY", old), DiskWriteError);
  }
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == mono);
  EXPECT_TRUE(ReadHostFile(PathOf("other.gly")) == mono);
  EXPECT_EQ(InodeOf(PathOf("font.gly")), inode);
}

TEST_F(PlatformSaving, ACopyThatCouldNotKeepTheOwnerGroupAndModeIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "files of another owner are made by root";
  chmod(directory_.c_str(), 0777);
  struct Case {
    const char* What;
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
    bool Unprivileged;  // saved by the ordinary user, else by root
    bool SameFile;      // written in place
  };
  const Case cases[] = {
      {"another user's font, writable by the group", 0, OrdinaryGroup, 0664, true, true},
      {"the user's font in a group not theirs", OrdinaryUser, 0, 0664, true, true},
      {"root saves another user's font", OrdinaryUser, OrdinaryGroup, 0640, false, false},
  };
  for (const Case& c : cases) {
    std::string old = Pattern(ColourImageSize, 3), mono = Pattern(MonoImageSize, 4);
    WriteHostFile(PathOf("font.gly"), old);
    ASSERT_EQ(chown(PathOf("font.gly").c_str(), c.Owner, c.Group), 0);
    chmod(PathOf("font.gly").c_str(), c.Mode);
    ino_t inode = InodeOf(PathOf("font.gly"));
    auto save = [&] { return SaveBytes("FONT.GLY", mono) == 0 ? std::string() : std::string("the save failed"); };
    EXPECT_EQ(c.Unprivileged ? RunUnprivileged(save) : save(), "") << c.What;
    struct stat status;
    ASSERT_EQ(stat(PathOf("font.gly").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, c.Owner) << c.What;
    EXPECT_EQ(status.st_gid, c.Group) << c.What;
    EXPECT_EQ(status.st_mode & 07777, c.Mode) << c.What;
    EXPECT_EQ(status.st_ino == inode, c.SameFile) << c.What;
    EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == mono + old.substr(mono.size())) << c.What;
    EXPECT_TRUE(ReadHostFile(PathOf("font.bak")) == old) << c.What;
    EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"font.bak", "font.gly"})) << c.What;
    fs::remove(PathOf("font.bak"));
  }
}

// Where the copy cannot be given the file's extended attributes, the save
// writes into the file itself, which keeps them.
TEST_F(PlatformSaving, AFontWhoseAttributesTheCopyCannotTakeIsWrittenInPlace) {
  std::string old = Pattern(ColourImageSize, 7), mono = Pattern(MonoImageSize, 8);
  WriteHostFile(PathOf("font.gly"), old);
  if (setxattr(PathOf("font.gly").c_str(), "user.origin", "by hand", 7, 0) != 0)
    GTEST_SKIP() << "no user attributes here";
  // Where in its calls the save gives the copy an attribute.
  std::vector<OsCall> made;
  OsFaults = {};
  OsFaults.Trace = &made;
  ASSERT_EQ(SaveBytes("FONT.GLY", old), 0);
  OsFaults = {};
  std::vector<uint32_t> settings;
  for (size_t i = 0; i < made.size(); ++i)
    if (made[i] == OsCall::SetAttribute) settings.push_back(static_cast<uint32_t>(i + 1));
  ASSERT_EQ(settings.size(), 2u);  // the backup's copy, then the font's
  fs::remove(PathOf("font.bak"));
  ino_t inode = InodeOf(PathOf("font.gly"));
  OsFaults.FailCall = settings[1];
  OsFaults.Error = EPERM;
  EXPECT_EQ(SaveBytes("FONT.GLY", mono), 0);
  OsFaults = {};
  EXPECT_EQ(InodeOf(PathOf("font.gly")), inode);
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == mono + old.substr(mono.size()));
  char value[16] = {};
  EXPECT_EQ(getxattr(PathOf("font.gly").c_str(), "user.origin", value, sizeof value), 7);
  EXPECT_STREQ(value, "by hand");
  EXPECT_TRUE(ReadHostFile(PathOf("font.bak")) == old);
  EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"font.bak", "font.gly"}));
}

TEST_F(PlatformSaving, ASparseFontIsSavedWithoutFillingItsHoles) {
  constexpr off_t Size = off_t{512} << 20;
  std::string old = Pattern(ColourImageSize, 5), mono = Pattern(MonoImageSize, 6);
  WriteHostFile(PathOf("font.gly"), old);
  ASSERT_EQ(truncate(PathOf("font.gly").c_str(), Size), 0);
  // The holes are not read either: reading them would take thousands of
  // reads (512 MiB a block at a time), where the data takes a few.
  std::vector<OsCall> made;
  OsFaults = {};
  OsFaults.Trace = &made;
  ASSERT_EQ(SaveBytes("FONT.GLY", mono), 0);
  OsFaults = {};
  EXPECT_LT(std::count(made.begin(), made.end(), OsCall::Read), 64);
  for (const char* name : {"font.gly", "font.bak"}) {
    struct stat status;
    ASSERT_EQ(stat(PathOf(name).c_str(), &status), 0) << name;
    EXPECT_EQ(status.st_size, Size) << name;
    EXPECT_LT(status.st_blocks * 512, 1 << 20) << name << ": the holes were filled";
  }
  std::string start(ColourImageSize, '\0');
  int descriptor = open(PathOf("font.gly").c_str(), O_RDONLY);
  ASSERT_EQ(pread(descriptor, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
  close(descriptor);
  EXPECT_TRUE(start == mono + old.substr(mono.size()));
}

TEST_F(PlatformSaving, LinksPlantedAtTheNamesOfCopiesDoNotStopASave) {
  WriteHostFile(PathOf("font.gly"), Pattern(ColourImageSize, 7));
  WriteHostFile(PathOf("victim"), "not to be touched");
  // The names copies once had: the process and a count.
  for (int n = 1; n <= 120; ++n)
    fs::create_symlink("victim", PathOf(".glyfo-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp"));
  EXPECT_EQ(SaveBytes("FONT.GLY", Pattern(MonoImageSize, 8)), 0);
  EXPECT_EQ(ReadHostFile(PathOf("victim")), "not to be touched");
  EXPECT_EQ(HostNames(directory_).size(), 123u);
}

// The name a save's copy has: made by process on host.
std::string CopyName(pid_t process, std::string_view host) {
  return ".glyfo-0123456789abcdef-" + std::to_string(process) + "-" + std::string(host) + ".tmp";
}

std::string ThisHostName() {
  char host[256] = {};
  return gethostname(host, sizeof host - 1) == 0 ? host : "";
}

// A process that has been and gone.
pid_t EndedProcess() {
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  return gone;
}

TEST_F(PlatformSaving, LeftOverCopiesOfThisHostWhoseProcessIsGoneAreRemoved) {
  std::string host = ThisHostName();
  ASSERT_FALSE(host.empty());
  pid_t gone = EndedProcess();
  auto copy = CopyName;
  const std::vector<std::string> removed = {copy(gone, host), copy(getpid(), host)};
  const std::vector<std::string> kept = {copy(1, host), copy(gone, "elsewhere"), ".glyfo-123-4.tmp", "font.gly",
                                         copy(gone, "") + "x"};
  for (const std::string& name : removed) WriteHostFile(PathOf(name), "copy");
  for (const std::string& name : kept) WriteHostFile(PathOf(name), "keep");
  fs::create_directory(PathOf(copy(gone, host) + ".tmp"));  // no file: left alone
  RemoveLeftOverCopies();
  std::vector<std::string> expected = kept;
  expected.push_back(copy(gone, host) + ".tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(HostNames(directory_), expected);
}

TEST_F(PlatformSaving, TheEditorClearsLeftOverCopiesAwayOnceItIsOnTheScreen) {
  std::string host = ThisHostName();
  ASSERT_FALSE(host.empty());
  HeadlessPc pc;
  std::string copy = pc.Directory() + "/" + CopyName(EndedProcess(), host);
  WriteHostFile(copy, "copy");
  pc.Start();
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  EXPECT_TRUE(fs::exists(copy)) << "the first picture waited for the clearing";
  pc.Tick();
  EXPECT_FALSE(fs::exists(copy));
}

TEST(SavingNames, TheBackupOfNameExtIsNameBak) {
  const std::pair<const char*, const char*> cases[] = {
      {"FONT.GLY", "FONT.BAK"},
      {"font.gly", "font.bak"},
      {"My Font.Gly", "My Font.BAK"},
      {"a.b.gly", "a.b.bak"},
      {"NOEXT", "NOEXT.BAK"},
      {".hidden", ".hidden.BAK"},
      {"x.g1y", "x.bak"},
      {"caf\xc3\xa9.gly", "caf\xc3\xa9.bak"},
  };
  for (auto [name, backup] : cases) EXPECT_EQ(BackupNameOf(name), backup) << name;
}

}  // namespace
