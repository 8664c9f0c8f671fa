#pragma once
#include <string>

// The user's own font folder, where the desktop's menu starts the editor: the
// editor writes in the directory it starts in, and the installed sample fonts
// are read-only, so the folder gets copies of them the first time.

namespace host {

std::string UserFontsFolder();    // ~/Glyfo
std::string SampleFontsFolder();  // share/glyfo/fonts beside the installed program

// Makes the folder on first use and enters it; false with the reason when it cannot.
bool EnterUserFonts(std::string& problem);

}  // namespace host
