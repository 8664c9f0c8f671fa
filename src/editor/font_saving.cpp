#include "font_saving.h"

#include "editor/edit_history.h"
#include "editor/file_browser.h"
#include "font/font_file.h"
#include "input/mouse.h"

void SaveEditedFont(std::string_view name, UnopenedFile unopened) {
  MouseHide();
  SaveResult result = SaveFontFile(name);
  if (result == SaveResult::Saved) MarkSaved();
  if (result == SaveResult::Failed || (result == SaveResult::NotOpened && unopened == UnopenedFile::Reported))
    ShowFailure("Error Saving Font     ");
  MouseShow();
}
