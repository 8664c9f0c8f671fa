#pragma once
#include <string_view>

// Font files (.GLY) through the DOS file services, in the layout of
// font_codec.h. Neither operation leaves an error code pending, and neither
// shows anything: the caller hides the pointer and reports.

enum class SaveResult {
  Saved,
  NotOpened,  // no such file, read-only, a wrong path: nothing written
  Failed,     // a write or the close failed: the file is as it was
};

// Writes the edited font (the active font's description and mode, WorkGlyphs,
// colour registers 0 to 15) into the existing file from its start, without
// shortening it.
SaveResult SaveFontFile(std::string_view name);
// Reads the file into ActiveFont only when it is whole; a Mono file leaves
// the palette as it was.
bool LoadFontFile(std::string_view name);
void ResetFontFileVariables();
