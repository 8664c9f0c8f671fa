#pragma once
#include <string_view>

#include "platform/text.h"

// The file list panel, its three buttons, and the status face.
enum class Face { Smiley, Frown };

void BuildFileList();
void DrawFileList();
void ShowStatusFace(Face face);
// The frown and a 22-character message in the description field, which stays
// there until the description is drawn again.
void ShowFailure(std::string_view message);
// The current directory joined with a file name by one separator, also in
// the root: how a font file is named for the save button.
String PathInCurrentDirectory(std::string_view name);
// The whole edited font as a load shows it: the check box, the preview, the
// grid of CurrentGlyph, the description, the glyph number and the colour panel.
void ShowWholeFont();
// The same, or the name alone in a directory too deep to be told as a path:
// what CurrentFontFile shows. A save goes by FontFileRecord, never by it.
String NamedInCurrentDirectory(std::string_view name);
// The bodies of the up, down and select buttons, entered with the pointer
// hidden and the button released; each shows the pointer again.
void StepListUp();
void StepListDown();
void SelectListEntry();
// What the host asked of the directory: listed again after a change from
// outside, and a font chosen in the host's own list loaded as the select
// button loads it (the list moved to it).
void FollowHostFiles();
// Loads the font of a DOS name in the current directory as the list's check
// does, as one step of the history; false, with nothing changed, when it
// cannot be loaded.
bool LoadNamedFont(std::string_view name);
// The same but for the drawing, for a caller that puts more on the font
// before it shows it whole.
bool TakeNamedFont(std::string_view name);
