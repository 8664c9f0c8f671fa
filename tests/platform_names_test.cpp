/*
 * Checks how host file names turn into DOS names of eight and three characters and back, on
 * strings alone, without making a file. A name that fits and has no rival keeps its upper case
 * form; others get an alias with "#" and four characters worked out from the host name. Two tables
 * drive the parameterized tests for assigning names to a whole directory and for accepting typed
 * ones. The remaining tests tie the functions together: an alias must pass the name check, lead
 * back to its host file and be visible in the list's font. Wildcards and the code page conversion
 * are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/builtin_font.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace {

// The lists run in parallel: DosNames[i] is what HostNames[i] becomes, so both need the same
// length.
struct AliasCase {
  std::vector<std::string> HostNames;  // sorted, as a directory gives them
  std::vector<std::string> DosNames;
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside AliasCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const AliasCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.HostNames); }

class DosNamesOfHostNames : public ::testing::TestWithParam<AliasCase> {};

// The names of a case are assigned in one call because neighbours matter: x.gly becomes plain
// X.GLY, but ABC.GLY beside abc.gly gets an alias.
TEST_P(DosNamesOfHostNames, AreTheOnesDosWouldShow) {
  EXPECT_EQ(AssignDosNames(GetParam().HostNames), GetParam().DosNames);
}

// An alias takes up to three characters of the base, then "#", four more and the extension:
// "verylongname.gly" gives VER#ZKBG.GLY. The last dot starts the extension, so "a.b.c" gives AB
// and C; a leading dot is dropped, "html" is cut to HTM, and "+" becomes "_".
INSTANTIATE_TEST_SUITE_P(
    Platform, DosNamesOfHostNames,
    ::testing::Values(
        AliasCase{{"readme.txt", "Sub", "ABCDEFGH.ABC"}, {"README.TXT", "SUB", "ABCDEFGH.ABC"}},
        AliasCase{{"My Font.gly"}, {"MYF#BU1G.GLY"}}, AliasCase{{"verylongname.gly"}, {"VER#ZKBG.GLY"}},
        AliasCase{{".hidden.gly", ".profile"}, {"HID#FIND.GLY", "PRO#WORM"}},
        AliasCase{{"a.b.c", "x.html", "a+b;c.gly", "abc."}, {"AB#5V27.C", "X#8IZQ.HTM", "A_B#5TFJ.GLY", "ABC#9WNZ"}},
        // Names alike but for case: neither may take the name from the other.
        AliasCase{{"ABC.GLY", "abc.gly", "x.gly"}, {"ABC#UKZZ.GLY", "ABC#ECNJ.GLY", "X.GLY"}},
        // A name that looks like an alias is a name like any other: "~" is a blank cell in the list.
        AliasCase{{"verylongname.gly", "verylo~1.gly"}, {"VER#ZKBG.GLY", "VER#OBXH.GLY"}},
        // Device names cannot be opened on DOS, so they are shown as aliases.
        AliasCase{{"con.gly", "nul", "com1"}, {"CON#P9M7.GLY", "NUL#GHR4", "COM#OAHP"}},
        // Code page 437's letters past 7Fh fit a name but are blank cells in the list: aliases,
        // where such letters become "_" as the letters 437 lacks do.
        AliasCase{{"caf\xc3\xa9.gly", "na\xc3\xafve.gly", "\xc3\xbcmlaut.gly"},
                  {"CAF#FTXH.GLY", "NA_#JV5B.GLY", "_ML#FYZF.GLY"}},
        AliasCase{{"\xe6\x97\xa5\xe6\x9c\xac.gly", "\xe2\x82\xacuro.gly"}, {"__#MK3H.GLY", "_UR#PP09.GLY"}},
        AliasCase{{"\xff\xfe.gly", "tab\there"}, {"__#ZZQW.GLY", "TAB#TDRT"}},
        AliasCase{{"longname0.gly", "longname1.gly", "longname9.gly"},
                  {"LON#4JU8.GLY", "LON#GNIN.GLY", "LON#N4G7.GLY"}}));

TEST(PlatformNames, AnAliasComesFromTheNameAloneAndNamesThatFileOnly) {
  // Whatever else a directory holds, a name keeps its alias.
  const std::vector<std::string> alone = {"cAsE.gLy"};
  // Sorted by bytes, capitals before small letters, which puts cAsE.gLy at index 2. Alone it is
  // shown as CASE.GLY; here it has rivals and gets its alias.
  const std::vector<std::string> crowded = {"CASE.GLY", "Case.Gly", "cAsE.gLy", "case.gly~", "verylongname.gly"};
  EXPECT_EQ(AssignDosNames(alone)[0], "CASE.GLY");
  EXPECT_EQ(AssignDosNames(crowded)[2], AliasOf("cAsE.gLy"));
  EXPECT_EQ(AliasOf("cAsE.gLy"), "CAS#VPZX.GLY");
  // Each alias must be a legal DOS name, lead back to its own host name and match none of the
  // other four.
  for (const std::string& name : crowded) {
    std::string alias = AliasOf(name);
    EXPECT_EQ(CheckDosName(alias), 0) << alias;
    EXPECT_TRUE(NamesHostFile(name, alias)) << name;
    for (const std::string& other : crowded)
      if (other != name) {
        EXPECT_FALSE(NamesHostFile(other, alias)) << other << " " << alias;
      }
  }
  // A host file answers to its plain name as well as to its alias, so CASE.GLY fits both of these
  // and a match alone does not prove there is only one. The long name has twelve characters before
  // the dot, does not fit, and is known by its alias only.
  EXPECT_TRUE(NamesHostFile("cAsE.gLy", "CASE.GLY"));  // its plain name, too
  EXPECT_TRUE(NamesHostFile("CASE.GLY", "CASE.GLY"));
  EXPECT_FALSE(NamesHostFile("verylongname.gly", "VERYLONGNAME.GLY"));
}

// The file list draws names in the built-in font: an alias must have no
// character that it leaves empty, or two aliases read alike ("MYF BU1G.GLY").
TEST(PlatformNames, EveryCharacterOfAnAliasIsOneTheListDraws) {
  // Each character takes eight bytes, one per row: "A" is code 65, character 32, and starts 256
  // bytes into the glyph data. The range check comes first because it keeps the index inside the
  // table. One row that is not zero counts as drawn.
  auto drawn = [](uint8_t code) {
    if (code < 33 || code >= 33 + GlyphCount) return false;  // the font holds the codes 33 to 132
    const uint8_t* rows = BuiltInFont + GlyphDataOffset + (code - 33) * 8;
    for (int row = 0; row < 8; ++row)
      if (rows[row] != 0) return true;
    return false;
  };
  // Some literals are split because a hex escape swallows every hex digit after it: "\xbc"
  // followed directly by "be" would be read as one number.
  const std::vector<std::string> names = {"My Font.gly",
                                          "My Dir",
                                          "case.gly",
                                          "~~~.~~~",
                                          "a~b~c.g~y",
                                          "caf\xc3\xa9 noir.gl\xc3\xbc",
                                          "\xc3\xbc"
                                          "ber.\xc3\xa9t\xc3\xa9",
                                          "\xe2\x8c\x82home.gly",
                                          "\xc3\x87"
                                          "a.gly",
                                          "\xe6\x97\xa5\xe6\x9c\xac.gly",
                                          "tab\there",
                                          "semi;colon+plus.gly",
                                          "x.DEL\x7f",
                                          ".profile"};
  for (const std::string& name : names) {
    std::string alias = AliasOf(name);
    // The dot only separates base and extension, so just the characters around it are checked.
    for (char c : alias)
      if (c != '.') {
        EXPECT_TRUE(drawn(static_cast<uint8_t>(c))) << name << " gives " << alias;
      }
    EXPECT_EQ(CheckDosName(alias), 0) << alias;
    EXPECT_TRUE(NamesHostFile(name, alias)) << name;
  }
  EXPECT_EQ(AliasOf("caf\xc3\xa9~.gl\xc3\xbc"), AliasOf("caf\xc3\xa9~.gl\xc3\xbc")) << "the same every time";
  // The first letter and "~" each become "_" and x is raised. The part from "#" on is left out of
  // the comparison.
  EXPECT_EQ(AliasOf("\xc3\xbc~x.\xc3\xa9~y").substr(0, 3), "__X");
}

// Code is 0 for a name that is accepted, otherwise the error expected for it.
struct NameCheck {
  std::string Name;
  uint16_t Code;
};

void PrintTo(const NameCheck& c, std::ostream* out) { *out << ::testing::PrintToString(c.Name); }

class DosNameCheck : public ::testing::TestWithParam<NameCheck> {};

TEST_P(DosNameCheck, AcceptsWhatDosAcceptsAndRefusesTheRest) {
  EXPECT_EQ(CheckDosName(GetParam().Name), GetParam().Code) << GetParam().Name;
}

// The limits are tried from both sides: ABCDEFGH.ABC passes, nine characters or an extension of
// four do not. Device names give AccessDenied instead of PathNotFound, in either case and with any
// extension tried, while COM10 is an ordinary name. "A\0B" is given its length because it would
// otherwise end at the null and be tested as "A", which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Platform, DosNameCheck,
    ::testing::Values(
        NameCheck{"GLYFO.TMP", 0}, NameCheck{"abc.gly", 0}, NameCheck{"A", 0}, NameCheck{"ABCDEFGH.ABC", 0},
        NameCheck{"MYLONG~1.GLY", 0}, NameCheck{"CAF\x90.GLY", 0}, NameCheck{"!#$%&'()", 0}, NameCheck{"COM10", 0},
        NameCheck{"", PathNotFound}, NameCheck{".GLY", PathNotFound}, NameCheck{"ABCDEFGHI", PathNotFound},
        NameCheck{"A.ABCD", PathNotFound}, NameCheck{"A.B.C", PathNotFound}, NameCheck{"A.", PathNotFound},
        NameCheck{".", PathNotFound}, NameCheck{"..", PathNotFound}, NameCheck{"../X.GLY", PathNotFound},
        NameCheck{"SUB/X.GLY", PathNotFound}, NameCheck{"SUB\\X.GLY", PathNotFound}, NameCheck{"C:X.GLY", PathNotFound},
        NameCheck{"A B.GLY", PathNotFound}, NameCheck{"A*.GLY", PathNotFound}, NameCheck{"A?.GLY", PathNotFound},
        NameCheck{"A\"B", PathNotFound}, NameCheck{"A<B", PathNotFound}, NameCheck{"A>B", PathNotFound},
        NameCheck{"A|B", PathNotFound}, NameCheck{"A+B", PathNotFound}, NameCheck{"A=B", PathNotFound},
        NameCheck{"A;B", PathNotFound}, NameCheck{"A,B", PathNotFound}, NameCheck{"A[B", PathNotFound},
        NameCheck{"A]B", PathNotFound}, NameCheck{"A\001B", PathNotFound},
        NameCheck{std::string("A\0B", 3), PathNotFound}, NameCheck{"A\x7F", PathNotFound},
        NameCheck{"CON", AccessDenied}, NameCheck{"con.gly", AccessDenied}, NameCheck{"PRN", AccessDenied},
        NameCheck{"AUX.TXT", AccessDenied}, NameCheck{"NUL", AccessDenied}, NameCheck{"COM1", AccessDenied},
        NameCheck{"com9.gly", AccessDenied}, NameCheck{"LPT1", AccessDenied}, NameCheck{"LPT9.X", AccessDenied},
        NameCheck{"CLOCK$", AccessDenied}));

TEST(PlatformNames, WildcardsMatchBaseAndExtensionAsDosDoes) {
  struct Case {
    const char* Pattern;
    const char* Name;
    bool Matches;
  };
  // A lone "*" also takes names with an extension, such as FONTS.D, but "A?C" without one refuses
  // ABC.GLY. The other way round, "*.*" accepts ABC, which has no extension at all.
  const Case cases[] = {
      {"*", "ABC.GLY", true},
      {"*", "SUB", true},
      {"*", "FONTS.D", true},
      {"*", ".", true},
      {"*", "..", true},
      {"*.GLY", "ABC.GLY", true},
      {"*.GLY", "abc.gly", true},
      {"*.gly", "ABC.GLY", true},
      {"*.GLY", "ABC.GL", false},
      {"*.GLY", "ABC", false},
      {"*.GLY", ".", false},
      {"*.GLY", "GLY", false},
      {"A?C.*", "ABC.X", true},
      {"A?C", "ABC", true},
      {"A?C", "ABC.GLY", false},
      {"AB*.GLY", "ABCDEFGH.GLY", true},
      {"AB*.GLY", "XBC.GLY", false},
      {"*.*", "ABC", true},
      {"ABC", "ABCD", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.Pattern, c.Name), c.Matches) << c.Pattern << " " << c.Name;
}

TEST(PlatformNames, CodePageCharactersSurviveTheWayToTheHostAndBack) {
  // The counter is an int because one of eight bits could never pass 0xFF and the loop would not
  // end.
  for (int code = 0x20; code <= 0xFF; ++code) {
    std::string name(1, static_cast<char>(code));
    EXPECT_EQ(CodePageFromHost(HostFromCodePage(name)), name) << code;
  }
  // Byte 90h is a capital E with acute accent in code page 437 and takes two bytes in UTF-8, so
  // the host name is one byte longer. UpperName stays within the code page: 82h becomes 90h, 81h
  // becomes 9Ah and 87h becomes 80h.
  EXPECT_EQ(HostFromCodePage("CAF\x90.GLY"), "CAF\xc3\x89.GLY");
  EXPECT_EQ(UpperName("caf\x82 \x81\x87z"), "CAF\x90 \x9A\x80Z");
}

}  // namespace
