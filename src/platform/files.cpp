#include "files.h"
// placeholder: replaced by the platform work
void BindFile(FileHandle&, std::string_view) {}
void OpenFile(FileHandle&, uint16_t) {}
void CreateFile(FileHandle&, uint16_t) {}
void CloseFile(FileHandle&) {}
void ReadBlock(FileHandle&, void*, uint16_t) {}
void WriteBlock(FileHandle&, const void*, uint16_t) {}
uint32_t FileLength(FileHandle&) { return 0; }
