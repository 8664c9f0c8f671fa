#pragma once

// Work of an earlier run that the host hands over at start-up (pc.h): its
// font's directory becomes the current one, the font is loaded as the list
// loads it, and what lay on top of it goes on as one step of the history, so
// the title shows unsaved work and nothing is written until a save. A font
// that will not load leaves the editor as it started, with the frown. True
// when it has listed a directory (the font's), so that the start-up need not
// list the one it leaves.
bool RestoreRecoveredFont();
