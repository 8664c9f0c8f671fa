#pragma once
#include "machine/pc.h"

// The font being edited as the machine hands it to a host with each frame.

// The glyphs being edited, their mode (the edited font's also while the
// interface font is borrowed) and the current glyph.
void DescribeEditedFont(FontViewRecord& view);
