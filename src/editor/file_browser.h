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
// The font file of this name in the current directory loaded as the list
// loads it: by name, which the platform finds in the directory it holds open
// (a path would not do in a directory deeper than a path can name); the font
// as it was, its file included, goes into the history first. A font that
// does not load is reported with the frown; false then.
bool LoadFontByName(std::string_view name);
