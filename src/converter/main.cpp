// glyfo-font: converts and renders Glyfo fonts on the host, with no emulated PC.
#include "commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunCommand(ParseCommandLine(arguments));
}
