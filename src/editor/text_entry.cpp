#include "text_entry.h"

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/font_saving.h"
#include "editor/glyph_editing.h"
#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "screen/pcx_picture.h"

namespace {

constexpr uint8_t BackspaceKey = 8;
constexpr uint8_t EnterKey = 13;
constexpr uint8_t SpaceKey = 32;

// A field on the screen: where its text starts, how many characters it
// takes, and whether a space is one of them.
struct TextField {
  int16_t X;
  int16_t Y;
  uint8_t Limit;
  bool TakesSpace;
};

constexpr TextField NameEntry{NameFieldPlace.X, NameFieldPlace.Y, 8, false};
constexpr TextField DescriptionEntry{DescriptionPlace.X, DescriptionPlace.Y, 22, true};

// The exclamation mark and the codes above 131 are left out, although the
// fonts have glyphs for them.
bool IsTypedCharacter(uint8_t key) { return key >= 34 && key <= 131; }

int16_t CellX(const TextField& field, int cell) { return static_cast<int16_t>(field.X + 8 * cell); }

void DrawFieldText(std::string_view text, int16_t x, int16_t y) { DrawText(1, text, x, y, TextColour, FieldColour); }

void DrawCursor(const TextField& field, int cell) { DrawFieldText("_", CellX(field, cell), field.Y); }

void AppendToField(const TextField& field, String& input, uint8_t key) {
  uint8_t& length = EditorState.InputLength;
  EnterInterfaceFont();
  DrawFieldText(std::string_view(reinterpret_cast<const char*>(&key), 1), CellX(field, length), field.Y);
  DrawCursor(field, length + 1);
  AppendChar(input, key);
  ++length;
  LeaveInterfaceFont();
}

// The remaining characters drawn again, then blanks over the removed one and
// the old cursor.
void RemoveFromField(const TextField& field, String& input) {
  uint8_t& length = EditorState.InputLength;
  --input.Length;
  --length;
  StoreText(EditorState.TextScratch, input);
  FillWithSpaces(EditorState.TextScratch, field.Limit + 1);
  EnterInterfaceFont();
  DrawFieldText(EditorState.TextScratch.View(), field.X, field.Y);
  DrawCursor(field, length);
  LeaveInterfaceFont();
}

// Reads keys into input until Enter; the cursor is on the screen already.
void ReadField(const TextField& field, String& input) {
  do {
    uint8_t key = EditorState.LastKey = ReadKey();
    bool typed = IsTypedCharacter(key) || (field.TakesSpace && key == SpaceKey);
    if (typed && EditorState.InputLength < field.Limit) AppendToField(field, input, key);
    else if (key == BackspaceKey && EditorState.InputLength > 0) RemoveFromField(field, input);
  } while (EditorState.LastKey != EnterKey);
}

// The file could not be made: the font being edited stays, unsaved edits
// and all.
void ShowCreationFailure() {
  ShowFailure("Error Creating File   ");
  EditorState.FileListIndex = 1;
  BuildFileList();
}

// An empty Colour font in the new file, which the record holds; the font
// before it is the history's.
void StartNewFont(const FontStateRecord& before) {
  StoreText(EditorState.CurrentFontFile, NamedInCurrentDirectory(EditorState.NameInput.View()));
  ActiveFont.Mode = Colour;
  DrawSmallImage(EditorState.SavedCheckMark, CheckMarkBox.X1, CheckMarkBox.Y1, 5);
  EditorState.CurrentGlyph = 1;
  WorkGlyphs.fill(0);
  ShowStatusFace(Face::Smiley);
  StoreText(ActiveFont.Description, DefaultDescription);
  EnterInterfaceFont();
  DrawFieldText(ActiveFont.Description.View(), DescriptionEntry.X, DescriptionEntry.Y);
  ShowGlyphNumber();
  LeaveInterfaceFont();
  ShowPreviewChar();
  DrawGlyphGrid(EditorState.CurrentGlyph);
  EditorState.FileListIndex = 1;
  BuildFileList();
  RecordFontChange(before);
  // The file was just made: if it cannot be opened now, the font is not in
  // it, and the smiley must not be the last word.
  SaveEditedFont();
}

}  // namespace

void EditFontName() {
  String& name = EditorState.NameInput;
  EditorState.InputLength = 0;
  name.Length = 0;
  EnterInterfaceFont();
  StoreText(EditorState.TextScratch, "");
  FillWithSpaces(EditorState.TextScratch, 12);
  DrawFieldText(EditorState.TextScratch.View(), NameEntry.X, NameEntry.Y);
  DrawCursor(NameEntry, 0);
  LeaveInterfaceFont();

  ReadField(NameEntry, name);

  for (uint8_t i = 0; i < name.Length; ++i)
    if (name.Chars[i] >= 'a' && name.Chars[i] <= 'z') name.Chars[i] = static_cast<uint8_t>(name.Chars[i] - 'a' + 'A');
  for (char c : std::string_view(".GLY")) AppendChar(name, static_cast<uint8_t>(c));

  // The platform refuses every name that would leave the current directory
  // or that DOS would not take, so a refusal lands here like any other.
  // An existing font's bytes are kept as its .BAK before it is emptied.
  BindFile(EditorState.CreationFile, name.View());
  EditorState.CreationFile.KeepsBackup = true;
  CreateFile(EditorState.CreationFile, 128);
  bool created = TakeIoError() == 0;
  FileRecord made;
  if (created) {
    created = RecordFile(EditorState.CreationFile, made);
    CloseFile(EditorState.CreationFile);
    // A failed close would otherwise stay pending and silently stop the save.
    created = TakeIoError() == 0 && created;
  }
  if (created) {
    FontStateRecord before;
    TakeFontState(before);
    EditorState.FontFileRecord = made;
    StartNewFont(before);
  } else {
    ForgetFile(made);
    ShowCreationFailure();
  }
  MouseShow();
}

void EditDescription() {
  FontDescription before = ActiveFont.Description;
  String& input = EditorState.DescriptionInput;
  StoreText(input, ActiveFont.Description);
  EditorState.InputLength = input.Length;
  EnterInterfaceFont();
  DrawCursor(DescriptionEntry, EditorState.InputLength);
  LeaveInterfaceFont();

  ReadField(DescriptionEntry, input);

  // Always 22 characters: a shorter text gets trailing spaces.
  StoreText(EditorState.TextScratch, input);
  FillWithSpaces(EditorState.TextScratch, DescriptionEntry.Limit);
  StoreText(ActiveFont.Description, EditorState.TextScratch);
  RecordDescriptionChange(before);
  ShowDescription();
  MouseShow();
}

void ShowDescription() {
  StoreText(EditorState.TextScratch, ActiveFont.Description);
  // One more space blanks the cursor's cell after a full field.
  FillWithSpaces(EditorState.TextScratch, DescriptionEntry.Limit + 1);
  EnterInterfaceFont();
  DrawFieldText(EditorState.TextScratch.View(), DescriptionEntry.X, DescriptionEntry.Y);
  LeaveInterfaceFont();
}
