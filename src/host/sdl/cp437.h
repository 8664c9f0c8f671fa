#pragma once
#include <string>
#include <string_view>

// Typed text as the program reads it: UTF-8 in, code page 437 out. Printable
// ASCII passes through; a character with no place in the upper half of code
// page 437 is dropped, and so are the control-picture characters of 01h-1Fh,
// whose codes the program would read as Enter, Backspace or Escape.
std::string Utf8ToCp437(std::string_view utf8);
