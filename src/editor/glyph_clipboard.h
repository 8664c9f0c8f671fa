#pragma once
#include <optional>
#include <string_view>

#include "editor/edit_history.h"
#include "platform/text.h"

// Copy, cut and paste of the shown glyph. A copy is kept by the editor, and
// goes onto the desktop's clipboard as text art: eight lines of eight cells,
// "#" ink and "." none for a Mono glyph, a hexadecimal digit a pixel for a
// Colour one. A paste takes text art from the desktop's clipboard when it
// holds some, else the editor's own copy.

struct CopiedGlyph {
  GlyphPixels Pixels = {};
  FontMode Mode = Mono;
};

String GlyphArt(const CopiedGlyph& glyph);
// Lines may end in CR LF or LF and carry trailing blanks; blank lines before
// and after are passed over. "#" is ink (1), "." and "0" none.
std::optional<CopiedGlyph> ReadGlyphArt(std::string_view text);
// The glyph as the font of mode shows it: Mono ink becomes colour 1, and
// every Colour pixel that is not 0 becomes Mono ink.
GlyphPixels PixelsFor(const CopiedGlyph& glyph, FontMode mode);

void CopyShownGlyph();
void CutShownGlyph();
// The desktop's clipboard may answer late: the paste then lands, as one
// step, when FinishAwaitedPaste finds the answer, on the glyph shown at the
// key press, and is dropped if another glyph or another font is shown by
// then (a load, a new font, or the undo or redo of one, even onto the same
// glyph number).
void PasteIntoShownGlyph();
void FinishAwaitedPaste();
void ResetGlyphClipboard();
