#include "font_file.h"

// Font files arrive with their own issue; until then a save writes nothing
// and a load fails, which is what both do without a file.
void SaveFontFile(std::string_view) {}
bool LoadFontFile(std::string_view) { return false; }
