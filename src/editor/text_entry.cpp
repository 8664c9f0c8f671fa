#include "text_entry.h"

#include "input/mouse.h"

// Text entry arrives with its own issue; until then the fields only give the
// pointer back.
void EditFontName() { MouseShow(); }
void EditDescription() { MouseShow(); }
