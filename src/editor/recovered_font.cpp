#include "recovered_font.h"

#include <algorithm>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/window_title.h"
#include "font/active_font.h"
#include "machine/pc.h"
#include "platform/directory.h"
#include "platform/runtime.h"

bool RestoreRecoveredFont() {
  RecoveredFontRecord recovered;
  if (!TakeRecoveredFont(recovered)) return false;
  ChangeToHostDirectory(recovered.FontDirectory);
  if (TakeIoError() != 0) {
    ShowFailure("Error Opening Dir     ");
    return false;
  }
  EditorState.FileListIndex = 1;
  BuildFileList();
  if (!TakeNamedFont(recovered.FontName)) {
    ShowFailure("Error Loading Font    ");
    return true;
  }
  FontStateRecord before;
  TakeFontContents(before);
  FontStateRecord work = before;
  std::copy_n(recovered.Pixels, work.Glyphs.size(), work.Glyphs.begin());
  work.Mode = recovered.Colour ? Colour : Mono;
  std::copy_n(recovered.Description, DescriptionSize, work.Description.Chars);
  work.Description.Length = std::min<uint8_t>(recovered.DescriptionLength, DescriptionSize);
  std::copy_n(recovered.Levels, work.Levels.size(), work.Levels.begin());
  PutFontContents(work);
  ShowWholeFont();
  RecordContentsChange(before);
  UpdateWindowTitle();
  return true;
}
