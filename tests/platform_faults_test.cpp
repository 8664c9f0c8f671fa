// Every host call under a save, a new file and a directory change failing in
// turn: each failure is reported or harmless, the old file stays whole byte
// for byte, nothing is left behind and no descriptor stays open.
#include <dirent.h>

#include "host_files/os_calls.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;

// The first code the steps reported, 0 when none.
uint16_t Report(uint16_t& first) {
  uint16_t code = TakeIoError();
  if (first == 0) first = code;
  return code;
}

class PlatformFaults : public PlatformTest {
 protected:
  void TearDown() override {
    OsFaults = {};
    PlatformTest::TearDown();
  }

  // Runs prepare and steps once with no fault, to count the host calls, and then
  // once more for each call with that one failing; check sees what each run reported.
  template <typename Prepare, typename Steps, typename Check>
  void FailEachCallInTurn(Prepare prepare, Steps steps, Check check) {
    prepare();
    int descriptors = OpenDescriptors();
    OsFaults = {};
    uint16_t reported = steps();
    uint32_t calls = OsFaults.Calls;
    ASSERT_EQ(reported, 0) << "without a fault";
    check(reported, "no call");
    ASSERT_GT(calls, 3u);
    for (uint32_t failing = 1; failing <= calls; ++failing) {
      prepare();
      OsFaults = {};
      OsFaults.FailCall = failing;
      reported = steps();
      std::string what = "call " + std::to_string(failing) + " of " + std::to_string(calls) + " (" +
                         OsCallName(OsFaults.Failed) + ") failing";
      OsFaults = {};
      check(reported, what);
      EXPECT_EQ(OpenDescriptors(), descriptors) << what;
    }
  }
};

TEST_F(PlatformFaults, ASaveEitherWritesTheWholeFontOrLeavesTheOldFileWhole) {
  const std::string old = "old font " + std::string(900, 'o');
  const std::string written = std::string(826, 'n');
  auto prepare = [&] {
    WriteHostFile(PathOf("my font.gly"), old);
    chmod(PathOf("my font.gly").c_str(), 0640);
    WriteHostFile(PathOf("other.gly"), "other");
  };
  auto steps = [&] {
    uint16_t first = 0;
    FileHandle file;
    BindFile(file, "MYF#QLSK.GLY");
    OpenFile(file, 1);
    Report(first);
    for (size_t at = 0; at < written.size(); at += 413) {
      WriteBlock(file, written.data() + at, 413);
      Report(first);
    }
    CloseFile(file);
    Report(first);
    return first;
  };
  auto check = [&](uint16_t reported, const std::string& what) {
    std::string now = ReadHostFile(PathOf("my font.gly"));
    if (reported == 0) {
      EXPECT_EQ(now, written + old.substr(written.size())) << what;
    } else {
      EXPECT_EQ(now, old) << what << " reported " << reported;
    }
    EXPECT_EQ(fs::status(PathOf("my font.gly")).permissions(), fs::perms(0640)) << what;
    EXPECT_EQ(ReadHostFile(PathOf("other.gly")), "other") << what;
    EXPECT_EQ(HostNames(directory_), (std::vector<std::string>{"my font.gly", "other.gly"})) << what;
  };
  ASSERT_EQ(AliasOf("my font.gly"), "MYF#QLSK.GLY");
  FailEachCallInTurn(prepare, steps, check);
}

TEST_F(PlatformFaults, ANewFileIsEitherMadeEmptyOrReportedAndNothingElseChanges) {
  for (bool existing : {false, true}) {
    auto prepare = [&] {
      fs::remove(PathOf("NEW.GLY"));
      if (existing) WriteHostFile(PathOf("NEW.GLY"), "was here");
      WriteHostFile(PathOf("other.gly"), "other");
    };
    auto steps = [] {
      uint16_t first = 0;
      FileHandle file;
      BindFile(file, "new.gly");
      CreateFile(file, 128);
      Report(first);
      CloseFile(file);
      Report(first);
      return first;
    };
    auto check = [&](uint16_t reported, const std::string& what) {
      if (reported == 0) {
        EXPECT_EQ(ReadHostFile(PathOf("NEW.GLY")), "") << what;
      } else if (existing) {
        std::string now = ReadHostFile(PathOf("NEW.GLY"));
        EXPECT_TRUE(now == "was here" || now.empty()) << what << ": " << now;
      }
      EXPECT_EQ(ReadHostFile(PathOf("other.gly")), "other") << what;
      std::vector<std::string> names = HostNames(directory_);
      names.erase(std::remove(names.begin(), names.end(), "NEW.GLY"), names.end());
      EXPECT_EQ(names, std::vector<std::string>{"other.gly"}) << what;
    };
    FailEachCallInTurn(prepare, steps, check);
  }
}

TEST_F(PlatformFaults, ADirectoryChangeEitherMovesAndListsOrSaysItCouldNot) {
  fs::create_directory(PathOf("long folder"));
  WriteHostFile(PathOf("long folder/a.gly"), "a");
  WriteHostFile(PathOf("long folder/b.gly"), "b");
  const std::vector<std::string> full = {".", "..", "A.GLY", "B.GLY"};
  auto prepare = [&] { fs::current_path(directory_); };
  auto steps = [&] {
    uint16_t first = 0;
    ChangeDirectory("LON#GNPL");
    Report(first);
    return first;
  };
  auto check = [&](uint16_t reported, const std::string& what) {
    std::string now = fs::current_path();
    EXPECT_EQ(now, reported == 0 ? PathOf("long folder") : directory_) << what << " reported " << reported;
    // The listing after it: whole, or nothing with the search failed.
    std::vector<std::string> names;
    SearchEntry entry;
    for (FindFirstEntry("*", 0x10, entry); SearchError == 0; FindNextEntry(entry))
      names.emplace_back(entry.Name.View());
    const std::vector<std::string> top = {".", "..", "LON#GNPL"};
    EXPECT_TRUE(SearchError == NoMoreFiles ? names == (reported == 0 ? full : top) : names.empty()) << what;
  };
  ASSERT_EQ(AliasOf("long folder"), "LON#GNPL");
  FailEachCallInTurn(prepare, steps, check);
}

// A listing with each of its calls failing in turn: whole, or nothing with the
// search failed; and which kinds of call it made. The failures, "" when none.
std::string FailEachListingCall(const std::vector<std::string>& full, std::vector<OsCall>& made) {
  auto list = [] {
    std::vector<std::string> names;
    SearchEntry entry;
    for (FindFirstEntry("*", 0x10, entry); SearchError == 0; FindNextEntry(entry))
      names.emplace_back(entry.Name.View());
    return names;
  };
  OsFaults = {};
  OsFaults.Trace = &made;
  std::string failures = list() == full ? "" : "without a fault; ";
  uint32_t calls = OsFaults.Calls;
  for (uint32_t failing = 1; failing <= calls; ++failing) {
    OsFaults = {};
    OsFaults.FailCall = failing;
    std::vector<std::string> names = list();
    uint16_t error = SearchError;
    std::string what = "call " + std::to_string(failing) + " (" + OsCallName(OsFaults.Failed) + ")";
    OsFaults = {};
    if (error == NoMoreFiles ? names != full : !names.empty() || error != PathNotFound) failures += what + "; ";
  }
  return failures;
}

bool Made(const std::vector<OsCall>& made, OsCall call) {
  return std::find(made.begin(), made.end(), call) != made.end();
}

// Root and an ordinary user learn whether a file may be written by different
// calls (its mode and the volume, or access): each way with each call failing.
TEST_F(PlatformFaults, AListingIsEitherWholeOrFailsAsRootAndAsAnOrdinaryUser) {
  fs::create_directory(PathOf("long folder"));
  WriteHostFile(PathOf("long folder/a.gly"), "a");
  WriteHostFile(PathOf("long folder/b.gly"), "b");
  fs::permissions(directory_, fs::perms(0755));
  fs::current_path(PathOf("long folder"));
  const std::vector<std::string> full = {".", "..", "A.GLY", "B.GLY"};
  std::vector<OsCall> made;
  EXPECT_EQ(FailEachListingCall(full, made), "");
  OsCall asked = geteuid() == 0 ? OsCall::VolumeStatus : OsCall::Access;
  EXPECT_TRUE(Made(made, asked)) << OsCallName(asked);
  if (geteuid() != 0) return;
  std::string report = RunUnprivileged([&] {
    std::vector<OsCall> unprivileged;
    std::string failures = FailEachListingCall(full, unprivileged);
    return Made(unprivileged, OsCall::Access) ? failures : failures + "access never asked";
  });
  EXPECT_EQ(report, "");
}

}  // namespace
