#pragma once

// Work of an earlier run that ended unsaved, which the host kept and the
// person chose to restore: its font is loaded from the current directory as
// the list loads it, and the recovered glyphs, mode, description and palette
// go on top as one step of the history, unsaved. Nothing happens where the
// host offers none; a font that will not load keeps the start-up font.
void RestoreRecoveredFont();
