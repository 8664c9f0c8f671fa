#include "font_saving.h"

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/screen_layout.h"
#include "editor/text_entry.h"
#include "font/active_font.h"
#include "font/font_file.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "platform/runtime.h"

void SaveEditedFont() {
  MouseHide();
  switch (SaveFontFile(EditorState.FontFileRecord)) {
    case SaveResult::NoFile:
      break;
    case SaveResult::Saved:
      MarkSaved();
      ShowStatusFace(Face::Smiley);
      ShowDescription();
      break;
    case SaveResult::SavedBackupUnchanged:
      // Saved, but the bytes it replaced are nowhere: the person must know.
      MarkSaved();
      ShowStatusFace(Face::Smiley);
      EnterInterfaceFont();
      DrawText(1, "Saved, .BAK Unchanged ", DescriptionPlace.X, DescriptionPlace.Y, TextColour, FieldColour);
      LeaveInterfaceFont();
      break;
    case SaveResult::Changed:
      ShowFailure("File Changed: Save?   ");
      break;
    case SaveResult::NotOpened:
    case SaveResult::Failed:
      ShowFailure("Error Saving Font     ");
      ReportLastFailure("save", EditorState.CurrentFontFile.View());
      break;
  }
  MouseShow();
}
