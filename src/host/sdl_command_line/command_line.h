#pragma once
#include <optional>
#include <string>
#include <vector>

// What the command line asks of the window host. The editor itself takes no
// arguments: the host answers --help and --version, and starts the editor in
// the directory named, as if it had been started there.

namespace host {

enum class Request { Run, Help, Version, Refuse };

struct CommandLine {
  Request What = Request::Run;
  std::string Directory;   // where to start; empty for the current directory
  bool UserFonts = false;  // start in the user's own font folder
  std::string Problem;     // for Refuse: what is wrong, in a few words
};

CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// Answers or refuses the command line, and enters the directory the editor
// starts in. An exit code when the editor is not to start.
std::optional<int> TakeCommandLine(int argc, char** argv);

}  // namespace host
