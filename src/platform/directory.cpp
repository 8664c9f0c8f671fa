#include "directory.h"
// placeholder: replaced by the platform work
uint16_t SearchError = 0;
void FindFirstEntry(std::string_view, uint8_t, SearchEntry&) { SearchError = 18; }
void FindNextEntry(SearchEntry&) { SearchError = 18; }
String GetCurrentDirectory(uint8_t) { return {}; }
void ChangeDirectory(std::string_view) {}
void ResetDirectoryVariables() {}
