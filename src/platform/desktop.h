#pragma once
#include <string_view>

#include "text.h"

// The window's title and the desktop's clipboard, reached as a DOS program
// under a Windows host reaches them (interrupt 2Fh). Where the host offers
// no clipboard, both clipboard calls fail and change nothing.

// At most 255 characters of title go out.
void SetWindowTitle(std::string_view title);
// Replaces the clipboard's text; false when it could not.
bool PutClipboardText(std::string_view text);
// The clipboard's text, when it holds text that fits; NoText otherwise, and
// NotYet while its owner has not answered: the read goes on, ask again later.
enum class ClipboardRead { Text, NoText, NotYet };
ClipboardRead ReadClipboardText(String& text);
