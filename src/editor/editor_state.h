#pragma once
#include <cstdint>

#include "platform/files.h"
#include "platform/text.h"

// Everything the editor keeps between two mouse actions. WorkGlyphs and the
// interface bracket's saved mode and description belong here too, but the
// interface-font bracket of the font library reads them, so they live with it
// (font/active_font.h) and the font library needs nothing from the editor.

enum Channel : int { RedChannel = 0, GreenChannel = 1, BlueChannel = 2 };

constexpr int FileListSlots = 150;

struct FileListEntry {
  Text<12> EntryText;  // the name filled with spaces to 12 characters
  uint8_t IsDirectory = 0;
};

struct EditorStateRecord {
  uint8_t SavedCheckMark[25] = {};  // 5 x 5, row by row
  uint8_t KnobX[3] = {};            // per channel
  uint8_t ChannelValue[3] = {};     // per channel, 0..63
  uint8_t SelectedColour = 0;
  String TextScratch;
  FileListEntry FileList[FileListSlots + 1];  // slots 1 to 150; slot 0 unused
  uint16_t FileListCount = 0;
  uint16_t FileListIndex = 0;
  String CurrentDirectory;
  String DescriptionInput;
  uint8_t CurrentGlyph = 0;
  String CurrentFontFile;     // the name it was loaded or created by, as a path where one can be told
  FileRecord FontFileRecord;  // the file itself, which a save writes
  String NameInput;
  FileHandle CreationFile;
  uint8_t LastKey = 0;
  uint8_t InputLength = 0;
};

extern EditorStateRecord EditorState;
