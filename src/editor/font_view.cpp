#include "font_view.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "font/active_font.h"

void DescribeEditedFont(FontViewRecord& view) {
  std::copy(WorkGlyphs.begin(), WorkGlyphs.end(), view.Pixels);
  FontMode mode = InterfaceBracket.Entered ? InterfaceBracket.SavedMode : ActiveFont.Mode;
  view.Colour = IsColourImage(mode);
  view.CurrentGlyph = EditorState.CurrentGlyph;
}
