#pragma once

// Saves the edited font into the file loaded or created last, with the
// pointer hidden. A save that went well shows the smiley and the font's
// description (in place of any message an earlier save left there). A save
// that cannot write that file (gone, read-only, a link now, a failed write)
// leaves the file, the font and everything else as it was and says so (the
// frown and "Error Saving Font"), so the save can be tried again. Another
// program's version in its place is not written over at the first press
// (the frown and "File Changed: Save?"); the next press writes over it and
// keeps it as the .BAK. Before any font file was loaded or created the save
// does nothing and shows nothing.
void SaveEditedFont();
