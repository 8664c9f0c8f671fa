#pragma once
#include "machine/pc.h"

// The font being edited as the machine hands it to a host with each frame.

// The glyphs being edited, their mode and description (the edited font's
// also while the interface font is borrowed), the current glyph, whether
// there are unsaved changes and the file the font belongs to.
void DescribeEditedFont(FontViewRecord& view);
