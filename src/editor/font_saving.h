#pragma once
#include <string_view>

// Saves the edited font into the existing file name, with the pointer
// hidden. A failed write or close leaves the file, the font and everything
// else as it was and says so (the frown and "Error Saving Font"), so the
// save can be tried again; a file that cannot be opened is not written and
// nothing is shown.
void SaveEditedFont(std::string_view name);
