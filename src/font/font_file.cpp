#include "font_file.h"

#include <algorithm>

#include "font/active_font.h"
#include "font/font_codec.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "screen/palette.h"

namespace {

FileHandle SaveFile;
FileHandle LoadFile;
// The file's bytes at their offsets, and the font they make.
uint8_t LoadedImage[ColourImageSize];
FontImage LoadedFont;

// One field of the file; after the first failure nothing more is written,
// and the close then drops what was.
void WriteField(bool& failed, const void* bytes, uint16_t count) {
  if (failed) return;
  WriteBlock(SaveFile, bytes, count);
  failed = TakeIoError() != 0;
}

void WriteByte(bool& failed, uint8_t byte) { WriteField(failed, &byte, 1); }

// True when every field was written.
bool WriteFontFields() {
  bool failed = false;
  WriteField(failed, ActiveFont.Description.Chars, DescriptionSize);
  WriteField(failed, FontMagic, MagicSize);
  WriteByte(failed, ActiveFont.Mode);
  for (int g = 0; g <= LastGlyph && !failed; ++g)
    for (int r = 0; r < 8; ++r) {
      if (!IsColourImage(ActiveFont.Mode)) {
        WriteByte(failed, EncodeMonoRow(WorkGlyphs, g, r));
        continue;
      }
      for (int k = 0; k < ColourRecordSize; ++k) WriteByte(failed, EncodeColourByte(WorkGlyphs, g, r, k));
    }
  if (IsColourImage(ActiveFont.Mode))
    for (uint8_t i = 0; i < 16 && !failed; ++i) {
      ReadDacColour(i);
      WriteByte(failed, DacReadBack.Red);
      WriteByte(failed, DacReadBack.Green);
      WriteByte(failed, DacReadBack.Blue);
    }
  return !failed;
}

void ReadField(int offset, int size) {
  ReadBlock(LoadFile, LoadedImage + offset, static_cast<uint16_t>(size));
}

// Every field the mode byte calls for, in file order; a short read leaves a
// code pending for the caller to take.
void ReadFontFields() {
  ReadField(DescriptionOffset, DescriptionSize);
  ReadField(MagicOffset, MagicSize);
  ReadField(ModeOffset, 1);
  if (PendingIoError != 0) return;
  FontMode mode = LoadedImage[ModeOffset];
  ReadField(GlyphDataOffset, IsColourImage(mode) ? ColourGlyphDataSize : MonoGlyphDataSize);
  if (IsColourImage(mode)) ReadField(PaletteOffset, PaletteSize);
}

}  // namespace

SaveResult SaveFontFile(FileRecord& file) {
  if (!IsRecorded(file)) return SaveResult::NoFile;
  OpenRecordedFile(SaveFile, file, 1);
  if (TakeIoError() != 0) return SaveResult::NotOpened;
  bool accepted = SaveFile.Place.Stamp == file.Stamp || SaveFile.Place.Stamp == file.ChangeShown;
  if (!accepted) {
    file.ChangeShown = SaveFile.Place.Stamp;
    CloseFile(SaveFile);
    TakeIoError();
    return SaveResult::Changed;
  }
  SaveFile.KeepsBackup = true;
  bool written = WriteFontFields();
  CloseFile(SaveFile);
  bool closed = TakeIoError() == 0;
  // Saved, or as it was (the version the user chose to write over included).
  file.Stamp = SaveFile.Place.Stamp;
  file.ChangeShown = {};
  return written && closed ? SaveResult::Saved : SaveResult::Failed;
}

bool LoadFontFile(std::string_view name, FileRecord& loaded) {
  BindFile(LoadFile, name);
  OpenFile(LoadFile, 1);
  if (TakeIoError() != 0) return false;
  ReadFontFields();
  bool read = TakeIoError() == 0;
  FileRecord found;
  bool recorded = read && RecordFile(LoadFile, found);
  CloseFile(LoadFile);
  bool closed = TakeIoError() == 0;
  FontMode mode = LoadedImage[ModeOffset];
  if (!recorded || !closed ||
      DecodeFontImage(LoadedImage, static_cast<size_t>(FontImageSize(mode)), LoadedFont) != FontImageCheck::Whole) {
    ForgetFile(found);
    return false;  // unread, or the magic is not "FNT"
  }
  ForgetFile(loaded);
  loaded = found;

  StoreText(ActiveFont.Magic, FontMagic);
  std::copy(LoadedFont.Description.begin(), LoadedFont.Description.end(), ActiveFont.Description.Chars);
  ActiveFont.Description.Length = DescriptionSize;
  ActiveFont.Mode = LoadedFont.Mode;
  ActiveFont.Glyphs = LoadedFont.Glyphs;
  if (IsColourImage(LoadedFont.Mode)) ActiveFont.Palette = LoadedFont.Palette;
  return true;
}
