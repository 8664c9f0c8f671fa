// The file services in a directory laid out by someone who wants them to
// touch the wrong file: links, names that change under them, things that are
// no files. Nothing outside the directory may change, nothing may hang.
#include <fcntl.h>

#include "editor/startup.h"
#include "host/headless/headless_pc.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;

// The current directory is hostile/, beside it outside/ holds what must not change.
class HostileDirectory : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    fs::create_directory(PathOf("outside"));
    fs::create_directory(PathOf("hostile"));
    WriteHostFile(PathOf("outside/victim.gly"), "the user's other font");
    fs::current_path(PathOf("hostile"));
  }
  void Link(const char* target, const char* name) { ASSERT_EQ(symlink(target, name), 0) << name; }
  std::string Victim() { return ReadHostFile(PathOf("outside/victim.gly")); }
};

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
  EXPECT_EQ(HostNames(PathOf("outside")), std::vector<std::string>{"victim.gly"});
  EXPECT_FALSE(fs::exists("nowhere.gly"));

  // The user may still open a font through a link, and read it.
  EXPECT_EQ(ReadThrough("TO-FILE.GLY"), "the user's other font");
  EXPECT_EQ(ReadThrough("LOOP.GLY"), "(not opened)");
  EXPECT_EQ(ReadThrough("DANGLING.GLY"), "(not opened)");
}

TEST(HostileStartUp, APlantedLinkAsTheStartUpFileStopsTheProgramAndEmptiesNothing) {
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
