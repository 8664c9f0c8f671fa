// What a save keeps of the file it replaces, in shared and managed places:
// its ACL, extended attributes and mode; another user's .BAK in a sticky
// directory; another editor's save a moment before; another program's change
// that put the old time back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using host::HeadlessPc;

constexpr std::string_view ChangedWarning = "File Changed: Save?   ";

std::string MonoFont(std::string_view description) {
  FontImage font;
  std::copy(description.begin(), description.end(), font.Description.begin());
  font.Mode = Mono;
  std::string bytes(MonoImageSize, '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// A directory under the temporary one that anyone may use, removed at the end.
struct SharedDirectory {
  std::string Path = (fs::temp_directory_path() / "glyfo-edges-XXXXXX").string();
  SharedDirectory() {
    if (mkdtemp(Path.data()) == nullptr) Path.clear();
    chmod(Path.c_str(), 0777);
  }
  ~SharedDirectory() { fs::remove_all(Path); }
  std::string Of(std::string_view name) const { return Path + "/" + std::string(name); }
};

// The output of a command, "" when it could not run.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

// Reads size bytes from a pipe, waiting at most seconds for them: -1 when
// they did not come, so that a child that died or hung fails the test.
ssize_t ReadWithin(int from, char* into, size_t size, int seconds) {
  size_t got = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (got < size) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    pollfd wait = {from, POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, static_cast<int>(left)) != 1) return -1;
    ssize_t part = read(from, into + got, size - got);
    if (part <= 0) return -1;
    got += static_cast<size_t>(part);
  }
  return static_cast<ssize_t>(got);
}

bool HasTool(const char* tool) { return system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// The editor started in directory, FONT.GLY loaded, a cell painted and saved
// with the button; the failures of what check then says of the screen.
std::string EditAndSave(const std::string& directory, const std::function<std::string(HeadlessPc&)>& check) {
  HeadlessPc pc([&] { return chdir(directory.c_str()) == 0 ? RunGlyfo() : -1; });
  pc.Start();
  if (pc.Ended()) return "the editor did not start";
  SelectNamed(pc, "FONT.GLY");
  ClickAt(pc, CellPoint(0, 0));
  PressSave(pc);
  std::string failures = check(pc);
  pc.CloseWindow();
  return failures;
}

bool HoldsInkAt(const std::string& path, int cell) {
  std::string bytes = ReadHostFile(path);
  FontImage font;
  return DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font) == FontImageCheck::Whole &&
         font.Glyphs[static_cast<size_t>(cell)] == 1;
}

TEST(SavingEdges, ASaveKeepsTheFilesAclAttributesAndModeAndTakesNoDefaultAcl) {
  if (!HasTool("setfacl") || !HasTool("getfacl") || !HasTool("setfattr")) GTEST_SKIP() << "no acl or attr tools";
  SharedDirectory shared;
  std::string font = shared.Of("FONT.GLY");
  WriteHostFile(font, MonoFont("A font shared by ACL"));
  // The ordinary user who saves owns the font (an ordinary user running the tests does already).
  if (geteuid() == 0) {
    ASSERT_EQ(chown(font.c_str(), OrdinaryUser, OrdinaryGroup), 0);
  }
  // The directory's default would give a new file more than the font has.
  ASSERT_EQ(system(("setfacl -d -m u:4321:rwx,g::rwx,o::rwx " + shared.Path).c_str()), 0);
  ASSERT_EQ(system(("setfacl -m u:1234:rw-,g::r-- " + font).c_str()), 0);
  ASSERT_EQ(system(("setfattr -n user.origin -v drawn-by-hand " + font).c_str()), 0);
  std::string acl = Output("getfacl -p -n --omit-header " + font);
  std::string attributes = Output("getfattr -d --absolute-names " + font);
  struct Case {
    const char* What;
    mode_t Mode;
  };
  for (Case c : {Case{"an ACL", 0640}, Case{"set-user-id", 04764}, Case{"set-group-id", 02664}}) {
    if (c.Mode != 0640) {
      ASSERT_EQ(system(("setfacl -b " + font).c_str()), 0);
    }
    WriteHostFile(font, MonoFont("A font shared by ACL"));
    ASSERT_EQ(chmod(font.c_str(), c.Mode), 0) << c.What;
    std::string before = Output("getfacl -p -n --omit-header " + font);
    struct stat old;
    ASSERT_EQ(stat(font.c_str(), &old), 0);
    std::string report = RunUnprivileged(
        [&] { return EditAndSave(shared.Path, [](HeadlessPc& pc) { return ShowsSaved(pc) ? "" : "not saved; "; }); });
    EXPECT_EQ(report, "") << c.What;
    struct stat now;
    ASSERT_EQ(stat(font.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino) << c.What << ": written through a copy";
    EXPECT_EQ(now.st_mode & 07777, c.Mode) << c.What;
    EXPECT_EQ(now.st_uid, old.st_uid) << c.What;
    EXPECT_EQ(Output("getfacl -p -n --omit-header " + font), before) << c.What;
    EXPECT_EQ(Output("getfattr -d --absolute-names " + font), attributes) << c.What;
    EXPECT_TRUE(HoldsInkAt(font, 0)) << c.What;
    fs::remove(shared.Of("FONT.BAK"));
  }
  EXPECT_NE(acl.find("user:1234:rw-"), std::string::npos) << acl;
}

// Another user's FONT.BAK in a sticky shared directory cannot be replaced:
// the save goes on without it, and says so.
TEST(SavingEdges, AnotherUsersBackupInAStickyDirectoryIsLeftAndTheSaveSaysSo) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file is made by root";
  SharedDirectory shared;
  chmod(shared.Path.c_str(), 03777);
  std::string font = shared.Of("FONT.GLY"), backup = shared.Of("FONT.BAK");
  WriteHostFile(font, MonoFont("The user's own font"));
  ASSERT_EQ(chown(font.c_str(), OrdinaryUser, OrdinaryGroup), 0);
  WriteHostFile(backup, "another user's backup");
  chmod(backup.c_str(), 0644);
  for (int save = 0; save < 2; ++save) {
    WriteHostFile(font, MonoFont("The user's own font"));
    std::string report = RunUnprivileged([&] {
      return EditAndSave(shared.Path, [](HeadlessPc& pc) { return ShowsSavedWithout(pc) ? "" : "not said; "; });
    });
    EXPECT_EQ(report, "") << save;
    EXPECT_TRUE(HoldsInkAt(font, 0)) << save;
    EXPECT_EQ(ReadHostFile(backup), "another user's backup") << save;
    EXPECT_EQ(HostNames(shared.Path), (std::vector<std::string>{"FONT.BAK", "FONT.GLY", "GLYFO.TMP"})) << save;
  }
}

// Another program writes the font in place and puts its old time back: the
// inode's change time still tells.
TEST(SavingEdges, AChangeThatPutTheOldTimeBackIsSeen) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("FONT.GLY"), MonoFont("Changed behind our back"));
  pc.Start();
  SelectNamed(pc, "FONT.GLY");
  ClickAt(pc, CellPoint(0, 0));
  struct stat before;
  ASSERT_EQ(stat(pc.PathOf("FONT.GLY").c_str(), &before), 0);
  std::string other = MonoFont("Another program's font");
  int descriptor = open(pc.PathOf("FONT.GLY").c_str(), O_WRONLY);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(pwrite(descriptor, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(futimens(descriptor, times), 0);
  close(descriptor);
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, ChangedWarning));
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == other);
  PressSave(pc);  // the second press writes over it, keeping it as the backup
  EXPECT_TRUE(ShowsSaved(pc));
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.BAK")) == other);
}

// Another program holds the font's lock (as one writing it does): the save
// waits for nothing, writes nothing and says the file changed; once the lock
// is let go, the next press saves.
TEST(SavingEdges, ASaveWhileAnotherProgramHoldsTheLockWritesNothingAndSaysTheFileChanged) {
  HeadlessPc pc;
  std::string original = MonoFont("Locked by another");
  WriteHostFile(pc.PathOf("FONT.GLY"), original);
  pc.Start();
  SelectNamed(pc, "FONT.GLY");
  ClickAt(pc, CellPoint(0, 0));
  int other = open(pc.PathOf("FONT.GLY").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, ChangedWarning));
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == original);
  EXPECT_FALSE(fs::exists(pc.PathOf("FONT.BAK")));
  close(other);
  PressSave(pc);
  EXPECT_TRUE(ShowsSaved(pc));
  EXPECT_TRUE(HoldsInkAt(pc.PathOf("FONT.GLY"), 0));
}

// Every failed save hands the host its cause, for its line on standard error.
TEST(SavingEdges, AFailedSaveTellsTheHostWhatFailedWhereAndWhy) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("FONT.GLY"), MonoFont("About to fail"));
  pc.Start();
  SelectNamed(pc, "FONT.GLY");
  ClickAt(pc, CellPoint(0, 0));
  fs::remove(pc.PathOf("FONT.GLY"));
  fs::create_directory(pc.PathOf("FONT.GLY"));
  PressSave(pc);
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  ASSERT_EQ(pc.Pc().Failures.size(), 1u);
  const StopReasonRecord& failure = pc.Pc().Failures[0];
  EXPECT_EQ(failure.Operation, "save");
  EXPECT_EQ(failure.Name, "FONT.GLY");
  EXPECT_EQ(fs::path(failure.Directory), fs::canonical(pc.Directory()));
  EXPECT_EQ(failure.HostError, EISDIR);
}

// Two editors save the same font within 0 to 10 ms of each other: one saves,
// the other says the file changed; no edit is ever lost without a word.
TEST(SavingEdges, OfTwoNearlySimultaneousSavesTheSecondAlwaysSaysTheFileChanged) {
  SharedDirectory shared;
  std::string font = shared.Of("FONT.GLY");
  int lost = 0, bothSaved = 0;
  for (int pair = 0; pair < 100; ++pair) {
    WriteHostFile(font, MonoFont("Saved by two at once"));
    fs::remove(shared.Of("FONT.BAK"));
    // Both start at once in a directory without it: each makes GLYFO.TMP, or
    // finds it made by the other, and neither stops.
    fs::remove(shared.Of("GLYFO.TMP"));
    int ready[2], go[2], said[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(said), 0);
    pid_t editors[2] = {-1, -1};
    // However the pair ends, its editors end with it.
    struct Ending {
      pid_t* Editors;
      int* Pipes[3];
      ~Ending() {
        for (int i = 0; i < 2; ++i)
          if (Editors[i] > 0) {
            kill(Editors[i], SIGKILL);
            waitpid(Editors[i], nullptr, 0);
          }
        for (int* ends : Pipes)
          for (int i = 0; i < 2; ++i)
            if (ends[i] >= 0) close(ends[i]);
      }
    } ending{editors, {ready, go, said}};
    for (int editor = 0; editor < 2; ++editor) {
      editors[editor] = fork();
      if (editors[editor] != 0) continue;
      HeadlessPc pc([&] { return chdir(shared.Path.c_str()) == 0 ? RunGlyfo() : -1; });
      pc.Start();
      SelectNamed(pc, "FONT.GLY");
      ClickAt(pc, CellPoint(0, editor));  // each its own cell
      char byte = 'r';
      ssize_t ignored = write(ready[1], &byte, 1);
      ignored = read(go[0], &byte, 1);
      if (editor == 1) std::this_thread::sleep_for(std::chrono::microseconds((pair % 11) * 1000));
      PressSave(pc);
      byte = ShowsSaved(pc) ? 'S' : Shows(pc, ChangedWarning) ? 'C' : '?';
      // _exit leaves the editor's own directory, and the parent ends the
      // editor once it has said: it goes first.
      std::error_code ignoredError;
      fs::remove_all(pc.Directory(), ignoredError);
      char message[2] = {static_cast<char>('0' + editor), byte};
      ignored = write(said[1], message, 2);
      (void)ignored;
      _exit(0);
    }
    // Only the editors hold the ends they write: one that dies ends its
    // pipe at once, rather than at the end of the wait.
    for (int* end : {&ready[1], &said[1], &go[0]}) {
      close(*end);
      *end = -1;
    }
    char byte = 0;
    for (int editor = 0; editor < 2; ++editor) ASSERT_EQ(ReadWithin(ready[0], &byte, 1, 10), 1) << "pair " << pair;
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    char answers[2] = {};
    for (int editor = 0; editor < 2; ++editor) {
      char message[2];
      ASSERT_EQ(ReadWithin(said[0], message, 2, 10), 2) << "pair " << pair;
      answers[message[0] - '0'] = message[1];
    }
    std::string both = std::string(answers, 2);
    bool oneEach = both == "SC" || both == "CS";
    if (both == "SS") ++bothSaved;
    EXPECT_TRUE(oneEach) << "pair " << pair << ": " << both;
    // The file holds the edit of the one that said it saved, and only that.
    int saver = answers[0] == 'S' ? 0 : 1;
    if (oneEach && (!HoldsInkAt(font, saver) || HoldsInkAt(font, 1 - saver))) ++lost;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(bothSaved, 0);
}

}  // namespace
