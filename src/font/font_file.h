#pragma once
#include <string_view>

// Font files (.GLY): description, "FNT", mode, glyphs and, for Colour, a palette.
void SaveFontFile(std::string_view name);
bool LoadFontFile(std::string_view name);
