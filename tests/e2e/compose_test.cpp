// The compose table Glyfo hands Xlib: the locale's own, kept to the
// sequences whose result code page 437 has.
#include "host/sdl_keys/compose.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using host::CodePageComposeTable;
using host::LocaleComposeFile;

struct ComposeTest : ::testing::Test {
  std::filesystem::path Dir;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "glyfo-compose-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::path path = Dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(ComposeTest, KeepsTheSequencesOfCodePage437CharactersAndFollowsIncludes) {
  std::string base = Write("base/Compose",
                           "# a comment\n"
                           "<dead_acute> <e>\t: \"\xC3\xA9\" eacute # LATIN SMALL LETTER E WITH ACUTE\n"
                           "<dead_acute> <c>\t: \"\xC4\x87\" cacute # not in code page 437\n"
                           "<Multi_key> <1> <2>\t: \"\xC2\xBD\" onehalf\n");
  std::string locale = Write("xx/Compose",
                             "include \"%S/base/Compose\"\n"
                             "  <Multi_key> <quotedbl> <quotedbl>\t: \"\\\"\" quotedbl\n"
                             "<Multi_key> <o> <o>\t: \"\\302\\260\" # degree, its UTF-8 in octal\n"
                             "<Multi_key> <e> <e>\t: \"\xE2\x82\xAC\" EuroSign\n"
                             "<Multi_key> <l> <l>\t: \"ll\" # two characters\n"
                             "<Multi_key> <a> <a>\t: \"\x01\" # a control\n"
                             "<Multi_key> <colon> <colon>\t: \":\" colon # \"quoted\" in a comment\n"
                             "<Multi_key> <x> <y> : xy_keysym_only\n"
                             "include \"%H/mine\"\n");
  Write("home/mine", "<Multi_key> <p> <i>\t: \"\xCF\x80\" # pi\n");
  std::string table = CodePageComposeTable(locale, locale, Dir.string(), (Dir / "home").string());
  EXPECT_EQ(table,
            "<dead_acute> <e>\t: \"\xC3\xA9\" eacute # LATIN SMALL LETTER E WITH ACUTE\n"
            "<Multi_key> <1> <2>\t: \"\xC2\xBD\" onehalf\n"
            "<Multi_key> <quotedbl> <quotedbl>\t: \"\\\"\" quotedbl\n"
            "<Multi_key> <o> <o>\t: \"\\302\\260\" # degree, its UTF-8 in octal\n"
            "<Multi_key> <colon> <colon>\t: \":\" colon # \"quoted\" in a comment\n"
            "<Multi_key> <p> <i>\t: \"\xCF\x80\" # pi\n");
}

TEST_F(ComposeTest, AnIncludeOfItselfEnds) {
  std::string path = Write("loop", "include \"%L\"\n<dead_acute> <e> : \"\xC3\xA9\"\n");
  std::string table = CodePageComposeTable(path, path, Dir.string(), "");
  EXPECT_FALSE(table.empty());
  EXPECT_LT(table.size(), 4096u) << "the include depth is bounded";
}

TEST_F(ComposeTest, FindsTheLocaleFileThroughComposeDirAndLocaleAlias) {
  Write("compose.dir",
        "# comment\n"
        "en_US.UTF-8/Compose:\t\ten_US.UTF-8\n"
        "en_US.UTF-8/Compose\t\tC.UTF-8\n");
  Write("locale.alias", "en_US.utf8:\t\ten_US.UTF-8\n");
  EXPECT_EQ(LocaleComposeFile(Dir.string(), "en_US.UTF-8"), (Dir / "en_US.UTF-8/Compose").string());
  EXPECT_EQ(LocaleComposeFile(Dir.string(), "C.UTF-8"), (Dir / "en_US.UTF-8/Compose").string());
  EXPECT_EQ(LocaleComposeFile(Dir.string(), "en_US.utf8"), (Dir / "en_US.UTF-8/Compose").string());
  EXPECT_EQ(LocaleComposeFile(Dir.string(), "xx_YY.UTF-8"), "");
}

TEST(SystemComposeTable, KeepsWhatCodePage437CanTypeAndLittleElse) {
  const std::string system = "/usr/share/X11/locale";
  std::string file = LocaleComposeFile(system, "en_US.UTF-8");
  if (file.empty() || !std::filesystem::exists(file)) GTEST_SKIP() << "no X11 locale files here";
  std::string table = CodePageComposeTable(file, file, system, "");
  EXPECT_NE(table.find("<dead_acute> <e>"), std::string::npos) << "é by its dead key";
  EXPECT_NE(table.find("\"\xC3\xBC\""), std::string::npos) << "ü";
  EXPECT_NE(table.find("\"\xC2\xBD\""), std::string::npos) << "½";
  EXPECT_EQ(table.find("\"\xC4\x87\""), std::string::npos) << "ć is not in code page 437";
  EXPECT_LT(table.size() * 10, std::filesystem::file_size(file)) << "a tenth of the whole table at most";
}

}  // namespace
