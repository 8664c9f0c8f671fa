#include "font_file.h"

#include <algorithm>
#include <array>

#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform/dos_errors.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "screen/palette.h"

namespace {

struct FontFileState {
  FileHandle SaveFile;
  FileHandle LoadFile;
  // The file's bytes at their offsets, and the font they make.
  uint8_t LoadedImage[ColourImageSize] = {};
  FontImage LoadedFont;
};

FontFileState FontFiles;

// One field of the file; after the first failure nothing more is written,
// and the close then drops what was.
void WriteField(bool& failed, const void* bytes, uint16_t count) {
  if (failed) return;
  WriteBlock(FontFiles.SaveFile, bytes, count);
  failed = TakeIoError() != 0;
}

void WriteByte(bool& failed, uint8_t byte) { WriteField(failed, &byte, 1); }

// True when every field was written. The codec lays out the description,
// the magic, the mode and the glyphs; the palette is the colour registers'.
bool WriteFontFields() {
  FontImage font;
  std::copy_n(ActiveFont.Description.Chars, DescriptionSize, font.Description.begin());
  font.Mode = ActiveFont.Mode;
  font.Glyphs = WorkGlyphs;
  std::array<uint8_t, ColourImageSize> image{};
  EncodeFontImage(font, image.data());
  bool failed = false;
  WriteField(failed, &image[DescriptionOffset], DescriptionSize);
  WriteField(failed, &image[MagicOffset], MagicSize);
  const int glyphsEnd = IsColourImage(font.Mode) ? PaletteOffset : MonoImageSize;
  for (int at = ModeOffset; at < glyphsEnd && !failed; ++at) WriteByte(failed, image[static_cast<size_t>(at)]);
  if (IsColourImage(font.Mode))
    for (uint8_t i = 0; i < 16 && !failed; ++i) {
      ReadDacColour(i);
      WriteByte(failed, DacReadBack.Red);
      WriteByte(failed, DacReadBack.Green);
      WriteByte(failed, DacReadBack.Blue);
    }
  return !failed;
}

void ReadField(int offset, int size) {
  ReadBlock(FontFiles.LoadFile, FontFiles.LoadedImage + offset, static_cast<uint16_t>(size));
}

// Every field the mode byte calls for, in file order; a short read leaves a
// code pending for the caller to take.
void ReadFontFields() {
  ReadField(DescriptionOffset, DescriptionSize);
  ReadField(MagicOffset, MagicSize);
  ReadField(ModeOffset, 1);
  if (PendingIoError != 0) return;
  FontMode mode = FontFiles.LoadedImage[ModeOffset];
  ReadField(GlyphDataOffset, IsColourImage(mode) ? ColourGlyphDataSize : MonoGlyphDataSize);
  if (IsColourImage(mode)) ReadField(PaletteOffset, PaletteSize);
}

}  // namespace

SaveResult SaveFontFile(FileRecord& file) {
  if (!IsRecorded(file)) return SaveResult::NoFile;
  OpenRecordedFile(FontFiles.SaveFile, file, 1);
  uint16_t opened = TakeIoError();
  // Being written by another this moment: changed as far as this save knows,
  // and looked at afresh at the next press.
  if (opened == LockViolation) return SaveResult::Changed;
  if (opened != 0) return SaveResult::NotOpened;
  bool accepted = FontFiles.SaveFile.Place.Stamp == file.Stamp || FontFiles.SaveFile.Place.Stamp == file.ChangeShown;
  if (!accepted) {
    file.ChangeShown = FontFiles.SaveFile.Place.Stamp;
    CloseFile(FontFiles.SaveFile);
    TakeIoError();
    return SaveResult::Changed;
  }
  FontFiles.SaveFile.KeepsBackup = true;
  bool written = WriteFontFields();
  CloseFile(FontFiles.SaveFile);
  bool closed = TakeIoError() == 0;
  // Saved, or as it was (the version the user chose to write over included).
  file.Stamp = FontFiles.SaveFile.Place.Stamp;
  file.ChangeShown = {};
  if (!written || !closed) return SaveResult::Failed;
  return FontFiles.SaveFile.BackupUnchanged ? SaveResult::SavedBackupUnchanged : SaveResult::Saved;
}

bool LoadFontFile(std::string_view name, FileRecord& loaded) {
  BindFile(FontFiles.LoadFile, name);
  OpenFile(FontFiles.LoadFile, 1);
  if (TakeIoError() != 0) return false;
  ReadFontFields();
  bool whole = TakeIoError() == 0;
  FileRecord found;
  bool recorded = whole && RecordFile(FontFiles.LoadFile, found);
  CloseFile(FontFiles.LoadFile);
  bool closed = TakeIoError() == 0;
  FontMode mode = FontFiles.LoadedImage[ModeOffset];
  if (!recorded || !closed ||
      DecodeFontImage(FontFiles.LoadedImage, static_cast<size_t>(FontImageSize(mode)), FontFiles.LoadedFont) !=
          FontImageCheck::Whole) {
    ForgetFile(found);
    return false;  // unread, or the magic is not "FNT"
  }
  ForgetFile(loaded);
  loaded = found;

  StoreText(ActiveFont.Magic, FontMagic);
  std::copy(FontFiles.LoadedFont.Description.begin(), FontFiles.LoadedFont.Description.end(),
            ActiveFont.Description.Chars);
  ActiveFont.Description.Length = DescriptionSize;
  ActiveFont.Mode = FontFiles.LoadedFont.Mode;
  ActiveFont.Glyphs = FontFiles.LoadedFont.Glyphs;
  if (IsColourImage(FontFiles.LoadedFont.Mode)) ActiveFont.Palette = FontFiles.LoadedFont.Palette;
  return true;
}

void ResetFontFileVariables() { FontFiles = FontFileState{}; }
