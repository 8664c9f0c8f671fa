#include "font_view.h"

#include <algorithm>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "font/active_font.h"
#include "host_files/path_parts.h"

void DescribeEditedFont(FontViewRecord& view) {
  std::copy(WorkGlyphs.begin(), WorkGlyphs.end(), view.Pixels);
  bool borrowed = InterfaceBracket.Entered;
  FontMode mode = borrowed ? InterfaceBracket.SavedMode : ActiveFont.Mode;
  view.Colour = IsColourImage(mode);
  view.CurrentGlyph = EditorState.CurrentGlyph;
  const FontDescription& description = borrowed ? InterfaceBracket.SavedDescription : ActiveFont.Description;
  std::copy_n(description.Chars, DescriptionSize, view.Description);
  view.DescriptionLength = description.Length;
  view.Unsaved = HasUnsavedChanges();
  // A name without its directory (too deep to be told) names no file a host could find.
  std::string_view file = EditorState.CurrentFontFile.View();
  while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
  PathParts parts = SplitPath(file);
  bool told = !parts.Directory.empty() && !parts.Name.empty();
  view.FontDirectory.assign(told ? parts.Directory : std::string_view{});
  view.FontName.assign(told ? parts.Name : std::string_view{});
  view.FontHostName.assign(told ? EditorState.FontFileRecord.HostName.View() : std::string_view{});
}
