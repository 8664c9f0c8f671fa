#include "command_line.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "user_fonts.h"

#ifndef GLYFO_VERSION
#error "GLYFO_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace host {

namespace {

// Exit codes: 2 for a command line that cannot be used, 1 for a failure.
constexpr int Misused = 2;
constexpr int Failed = 1;

CommandLine Refuse(std::string problem) {
  CommandLine refused;
  refused.What = Request::Refuse;
  refused.Problem = std::move(problem);
  return refused;
}

void PrintHelp() {
  std::printf(
      "Usage: glyfo [DIR]\n"
      "       glyfo --user-fonts\n"
      "Glyfo edits bitmap fonts of 100 glyphs, 8 x 8 pixels, Mono or 16 colours, with\n"
      "the mouse. It starts in DIR, or in the current directory, lists its .GLY font\n"
      "files and subdirectories, and creates an empty GLYFO.TMP there.\n"
      "\n"
      "  --user-fonts  start in your own font folder, %s; the first time,\n"
      "                it is made with copies of the sample fonts\n"
      "  -h, --help    show this help and exit\n"
      "  --version     show the version and exit\n"
      "\n"
      "Sample fonts: %s\n"
      "The manual: man glyfo\n",
      UserFontsFolder().c_str(), SampleFontsFolder().c_str());
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnd = false;
  size_t places = 0;
  for (const std::string& argument : arguments) {
    if (!optionsEnd && argument.size() > 1 && argument[0] == '-') {
      if (argument == "--") {
        optionsEnd = true;
      } else if (argument == "--help" || argument == "-h") {
        line.What = Request::Help;
        return line;
      } else if (argument == "--version") {
        line.What = Request::Version;
        return line;
      } else if (argument == "--user-fonts") {
        line.UserFonts = true;
        ++places;
      } else {
        return Refuse("unknown option '" + argument + "'");
      }
    } else if (argument.empty()) {
      return Refuse("an empty directory name");
    } else {
      line.Directory = argument;
      ++places;
    }
    if (places > 1) return Refuse("more than one directory to start in");
  }
  return line;
}

std::optional<int> TakeCommandLine(int argc, char** argv) {
  CommandLine line = ReadCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (line.What) {
    case Request::Help:
      PrintHelp();
      return 0;
    case Request::Version:
      std::printf("glyfo %s\n", GLYFO_VERSION);
      return 0;
    case Request::Refuse:
      std::fprintf(stderr, "glyfo: %s (glyfo --help tells more)\n", line.Problem.c_str());
      return Misused;
    case Request::Run:
      break;
  }
  if (line.UserFonts) {
    std::string problem;
    if (!EnterUserFonts(problem)) {
      std::fprintf(stderr, "glyfo: %s\n", problem.c_str());
      return Failed;
    }
  } else if (!line.Directory.empty() && chdir(line.Directory.c_str()) != 0) {
    std::fprintf(stderr, "glyfo: %s: %s\n", line.Directory.c_str(), std::strerror(errno));
    return Misused;
  }
  return std::nullopt;
}

}  // namespace host
