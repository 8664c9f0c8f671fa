#include "host/sdl_command_line/command_line.h"

#include <gtest/gtest.h>

namespace {

using host::Request;

TEST(CommandLineTest, EachLineAsksForOneThing) {
  struct Case {
    std::vector<std::string> Arguments;
    Request What;
    std::string Directory;
    bool UserFonts;
    std::string Problem;
  };
  const Case cases[] = {
      {{}, Request::Run, "", false, ""},
      {{"fonts"}, Request::Run, "fonts", false, ""},
      {{"-"}, Request::Run, "-", false, ""},  // a directory named "-"
      {{"--", "--help"}, Request::Run, "--help", false, ""},
      {{"--user-fonts"}, Request::Run, "", true, ""},
      {{"--help"}, Request::Help, "", false, ""},
      {{"-h"}, Request::Help, "", false, ""},
      {{"fonts", "--help"}, Request::Help, "", false, ""},
      {{"--version"}, Request::Version, "", false, ""},
      {{"--help", "--version"}, Request::Help, "", false, ""},
      {{"--help", "--bogus"}, Request::Help, "", false, ""},
      {{"--bogus", "--help"}, Request::Refuse, "", false, "unknown option '--bogus'"},
      {{"-x"}, Request::Refuse, "", false, "unknown option '-x'"},
      {{"--Help"}, Request::Refuse, "", false, "unknown option '--Help'"},
      {{"--version=2"}, Request::Refuse, "", false, "unknown option '--version=2'"},
      {{"a", "b"}, Request::Refuse, "", false, "more than one directory to start in"},
      {{"--user-fonts", "a"}, Request::Refuse, "", false, "more than one directory to start in"},
      {{""}, Request::Refuse, "", false, "an empty directory name"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.Arguments) shown += " '" + argument + "'";
    host::CommandLine line = host::ReadCommandLine(c.Arguments);
    EXPECT_EQ(line.What, c.What) << "glyfo" << shown;
    EXPECT_EQ(line.Problem, c.Problem) << "glyfo" << shown;
    if (c.What != Request::Run) continue;
    EXPECT_EQ(line.Directory, c.Directory) << "glyfo" << shown;
    EXPECT_EQ(line.UserFonts, c.UserFonts) << "glyfo" << shown;
  }
}

}  // namespace
