#include "font_saving.h"

#include "editor/file_browser.h"
#include "font/font_file.h"
#include "input/mouse.h"

void SaveEditedFont(std::string_view name) {
  MouseHide();
  if (SaveFontFile(name) == SaveResult::Failed) ShowFailure("Error Saving Font     ");
  MouseShow();
}
