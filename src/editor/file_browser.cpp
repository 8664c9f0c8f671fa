#include "file_browser.h"

#include <string>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/glyph_editing.h"
#include "editor/palette_editor.h"
#include "editor/screen_layout.h"
#include "editor/text_entry.h"
#include "font/active_font.h"
#include "font/font_file.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "platform/directory.h"
#include "platform/runtime.h"
#include "screen/palette.h"
#include "screen/pcx_picture.h"
#include "screen_images/small_images.h"
#include "screen/video_modes.h"

namespace {

constexpr std::string_view BlankLine = "            ";  // 12 spaces
// Directories come first; the last two slots are never filled.
constexpr uint16_t ListLimit = FileListSlots - 1;
constexpr uint8_t FontFileMask = ReadOnlyAttribute | HiddenAttribute | SystemAttribute | ArchiveAttribute;

void FillSlot(FileListEntry& slot, std::string_view name, bool directory) {
  StoreText(slot.EntryText, name);
  FillWithSpaces(slot.EntryText, 12);
  slot.IsDirectory = directory ? 1 : 0;
}

// The directory pass takes only entries whose attribute is exactly that of a
// directory; the font pass takes every entry its mask lets through.
void ListEntries(std::string_view pattern, uint8_t mask, bool directories) {
  SearchEntry entry;
  if (directories) FindFirstDirectory(pattern, entry);
  else FindFirstEntry(pattern, mask, entry);
  if (directories) EditorState.FileListCount = 1;
  while (SearchError == 0 && EditorState.FileListCount < ListLimit) {
    FillSlot(EditorState.FileList[EditorState.FileListCount++], entry.Name.View(), directories);
    FindNextEntry(entry);
  }
  EndSearch();  // a full list leaves the rest of a large directory's listing unread
}

// Slot first in the name field and the ten slots after it in the list lines.
void DrawListFrom(uint16_t first) {
  EnterInterfaceFont();
  DrawText(1, EditorState.FileList[first].EntryText.View(), NameFieldPlace.X, NameFieldPlace.Y, TextColour,
           FieldColour);
  for (int k = first + 1; k <= first + 10; ++k) {
    std::string_view line = k <= FileListSlots ? EditorState.FileList[k].EntryText.View() : BlankLine;
    auto y = static_cast<int16_t>(FirstListLinePlace.Y + ListLinePitch * (k - first - 1));
    DrawText(1, line, FirstListLinePlace.X, y, TextColour, FieldColour);
  }
  LeaveInterfaceFont();
}

// The name as the directory services know it: the filling spaces go.
Text<12> ListedName(const FileListEntry& slot) {
  Text<12> name;
  for (uint8_t character : slot.EntryText.View())
    if (character != ' ') AppendChar(name, character);
  return name;
}

// A directory that cannot be entered (it vanished, it cannot be read) is
// reported; the list is then rebuilt from wherever we are.
void EnterListedDirectory(const FileListEntry& slot) {
  ChangeDirectory(ListedName(slot).View());
  if (TakeIoError() != 0) ShowFailure("Error Opening Dir     ");
  EditorState.FileListIndex = 1;
  BuildFileList();
}

// The loaded font becomes the edited one; the caller shows it.
void TakeLoadedFont(const String& path) {
  StoreText(EditorState.CurrentFontFile, path);
  ShowStatusFace(Face::Smiley);
  if (ActiveFont.Mode == Colour) SetFontPalette(0, ActiveFont.Palette);
  EditorState.CurrentGlyph = 0;
  StoreText(DefaultDescription, ActiveFont.Description);
  WorkGlyphs = ActiveFont.Glyphs;
}

// By its name in the current directory, which the platform holds open: a
// path would not do in a directory deeper than a path can name. The font as
// it was, its file included, goes into the history before the load replaces it.
void LoadListedFont(const FileListEntry& slot) {
  if (!LoadNamedFont(ListedName(slot).View())) ShowFailure("Error Loading Font    ");
}

}  // namespace

bool TakeNamedFont(std::string_view name) {
  FontStateRecord before;
  TakeFontState(before);
  FileRecord loaded;
  if (!LoadFontFile(name, loaded)) return false;
  EditorState.FontFileRecord = loaded;
  TakeLoadedFont(NamedInCurrentDirectory(name));
  RecordFontChange(before);
  MarkSaved();
  return true;
}

bool LoadNamedFont(std::string_view name) {
  if (!TakeNamedFont(name)) return false;
  ShowWholeFont();
  return true;
}

void BuildFileList() {
  for (FileListEntry& slot : EditorState.FileList) FillSlot(slot, "", false);
  // Both passes from one reading of the directory.
  BeginDirectoryReading();
  ListEntries("*", DirectoryAttribute, true);
  ListEntries("*.GLY", FontFileMask, false);
  EndDirectoryReading();
  DrawListFrom(1);
}

String PathInCurrentDirectory(std::string_view name) {
  String path = GetCurrentDirectory(0);
  if (path.Length == 0 || path.Chars[path.Length - 1] != DirectorySeparator) AppendChar(path, DirectorySeparator);
  for (char character : name) AppendChar(path, static_cast<uint8_t>(character));
  return path;
}

void ShowWholeFont() {
  if (ActiveFont.Mode == Colour) DrawSmallImage(EditorState.SavedCheckMark, CheckMarkBox.X1, CheckMarkBox.Y1, 5);
  else FillRect(CheckMarkBox.X1, CheckMarkBox.Y1, CheckMarkBox.X2, CheckMarkBox.Y2, FieldColour);
  ShowPreviewChar();
  DrawGlyphGrid(EditorState.CurrentGlyph);
  EnterInterfaceFont();
  ShowGlyphNumber();
  LeaveInterfaceFont();
  // The whole field: a shorter description (the start-up font's) must not
  // leave the last cells of the one before it.
  ShowDescription();
  RefreshColourPanel();
}

String NamedInCurrentDirectory(std::string_view name) {
  String path = PathInCurrentDirectory(name);
  return path.View().starts_with('?') ? MakeText<255>(name) : path;
}

void DrawFileList() { DrawListFrom(EditorState.FileListIndex); }

void ShowStatusFace(Face face) {
  DrawSmallImage(face == Face::Smiley ? SmileyImage : FrownImage, StatusFacePlace.X, StatusFacePlace.Y, 6);
}

void ShowFailure(std::string_view message) {
  ShowStatusFace(Face::Frown);
  EnterInterfaceFont();
  DrawText(1, message, DescriptionPlace.X, DescriptionPlace.Y, TextColour, FieldColour);
  LeaveInterfaceFont();
}

void StepListUp() {
  if (EditorState.FileListIndex > 1) {
    --EditorState.FileListIndex;
    DrawFileList();
  }
  MouseShow();
}

void StepListDown() {
  if (EditorState.FileListIndex < EditorState.FileListCount - 1) {
    ++EditorState.FileListIndex;
    DrawFileList();
  }
  MouseShow();
}

namespace {

// The listed font of that name, or 0.
uint16_t ListedFont(std::string_view name) {
  for (uint16_t k = 1; k < EditorState.FileListCount; ++k) {
    const FileListEntry& slot = EditorState.FileList[k];
    if (!slot.IsDirectory && ListedName(slot).View() == name) return k;
  }
  return 0;
}

}  // namespace

void FollowHostFiles() {
  bool relist = TakeRelistRequest();
  std::string chosen;
  bool choice = TakeFontChoice(chosen);
  if (!relist && !choice) return;
  MouseHide();
  // A font put in the directory since it was listed is listed first.
  if (relist || (choice && ListedFont(chosen) == 0)) {
    uint16_t index = EditorState.FileListIndex;
    BuildFileList();
    EditorState.FileListIndex = index < EditorState.FileListCount ? index : 1;
    DrawFileList();
  }
  if (choice) {
    if (uint16_t k = ListedFont(chosen); k != 0) {
      EditorState.FileListIndex = k;
      DrawFileList();
      LoadListedFont(EditorState.FileList[k]);
    } else {
      ShowFailure("Error Loading Font    ");
    }
  }
  MouseShow();
}

void SelectListEntry() {
  const FileListEntry& slot = EditorState.FileList[EditorState.FileListIndex];
  if (slot.IsDirectory) EnterListedDirectory(slot);
  else LoadListedFont(slot);
  MouseShow();
}
