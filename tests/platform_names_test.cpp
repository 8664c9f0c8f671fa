#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace {

struct AliasCase {
  std::vector<std::string> HostNames;  // sorted, as a directory gives them
  std::vector<std::string> DosNames;
};

void PrintTo(const AliasCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.HostNames); }

class DosNamesOfHostNames : public ::testing::TestWithParam<AliasCase> {};

TEST_P(DosNamesOfHostNames, AreTheOnesDosWouldShow) {
  EXPECT_EQ(AssignDosNames(GetParam().HostNames), GetParam().DosNames);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, DosNamesOfHostNames,
    ::testing::Values(
        AliasCase{{"readme.txt", "Sub", "ABCDEFGH.ABC"}, {"README.TXT", "SUB", "ABCDEFGH.ABC"}},
        AliasCase{{"My Font.gly"}, {"MYFONT~1.GLY"}},
        AliasCase{{"verylongname.gly"}, {"VERYLO~1.GLY"}},
        AliasCase{{".hidden.gly", ".profile"}, {"HIDDEN~1.GLY", "PROFIL~1"}},
        AliasCase{{"a.b.c", "x.html", "a+b;c.gly", "abc."}, {"AB~1.C", "X~1.HTM", "A_B_C~1.GLY", "ABC~1"}},
        // Two names alike but for case: the first in host order keeps the name.
        AliasCase{{"ABC.GLY", "abc.gly"}, {"ABC.GLY", "ABC~1.GLY"}},
        // A name that fits keeps it even when a long name comes first.
        AliasCase{{"verylongname.gly", "verylo~1.gly"}, {"VERYLO~2.GLY", "VERYLO~1.GLY"}},
        // Device names cannot be opened on DOS, so they are shown as aliases.
        AliasCase{{"con.gly", "nul", "com1"}, {"CON~1.GLY", "NUL~1", "COM1~1"}},
        // Code page 437: letters it has stay (in capitals), others become "_".
        AliasCase{{"caf\xc3\xa9.gly", "na\xc3\xafve.gly"}, {"CAF\x90.GLY", "NA\x8BVE.GLY"}},
        AliasCase{{"\xe6\x97\xa5\xe6\x9c\xac.gly", "\xe2\x82\xacuro.gly"}, {"__~1.GLY", "_URO~1.GLY"}},
        AliasCase{{"\xff\xfe.gly", "tab\there"}, {"__~1.GLY", "TAB_HE~1"}},
        AliasCase{{"longname0.gly", "longname1.gly", "longname2.gly", "longname3.gly", "longname4.gly",
                   "longname5.gly", "longname6.gly", "longname7.gly", "longname8.gly", "longname9.gly"},
                  {"LONGNA~1.GLY", "LONGNA~2.GLY", "LONGNA~3.GLY", "LONGNA~4.GLY", "LONGNA~5.GLY", "LONGNA~6.GLY",
                   "LONGNA~7.GLY", "LONGNA~8.GLY", "LONGNA~9.GLY", "LONGN~10.GLY"}}));

struct NameCheck {
  std::string Name;
  uint16_t Code;
};

void PrintTo(const NameCheck& c, std::ostream* out) { *out << ::testing::PrintToString(c.Name); }

class DosNameCheck : public ::testing::TestWithParam<NameCheck> {};

TEST_P(DosNameCheck, AcceptsWhatDosAcceptsAndRefusesTheRest) {
  EXPECT_EQ(CheckDosName(GetParam().Name), GetParam().Code) << GetParam().Name;
}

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
  const Case cases[] = {
      {"*", "ABC.GLY", true},      {"*", "SUB", true},          {"*", "FONTS.D", true},
      {"*", ".", true},            {"*", "..", true},           {"*.GLY", "ABC.GLY", true},
      {"*.GLY", "abc.gly", true},  {"*.gly", "ABC.GLY", true},  {"*.GLY", "ABC.GL", false},
      {"*.GLY", "ABC", false},     {"*.GLY", ".", false},
      {"*.GLY", "GLY", false},     {"A?C.*", "ABC.X", true},    {"A?C", "ABC", true},
      {"A?C", "ABC.GLY", false},   {"AB*.GLY", "ABCDEFGH.GLY", true}, {"AB*.GLY", "XBC.GLY", false},
      {"*.*", "ABC", true},        {"ABC", "ABCD", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.Pattern, c.Name), c.Matches) << c.Pattern << " " << c.Name;
}

TEST(PlatformNames, CodePageCharactersSurviveTheWayToTheHostAndBack) {
  for (int code = 0x20; code <= 0xFF; ++code) {
    std::string name(1, static_cast<char>(code));
    EXPECT_EQ(CodePageFromHost(HostFromCodePage(name)), name) << code;
  }
  EXPECT_EQ(HostFromCodePage("CAF\x90.GLY"), "CAF\xc3\x89.GLY");
  EXPECT_EQ(UpperName("caf\x82 \x81\x87z"), "CAF\x90 \x9A\x80Z");
}

}  // namespace
