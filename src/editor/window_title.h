#pragma once
#include "platform/text.h"

// The window's title names the file a save writes, in its directory, and
// begins with "*" while anything a save would write differs from what that
// file (or, before any file, the start) held: "*EMBER.GLY (/home/ann/fonts) -
// Glyfo". Before any font file it is "Glyfo".
String WindowTitleText();
// Tells the machine the title when it changed since it was told last.
void UpdateWindowTitle();
void ResetWindowTitle();
