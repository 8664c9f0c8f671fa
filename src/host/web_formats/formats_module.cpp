// glyfo-font's own command for the web page, a module of its own that the
// page loads only when an export or an import is first asked: the editor
// starts without the formats' weight. It runs on the module's own file
// system, which the page fills with the font and empties of the outputs.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "converter/commands.h"

extern "C" {

// The arguments one a line; the messages go to the page through standard error.
EMSCRIPTEN_KEEPALIVE int GlyfoRunFontTool(const char* lines) {
  // Emscripten's C library starts with a umask that takes every permission
  // away, and glyfo-font gives its outputs what the umask leaves: a shell's.
  umask(022);
  std::vector<std::string> arguments;
  std::string text = lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return RunCommand(ParseCommandLine(arguments));
}

}  // extern "C"
