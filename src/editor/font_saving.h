#pragma once
#include <cstdint>
#include <string_view>

// Saves the edited font into the existing file name, with the pointer
// hidden. A failed write or close leaves the file, the font and everything
// else as it was and says so (the frown and "Error Saving Font"), so the
// save can be tried again. A file that cannot be opened is not written, and
// is said only when it was there to be saved (a new font's file, made a
// moment before): the save button on a font never named says nothing.
enum class UnopenedFile : uint8_t { Ignored, Reported };
void SaveEditedFont(std::string_view name, UnopenedFile unopened = UnopenedFile::Ignored);
