/*
 * Drives file calls through a FileHandle and checks both the code they leave and what is then on
 * the host disk. A handle is first bound to a name, then opened or created, read or written in
 * records of the size given at that step, and closed. Failures are not returned: they leave a
 * pending code, which TakeIoError hands over and clears, so a step whose code is not taken shows
 * up in a later check. Writes to an opened file reach the host file at the close, while writes to
 * a created one go straight in.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform_fixture.h"

namespace {

using PlatformFiles = PlatformTest;

// Uses lstat, so a symbolic link gives its own inode and not its target's. A path that cannot be
// examined gives 0.
ino_t InodeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Lengths and counts are in records. 300 bytes in records of 128 make two whole ones, so
// FileLength gives 2 and leaves out the 44 bytes at the end.
TEST_F(PlatformFiles, OpensAnExistingFileAtItsStartAndReadsRecords) {
  std::string contents = Pattern(300, 1);
  WriteHostFile(PathOf("font.gly"), contents);
  ino_t before = InodeOf(PathOf("font.gly"));
  FileHandle file;
  BindFile(file, "FONT.GLY");
  OpenFile(file, 128);
  ASSERT_EQ(TakeIoError(), 0);
  EXPECT_TRUE(file.Open);
  EXPECT_EQ(file.RecordSize, 128);
  EXPECT_EQ(FileLength(file), 2u);
  // Room for three records, since the second read asks for a whole 128 bytes although fewer are
  // left.
  std::string read(384, '\0');
  ReadBlock(file, read.data(), 2);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(read.substr(0, 256), contents.substr(0, 256));
  ReadBlock(file, read.data(), 1);  // 44 bytes are left
  EXPECT_EQ(TakeIoError(), DiskReadError);
  // A short read is an error, yet the bytes that were there still arrive in the buffer.
  EXPECT_EQ(read.substr(0, 44), contents.substr(256));
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_FALSE(file.Open);
  // Only read: the file is the very same one, untouched, with nothing beside it.
  EXPECT_EQ(InodeOf(PathOf("font.gly")), before);
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == contents);
  EXPECT_EQ(HostNames(directory_), std::vector<std::string>{"font.gly"});
}

// Writes inside an existing file through a link, with a read in between, to show that all of it
// shares one position.
TEST_F(PlatformFiles, SavingReplacesTheWrittenBytesAndKeepsTheRestAndTheMode) {
  std::string old = Pattern(12874, 2);
  WriteHostFile(PathOf("font.gly"), old);
  // A mode unlike the usual default, so that a replacement file made without copying the mode
  // would be noticed.
  chmod(PathOf("font.gly").c_str(), 0640);
  ASSERT_EQ(symlink("font.gly", PathOf("link.gly").c_str()), 0);
  FileHandle file;
  // Opened by the link's name: the save has to land in the link's target and leave the link itself
  // a link.
  BindFile(file, "LINK.GLY");
  OpenFile(file, 1);
  std::string mono(826, '\xAA');
  WriteBlock(file, mono.data(), 3);
  char next[3];
  ReadBlock(file, next, 3);  // reads go on where the writes left off
  EXPECT_EQ(std::string(next, 3), old.substr(3, 3));
  // Bytes 0 to 2 were written and 3 to 5 read, so this write covers 6 to 825. The source pointer
  // skips the same six bytes to stay in step with the file.
  WriteBlock(file, mono.data() + 6, 820);
  // The writes end at byte 826, well inside the old 12874, so the length does not change.
  EXPECT_EQ(FileLength(file), 12874u);
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == old);  // nothing shows before the close
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), 0);

  // Three new bytes, three old ones that were only read, 820 new ones, then the old contents from
  // byte 826 on.
  std::string saved = mono.substr(0, 3) + old.substr(3, 3) + mono.substr(6) + old.substr(826);
  EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == saved);
  struct stat status;
  ASSERT_EQ(stat(PathOf("font.gly").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.gly")));
  EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"font.gly", "link.gly"}));
}

TEST_F(PlatformFiles, AFailedSaveLeavesTheOldFileWhole) {
  // OldSize is the length of the file before the save, Limit the largest size in bytes any file
  // may grow to, and Written the bytes asked for in one write.
  struct Case {
    const char* What;
    size_t OldSize;
    rlim_t Limit;
    size_t Written;
  };
  // In the first case the 4000 old bytes fit under 8192, but the write would end at 10000. In the
  // second the old 10000 bytes already exceed 4096, so writing a single byte has to fail.
  const Case cases[] = {
      {"the disk fills up while writing", 4000, 8192, 10000},
      {"no room even for the copy", 10000, 4096, 1},
  };
  for (const Case& c : cases) {
    std::string old = Pattern(c.OldSize, 3);
    WriteHostFile(PathOf("font.gly"), old);
    std::string bytes(c.Written, 'x');
    FileHandle file;
    BindFile(file, "FONT.GLY");
    OpenFile(file, 1);
    ASSERT_EQ(TakeIoError(), 0);
    {
      // The limit starts after the open has succeeded and covers the close too; it ends with this
      // block, before the next case writes its own file.
      FileSizeLimit limit(c.Limit);
      WriteBlock(file, bytes.data(), static_cast<uint16_t>(bytes.size()));
      // Looks at the code without taking it, so the close runs with the failure still pending and
      // must drop the unfinished save.
      EXPECT_EQ(PendingIoError, DiskWriteError) << c.What;
      CloseFile(file);
    }
    EXPECT_EQ(TakeIoError(), DiskWriteError) << c.What;  // as the write left it
    EXPECT_FALSE(file.Open);
    EXPECT_TRUE(ReadHostFile(PathOf("font.gly")) == old) << c.What;
    EXPECT_EQ(HostNames(directory_), std::vector<std::string>{"font.gly"}) << c.What;
  }
}

TEST_F(PlatformFiles, AShortWriteSetsCode101) {
  FileHandle file;
  BindFile(file, "NEW.GLY");
  CreateFile(file, 128);
  ASSERT_EQ(TakeIoError(), 0);
  // 80 records are 10240 bytes; the limit of 4096 lets exactly 32 of them through.
  std::string bytes(80 * 128, 'x');
  {
    FileSizeLimit limit(4096);
    WriteBlock(file, bytes.data(), 80);
  }
  EXPECT_EQ(TakeIoError(), DiskWriteError);
  EXPECT_EQ(FileLength(file), 32u);  // 4096 bytes made it
  CloseFile(file);
  // The write's code was taken above, so the close has nothing of its own to report, and the
  // handle was still open after the failure.
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(PlatformFiles, CreatesNewFilesInCapitalsAndEmptiesExistingOnes) {
  WriteHostFile(PathOf("abc.gly"), "old contents");
  WriteHostFile(PathOf("My Font.gly"), "more old contents");
  // Each pair is the name given to the handle and the host file that must end up empty. An
  // existing file keeps its host spelling; only a new one gets capitals.
  const std::pair<const char*, const char*> cases[] = {
      {"ABC.GLY", "abc.gly"},                                         // an existing file, any case
      {"MYF#BU1G.GLY", "My Font.gly"},                                // through its alias
      {"NEW.GLY", "NEW.GLY"},                                         // a new file
      {"new2.gly", "NEW2.GLY"},        {"\x82.GLY", "\xc3\x89.GLY"},  // e acute, in capitals on the host too
      {"GLYFO.TMP", "GLYFO.TMP"},
  };
  for (auto [name, host] : cases) {
    FileHandle file;
    BindFile(file, name);
    CreateFile(file, 128);
    EXPECT_EQ(TakeIoError(), 0) << name;
    EXPECT_TRUE(file.Open) << name;
    EXPECT_EQ(FileLength(file), 0u);
    CloseFile(file);
    EXPECT_EQ(TakeIoError(), 0) << name;
    EXPECT_TRUE(std::filesystem::exists(PathOf(host))) << name;
    EXPECT_EQ(ReadHostFile(PathOf(host)), "") << name;
  }
  // In byte order: capitals come before small letters, and the name with the two-byte letter comes
  // last. No second file has appeared beside the two old ones.
  EXPECT_EQ(HostNames(directory_),
            (std::vector<std::string>{"GLYFO.TMP", "My Font.gly", "NEW.GLY", "NEW2.GLY", "abc.gly", "\xc3\x89.GLY"}));

  FileHandle file;  // writes of a created file go straight into it
  BindFile(file, "NEW.GLY");
  CreateFile(file, 128);
  std::string record(128, 'r');
  WriteBlock(file, record.data(), 1);
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), 0);
  EXPECT_EQ(ReadHostFile(PathOf("NEW.GLY")), record);
}

TEST_F(PlatformFiles, RefusesFilesThatAreNotPlainWritableFiles) {
  WriteHostFile(PathOf("ro.gly"), "read only");
  chmod(PathOf("ro.gly").c_str(), 0444);
  ASSERT_EQ(mkfifo(PathOf("pipe.gly").c_str(), 0644), 0);  // opening it must not block
  ASSERT_EQ(symlink("nowhere", PathOf("gone.gly").c_str()), 0);
  std::filesystem::create_directory(PathOf("dir.gly"));
  // The codes differ for the dangling link: there is nothing to open, but its name is taken, so
  // creating is denied. NOPE.GLY is the one name that can be created.
  const std::tuple<const char*, uint16_t, uint16_t> cases[] = {
      // name, code of OpenFile, code of CreateFile
      {"RO.GLY", AccessDenied, AccessDenied},
      {"PIPE.GLY", AccessDenied, AccessDenied},
      {"GONE.GLY", FileNotFound, AccessDenied},
      {"DIR.GLY", AccessDenied, AccessDenied},
      {"NOPE.GLY", FileNotFound, 0},
  };
  for (auto [name, openCode, createCode] : cases) {
    FileHandle file;
    BindFile(file, name);
    OpenFile(file, 1);
    EXPECT_EQ(TakeIoError(), openCode) << name;
    EXPECT_EQ(file.Open, openCode == 0) << name;
    // No new BindFile is needed: the name stays with the handle after a failed open.
    CreateFile(file, 128);
    EXPECT_EQ(TakeIoError(), createCode) << name;
    EXPECT_EQ(file.Open, createCode == 0) << name;
    CloseFile(file);
    // Where the create was refused, the close leaves a code of its own; it is taken here so that
    // it cannot leak into the next case.
    TakeIoError();
  }
  EXPECT_EQ(ReadHostFile(PathOf("ro.gly")), "read only");
  EXPECT_FALSE(std::filesystem::exists(PathOf("nowhere")));  // no file made through a dangling link
}

TEST_F(PlatformFiles, RefusesNamesThatCouldReachBeyondTheCurrentDirectory) {
  std::filesystem::create_directory(PathOf("sub"));
  WriteHostFile(PathOf("x.gly"), "outside");
  WriteHostFile(PathOf("sub/in.gly"), "inside");
  WriteHostFile(PathOf("sub/verylongname.gly"), "long");
  // From inside sub, ../X.GLY really would lead to a file, so a refusal cannot be mistaken for a
  // missing one.
  ChangeDirectory("SUB");
  // Device names are denied, with or without an extension. The rest count as no path: separators,
  // drives, wildcards, characters outside DOS names, an empty base name, or one longer than eight
  // characters, even when the host has such a file.
  const std::pair<std::string, uint16_t> cases[] = {
      {"../X.GLY", PathNotFound},
      {"..", PathNotFound},
      {"..\\X.GLY", PathNotFound},
      {"C:X.GLY", PathNotFound},
      {"C:\\X.GLY", PathNotFound},
      {"SUB/IN.GLY", PathNotFound},
      {"CON", AccessDenied},
      {"nul.gly", AccessDenied},
      {"LPT1.GLY", AccessDenied},
      {"CLOCK$", AccessDenied},
      {"COM3.TXT", AccessDenied},
      {"*.GLY", PathNotFound},
      {"IN?.GLY", PathNotFound},
      {"A\"B.GLY", PathNotFound},
      {"A<B.GLY", PathNotFound},
      {"A|B.GLY", PathNotFound},
      {"A+B.GLY", PathNotFound},
      {"A=B.GLY", PathNotFound},
      {"A;B.GLY", PathNotFound},
      {"A,B.GLY", PathNotFound},
      {"A[B].GLY", PathNotFound},
      {"A\x07"
       "B.GLY",
       PathNotFound},
      {"A B.GLY", PathNotFound},
      {"ABCDEFGHI.GLY", PathNotFound},
      {"VERYLONGNAME.GLY", PathNotFound},
      {".GLY", PathNotFound},
      {"", PathNotFound},
  };
  for (const auto& [name, code] : cases) {
    FileHandle file;
    BindFile(file, name);
    OpenFile(file, 1);
    EXPECT_EQ(TakeIoError(), code) << name;
    BindFile(file, name);
    CreateFile(file, 128);
    EXPECT_EQ(TakeIoError(), code) << name;
    EXPECT_FALSE(file.Open) << name;
  }
  EXPECT_EQ(ReadHostFile(PathOf("x.gly")), "outside");
  EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"sub", "x.gly"}));
  EXPECT_EQ(HostNames(PathOf("sub")), (std::vector<std::string>{"in.gly", "verylongname.gly"}));
}

TEST_F(PlatformFiles, ANameTooLongToKeepIsRefusedAsNoName) {
  WriteHostFile(PathOf("a.gly"), "a");
  for (size_t length : {255u, 256u, 300u, 4096u}) {
    std::string name = std::string(GetCurrentDirectory(0).View()) + "/";
    // The five characters of A.GLY are taken off the padding, so the whole name is exactly length
    // bytes long.
    name += std::string(length - name.size() - 5, 'x') + "A.GLY";  // cut short it would still name a file
    FileHandle file;
    BindFile(file, name);
    // 255 is the longest name a handle keeps. A longer one is not cut but leaves the name empty,
    // which then fails like any empty name.
    EXPECT_EQ(file.Name.Length, length <= 255 ? length : 0u) << length;
    OpenFile(file, 1);
    EXPECT_EQ(TakeIoError(), PathNotFound) << length;
    BindFile(file, name);
    CreateFile(file, 128);
    EXPECT_EQ(TakeIoError(), PathNotFound) << length;
  }
  EXPECT_EQ(HostNames(directory_), std::vector<std::string>{"a.gly"});
}

TEST_F(PlatformFiles, AFullPathOpensOnlyAListedNameInAnExistingDirectory) {
  std::filesystem::create_directory(PathOf("sub"));
  WriteHostFile(PathOf("verylongname.gly"), "long");
  // The full path is put together before the directory change, while the current directory is
  // still the one that holds the file.
  std::string loaded = std::string(GetCurrentDirectory(0).View()) + DirectorySeparator + "VER#ZKBG.GLY";
  ChangeDirectory("SUB");  // the browser saves to a loaded file after moving on
  EXPECT_EQ(ReadThrough(loaded), "long");
  const std::pair<std::string, uint16_t> cases[] = {
      {PathOf("verylongname.gly"), PathNotFound},  // the host name is no DOS name
      {PathOf("NOPE.GLY"), FileNotFound},
      {PathOf("nope/X.GLY"), PathNotFound},
      {"sub/X.GLY", PathNotFound},  // not absolute
      {"./VER#ZKBG.GLY", PathNotFound},
      {PathOf("CON"), AccessDenied},
  };
  for (const auto& [name, code] : cases) {
    FileHandle file;
    BindFile(file, name);
    OpenFile(file, 1);
    EXPECT_EQ(TakeIoError(), code) << name;
  }
  FileHandle file;  // a path is for existing files only
  // The directory exists and the name is a good one, so it is refused only because creating takes
  // no path.
  BindFile(file, PathOf("NEW.GLY"));
  CreateFile(file, 128);
  EXPECT_EQ(TakeIoError(), PathNotFound);
  EXPECT_FALSE(std::filesystem::exists(PathOf("NEW.GLY")));
}

TEST_F(PlatformFiles, AHandleThatIsNotOpenSetsCode103) {
  FileHandle file;
  BindFile(file, "X.GLY");
  char byte = 0;
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), FileNotOpen);
  ReadBlock(file, &byte, 1);
  EXPECT_EQ(TakeIoError(), FileNotOpen);
  WriteBlock(file, &byte, 1);
  EXPECT_EQ(TakeIoError(), FileNotOpen);
  FileLength(file);
  EXPECT_EQ(TakeIoError(), FileNotOpen);
  // The failed calls did not spoil the handle: its name is still bound and it can be created and
  // closed normally, after which it counts as not open again.
  CreateFile(file, 128);
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), 0);
  CloseFile(file);
  EXPECT_EQ(TakeIoError(), FileNotOpen);
}

TEST_F(PlatformFiles, BindingAnOpenHandleAbandonsItWithoutKeepingItsDescriptor) {
  WriteHostFile(PathOf("a.gly"), "aaa");
  FileHandle file;
  BindFile(file, "A.GLY");
  OpenFile(file, 1);
  WriteBlock(file, "b", 1);
  // Both descriptor numbers are noted before the handle is bound again; fcntl then gives -1 for a
  // number that is no longer open.
  int abandoned = file.SystemHandle;
  int copy = file.CopyHandle;
  ASSERT_GE(abandoned, 0);
  BindFile(file, "B.GLY");
  EXPECT_FALSE(file.Open);
  EXPECT_EQ(file.Name.View(), "B.GLY");
  EXPECT_EQ(fcntl(abandoned, F_GETFD), -1);
  EXPECT_EQ(fcntl(copy, F_GETFD), -1);
  EXPECT_EQ(TakeIoError(), 0);  // nothing is reported
  // The written byte is gone with the abandoned handle, as only a close puts changes into the
  // file.
  EXPECT_EQ(ReadHostFile(PathOf("a.gly")), "aaa");
  EXPECT_EQ(HostNames(directory_), std::vector<std::string>{"a.gly"});
}

TEST_F(PlatformFiles, OperationsStillRunWhileACodeIsPending) {
  WriteHostFile(PathOf("a.gly"), "abc");
  // The code is set before any file call. The open and the read must do their work regardless, and
  // their success must not clear or replace it.
  SetIoError(FileNotFound);
  FileHandle file;
  BindFile(file, "A.GLY");
  OpenFile(file, 1);
  EXPECT_TRUE(file.Open);
  char read[3];
  ReadBlock(file, read, 3);
  EXPECT_EQ(std::string(read, 3), "abc");
  EXPECT_EQ(TakeIoError(), FileNotFound);
  CloseFile(file);
}

}  // namespace
