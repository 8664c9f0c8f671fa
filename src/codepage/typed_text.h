#pragma once
#include <string>
#include <string_view>

// Typed text as the program reads it: UTF-8 in, code page 437 out. Printable
// ASCII passes through; a character code page 437 lacks is dropped, and so are
// the controls and the pictures the PC shows for 01h-1Fh, whose codes the
// program would read as keys such as Enter, Backspace or Escape, and DEL; the
// house sign, 7Fh, is typed like any other sign.
std::string Utf8ToCp437(std::string_view utf8);
// The code a typed character reaches the program as, or -1 where it would be
// dropped.
int TypedCodeOf(char32_t character);
