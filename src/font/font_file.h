#pragma once
#include <string_view>

#include "platform/files.h"

// Font files (.GLY) through the DOS file services, in the layout of
// font_codec.h. Neither operation leaves an error code pending, and neither
// shows anything: the caller hides the pointer and reports.

enum class SaveResult {
  Saved,
  SavedBackupUnchanged,  // written, but NAME.BAK could not be replaced and is as it was
  NoFile,                // no font file was loaded or created yet: nothing written
  NotOpened,             // gone, read-only, a link now or leading elsewhere: nothing written
  Changed,               // another version is there (another program's save): nothing written
  Failed,                // a write or the close failed: the file is as it was
};

// Writes the edited font (the active font's description and mode, WorkGlyphs,
// colour registers 0 to 15) into the file the record holds, from its start,
// without shortening it; the bytes it replaces are kept as NAME.BAK first.
// Only the recorded version is written over: another is reported as Changed
// and noted in the record, and the next save writes over that one (if it is
// still what was reported). A save records the file as it left it.
SaveResult SaveFontFile(FileRecord& file);
// Reads the file into ActiveFont only when it is whole; a Mono file leaves
// the palette as it was. Then, and only then, the file goes into loaded.
bool LoadFontFile(std::string_view name, FileRecord& loaded);
void ResetFontFileVariables();
