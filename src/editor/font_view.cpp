#include "font_view.h"

#include <algorithm>

#include "editor/editor_state.h"
#include "font/active_font.h"

void DescribeEditedFont(FontViewRecord& view) {
  std::copy(WorkGlyphs.begin(), WorkGlyphs.end(), view.Pixels);
  FontMode mode = InterfaceBracket.Entered ? InterfaceBracket.SavedMode : ActiveFont.Mode;
  view.Colour = IsColourImage(mode);
  view.CurrentGlyph = EditorState.CurrentGlyph;
  view.Mode = mode;
  const FontDescription& description = InterfaceBracket.Entered ? InterfaceBracket.SavedDescription
                                                                : ActiveFont.Description;
  std::fill(std::begin(view.Description), std::end(view.Description), 0);
  std::copy_n(description.Chars, std::min<size_t>(description.Length, sizeof view.Description), view.Description);
}
