// The file services in a directory laid out by someone who wants them to
// touch the wrong file: links, names that change under them, things that are
// no files. Nothing outside the directory may change, nothing may hang.
#include <fcntl.h>
#include <sys/sysmacros.h>

#include <set>

#include "editor/startup.h"
#include "host/headless/headless_pc.h"
#include "platform/dos_names.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;

// The current directory is hostile/, beside it outside/ holds what must not change.
class HostileDirectory : public PlatformTest {
 protected:
  // The base class goes first because it makes the temporary directory and enters it. Afterwards
  // PathOf still builds on that upper directory while relative names land in hostile/, so a test
  // reaches its own files as "lone.gly" or as PathOf("hostile/lone.gly").
  void SetUp() override {
    PlatformTest::SetUp();
    fs::create_directory(PathOf("outside"));
    fs::create_directory(PathOf("hostile"));
    WriteHostFile(PathOf("outside/victim.gly"), "the user's other font");
    fs::current_path(PathOf("hostile"));
  }
  // The target is stored as given and resolved from where the link lies, so "../outside" leads out
  // of hostile/. A failed assertion leaves only this helper, and the test goes on.
  void Link(const char* target, const char* name) { ASSERT_EQ(symlink(target, name), 0) << name; }
  std::string Victim() { return ReadHostFile(PathOf("outside/victim.gly")); }
};

// Gives the code of the create alone. The close after a refused create can report an error of its
// own, so that one is taken and dropped; left pending, it would turn up in the next check.
uint16_t Create(std::string_view name) {
  FileHandle file;
  BindFile(file, name);
  CreateFile(file, 128);
  uint16_t code = TakeIoError();
  CloseFile(file);
  TakeIoError();
  return code;
}

TEST_F(HostileDirectory, CreatingNeverReachesThroughALink) {
  Link("../outside/victim.gly", "to-file.gly");
  Link("../outside", "to-dir");
  Link("loop.gly", "loop.gly");
  Link("nowhere.gly", "dangling.gly");
  Link("../outside/victim.gly", "GLYFO.TMP");
  Link("../outside/new.gly", "NEW.GLY");  // dangling, into the other directory
  // The attribute tells what a link leads to: 0x20 for a file, 0x10 for a directory, 0x04 where it
  // resolves to nothing, as the loop and the two dangling links do. The mask 0x16 holds both 0x10
  // and 0x04, so those entries are listed too.
  EXPECT_EQ(List("*", 0x16), (std::vector<Listed>{{".", 0x10},
                                                  {"..", 0x10},
                                                  {"DANGLING.GLY", 0x04},
                                                  {"GLYFO.TMP", 0x20},
                                                  {"LOOP.GLY", 0x04},
                                                  {"NEW.GLY", 0x04},
                                                  {"TO-DIR", 0x10},
                                                  {"TO-FILE.GLY", 0x20}}));
  for (const char* name : {"TO-FILE.GLY", "to-file.gly", "GLYFO.TMP", "LOOP.GLY", "DANGLING.GLY", "NEW.GLY", "TO-DIR"})
    EXPECT_EQ(Create(name), AccessDenied) << name;
  EXPECT_EQ(Victim(), "the user's other font");
  // A create that followed NEW.GLY would have made new.gly here, beside an unchanged victim, so
  // the contents alone do not prove enough.
  EXPECT_EQ(HostNames(PathOf("outside")), std::vector<std::string>{"victim.gly"});
  EXPECT_FALSE(fs::exists("nowhere.gly"));

  // The user may still open a font through a link, and read it.
  EXPECT_EQ(ReadThrough("TO-FILE.GLY"), "the user's other font");
  EXPECT_EQ(ReadThrough("LOOP.GLY"), "(not opened)");
  EXPECT_EQ(ReadThrough("DANGLING.GLY"), "(not opened)");
}

// A change that succeeds lasts for the whole process, so the next name is looked up from the new
// directory.
uint16_t ChangeInto(std::string_view name) {
  ChangeDirectory(name);
  return TakeIoError();
}

TEST_F(HostileDirectory, NamesAlikeButForCaseAppearingAfterTheListingNeverTurnANameToAnotherFile) {
  WriteHostFile("CASE.GLY", "capitals");
  WriteHostFile("cAsE.gLy", "mixed");
  WriteHostFile("lone.gly", "lone");
  // The two names alike but for case both get aliases at once, while lone.gly, still without a
  // rival, keeps its plain name.
  std::vector<Listed> listed = List("*.GLY", 0x27);
  ASSERT_EQ(listed, (std::vector<Listed>{{"CAS#JKD9.GLY", 0x20}, {"CAS#VPZX.GLY", 0x20}, {"LONE.GLY", 0x20}}));

  // Another program adds names alike but for case, also of the one that fitted.
  WriteHostFile("Case.Gly", "another program's");
  WriteHostFile("LONE.gly", "another lone");
  // Creating empties the file it reaches, so the one of the three that reads back empty shows
  // where the alias led.
  EXPECT_EQ(Create("CAS#VPZX.GLY"), 0);  // still the file that was shown under it
  EXPECT_EQ(ReadHostFile("cAsE.gLy"), "");
  EXPECT_EQ(ReadHostFile("CASE.GLY"), "capitals");
  EXPECT_EQ(ReadHostFile("Case.Gly"), "another program's");

  // By now LONE.GLY fits two host files and CASE.GLY three. Even "lone.gly", spelled exactly like
  // one of them, is refused, for creating and for opening, rather than settled by a guess.
  for (const char* ambiguous : {"LONE.GLY", "lone.gly", "CASE.GLY"}) {
    EXPECT_EQ(Create(ambiguous), AccessDenied) << ambiguous;
    FileHandle file;
    BindFile(file, ambiguous);
    OpenFile(file, 1);
    EXPECT_EQ(TakeIoError(), AccessDenied) << ambiguous;
  }
  EXPECT_EQ(ReadHostFile("lone.gly"), "lone");
  EXPECT_EQ(ReadHostFile("LONE.gly"), "another lone");
  // An alias is worked out from the exact host spelling, so it still tells the two files apart
  // where the plain name no longer can.
  EXPECT_EQ(ReadThrough(AliasOf("lone.gly")), "lone");
  EXPECT_EQ(ReadThrough(AliasOf("LONE.gly")), "another lone");

  fs::create_directory("sub");
  fs::create_directory("SUB");
  EXPECT_EQ(ChangeInto("SUB"), AccessDenied);
  EXPECT_EQ(ChangeInto(AliasOf("SUB")), 0);
  EXPECT_EQ(fs::current_path(), fs::path(PathOf("hostile/SUB")));
}

TEST_F(HostileDirectory, AFifoADeviceAndADirectoryNamedLikeFontsAreNeverOpenedNorEmptied) {
  // Opening a fifo for reading normally waits for a writer, so a service that tried it would hang
  // the test instead of failing it.
  ASSERT_EQ(mkfifo("pipe.gly", 0666), 0);
  Link("/dev/zero", "zero.gly");
  Link("/dev/tty", "tty.gly");
  // A device node of its own where the tests may make one (as root), else a link to one.
  if (mknod("null.gly", S_IFCHR | 0666, makedev(1, 3)) != 0) Link("/dev/null", "null.gly");
  fs::create_directory("dir.gly");
  // The mask 0x27 lacks 0x10, so dir.gly is not listed, yet its name is tried below like the
  // others.
  std::vector<Listed> listed = List("*.GLY", 0x27);
  EXPECT_EQ(listed,
            (std::vector<Listed>{{"NULL.GLY", 0x04}, {"PIPE.GLY", 0x04}, {"TTY.GLY", 0x04}, {"ZERO.GLY", 0x04}}));
  for (const char* name : {"NULL.GLY", "PIPE.GLY", "ZERO.GLY", "TTY.GLY", "DIR.GLY"}) {
    EXPECT_EQ(ReadThrough(name), "(not opened)") << name;  // and did not block
    EXPECT_EQ(Create(name), AccessDenied) << name;
  }
  // A create that put a regular file in place of the entry would show here. The second check
  // follows links, so it holds for a device node and for a link to one.
  EXPECT_TRUE(fs::is_fifo("pipe.gly"));
  EXPECT_TRUE(fs::is_character_file("null.gly"));
}

TEST_F(HostileDirectory, TenThousandEntriesAreListedOnceEachAndOpenTheirOwnFiles) {
  constexpr int Files = 9000, Directories = 1000;
  std::vector<std::string> hostNames;
  for (int i = 0; i < Files; ++i) hostNames.push_back("long font name " + std::to_string(i) + ".gly");
  // Each file holds its own host name, so reading it through an alias shows which file was opened.
  for (const std::string& name : hostNames) WriteHostFile(name, name);
  for (int i = 0; i < Directories; ++i) fs::create_directory("folder " + std::to_string(i));

  std::vector<Listed> fonts = List("*.GLY", 0x27);
  ASSERT_EQ(fonts.size(), size_t{Files});
  // 9000 files, 1000 directories and the entries "." and ".." make 10002.
  EXPECT_EQ(List("*", 0x10).size(), size_t{Files + Directories + 2});
  // A name two host names share is refused; every other one opens its own file.
  std::multiset<std::string> shown;
  for (const Listed& font : fonts) shown.insert(font.Name);
  int shared = 0;
  for (int i = 0; i < Files; ++i) {
    std::string alias = AliasOf(hostNames[i]);
    EXPECT_TRUE(shown.count(alias) >= 1) << alias;
    if (shown.count(alias) > 1) {
      ++shared;
      EXPECT_EQ(ReadThrough(alias), "(not opened)") << alias;
    } else if (i % 97 == 0) {
      // Shared aliases are all tried, the others only at every 97th index: 0, 97 and so on up to
      // 8924, at most 93 reads.
      EXPECT_EQ(ReadThrough(alias), hostNames[i]) << alias;
    }
  }
  // This counts files and not aliases: two files that meet in one alias add 2.
  EXPECT_LT(shared, 40) << "more aliases meet than the hash should let them";
}

TEST_F(HostileDirectory, DirectoriesAndFilesTheUserMayNotReadAreRefusedWithoutHarm) {
  fs::create_directory("locked");    // no way in
  fs::create_directory("unlisted");  // may be entered, not read
  WriteHostFile("unlisted/font.gly", "inside");
  fs::create_directory("readonly");  // may be read, not written
  WriteHostFile("secret.gly", "secret");
  chmod("locked", 0);
  chmod("unlisted", 0311);
  chmod("readonly", 0555);
  chmod("secret.gly", 0);  // not even its owner may read or write it
  // With hostile/ itself open to everybody, a refusal for SECRET.GLY has to come from the file's
  // own mode.
  chmod(".", 0777);
  std::string report = RunUnprivileged([] {
    std::string failures;
    // An EXPECT failing in the child process would be counted only there, so each broken condition
    // becomes text that the parent receives and compares with "".
    auto expect = [&failures](bool holds, const char* what) {
      if (!holds) failures += std::string(what) + "; ";
    };
    std::string here = fs::current_path();
    expect(geteuid() != 0, "runs as an ordinary user");
    // SECRET.GLY shows 0x21, the 0x20 of a file plus 0x01 because this user may not write it. The
    // read-only directory stays at plain 0x10.
    expect(List("*", 0x10) == std::vector<Listed>{{".", 0x10},
                                                  {"..", 0x10},
                                                  {"LOCKED", 0x10},
                                                  {"READONLY", 0x10},
                                                  {"SECRET.GLY", 0x21},
                                                  {"UNLISTED", 0x10}},
           "the listing shows them all");
    expect(ReadThrough("SECRET.GLY") == "(not opened)", "a file the user may not read is not opened");
    expect(Create("SECRET.GLY") == AccessDenied, "nor emptied");
    expect(ChangeInto("LOCKED") == AccessDenied && fs::current_path() == here, "no way into a locked directory");
    expect(ChangeInto("READONLY") == 0, "into a read-only directory");
    expect(Create("NEW.GLY") == AccessDenied, "no file made in a read-only directory");
    // The steps depend on their order: the create above ran inside READONLY, ".." leads back to
    // hostile/, and everything below runs inside UNLISTED.
    expect(ChangeInto("..") == 0 && ChangeInto("UNLISTED") == 0, "into a directory that cannot be read");
    SearchEntry entry;
    // The search is called directly because List expects every search to end with NoMoreFiles, and
    // this one must fail.
    FindFirstEntry("*.GLY", 0x27, entry);
    expect(SearchError == PathNotFound, "its listing fails");
    expect(ReadThrough("FONT.GLY") == "(not opened)", "names in it cannot be told apart, so none opens");
    expect(Create("FONT.GLY") == AccessDenied, "nor is emptied");
    return failures;
  });
  EXPECT_EQ(report, "");
  // Where the tests do not run as root, the modes have to come back before the directories can be
  // read here and removed in TearDown.
  chmod("locked", 0755);
  chmod("unlisted", 0755);
  chmod("readonly", 0755);
  EXPECT_EQ(ReadHostFile("unlisted/font.gly"), "inside");
  EXPECT_EQ(HostNames("readonly"), std::vector<std::string>{});
  chmod("secret.gly", 0600);
  EXPECT_EQ(ReadHostFile("secret.gly"), "secret");
}

TEST(HostileStartUp, APlantedLinkAsTheStartUpFileStopsTheProgramAndEmptiesNothing) {
  // The -1 keeps a link that could not be made apart from the exit code expected below. The
  // relative names lie in the directory of the headless machine, which pc.PathOf reaches
  // afterwards.
  host::HeadlessPc pc([] {
    WriteHostFile("victim.gly", "the user's font");
    if (symlink("victim.gly", "GLYFO.TMP") != 0) return -1;
    return RunGlyfo();
  });
  pc.Start();
  ASSERT_TRUE(pc.Ended());
  EXPECT_EQ(pc.ExitCode(), FileNotOpen);  // the create was refused, so the close finds nothing open
  EXPECT_TRUE(pc.Console().starts_with("Runtime error 103 at ")) << pc.Console();
  EXPECT_EQ(ReadHostFile(pc.PathOf("victim.gly")), "the user's font");
}

}  // namespace
