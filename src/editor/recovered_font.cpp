#include "recovered_font.h"

#include <algorithm>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/window_title.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "machine/pc.h"
#include "screen/palette.h"

void RestoreRecoveredFont() {
  RecoveredFontRecord recovered;
  if (!TakeRecoveredFont(recovered)) return;
  FontImage font;
  if (DecodeFontImage(recovered.Image.data(), recovered.Image.size(), font) != FontImageCheck::Whole) return;
  if (recovered.Name.empty() || !LoadNamedFont(recovered.Name)) {
    ShowFailure("Error Loading Font    ");
    return;
  }
  // The loaded font is the step's other side, its file with it; the editor
  // keeps a record of the same file, which a save writes.
  FontStateRecord loaded;
  TakeFontState(loaded);
  if (!CopyFileRecord(loaded.File, EditorState.FontFileRecord)) EditorState.FontFileRecord = {};
  WorkGlyphs = font.Glyphs;
  ActiveFont.Glyphs = WorkGlyphs;
  ActiveFont.Mode = font.Mode;
  std::copy(font.Description.begin(), font.Description.end(), ActiveFont.Description.Chars);
  ActiveFont.Description.Length = DescriptionSize;
  if (IsColourImage(font.Mode)) {
    ActiveFont.Palette = font.Palette;
    SetFontPalette(0, font.Palette);
  }
  ShowWholeFont();
  RecordFontChange(loaded);
  UpdateWindowTitle();
}
