#include "file_browser.h"

#include "input/mouse.h"

// The file browser arrives with its own issue; until then its buttons only
// give the pointer back.
void BuildFileList() {}
void DrawFileList() {}
void ShowStatusFace(Face) {}
void StepListUp() { MouseShow(); }
void StepListDown() { MouseShow(); }
void SelectListEntry() { MouseShow(); }
