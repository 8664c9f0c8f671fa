/*
 * Holds the active font beside the editor's working glyphs and lends it to interface text in
 * between. Entering saves only mode and description; leaving refills the glyphs from WorkGlyphs,
 * so an edit must be there to survive the bracket. One record holds the saved state, so brackets
 * can't nest.
 */
#include "active_font.h"

#include "builtin_font.h"

namespace {

constexpr std::string_view StartDescription = "Created by Glyfo V5.0";

constexpr std::array<uint8_t, GlyphCount> MakeGlyphCodes() {
  std::array<uint8_t, GlyphCount> codes = {};
  for (int g = 0; g <= LastGlyph; ++g) codes[g] = static_cast<uint8_t>(FirstCode + g);
  return codes;
}

}  // namespace

FontRecord ActiveFont;
GlyphTable WorkGlyphs = {};
String DefaultDescription = MakeText<255>(StartDescription);
const std::array<uint8_t, GlyphCount> GlyphCodeTable = MakeGlyphCodes();
InterfaceBracketRecord InterfaceBracket;

// The palette isn't saved because the built-in font is Mono, and selecting a Mono image leaves it
// alone.
void EnterInterfaceFont() {
  InterfaceBracket.SavedMode = ActiveFont.Mode;
  StoreText(InterfaceBracket.SavedDescription, ActiveFont.Description);
  SelectMemoryFont(BuiltInFont);
  InterfaceBracket.Entered = true;
}

void LeaveInterfaceFont() {
  ActiveFont.Glyphs = WorkGlyphs;
  ActiveFont.Mode = InterfaceBracket.SavedMode;
  StoreText(ActiveFont.Description, InterfaceBracket.SavedDescription);
  InterfaceBracket.Entered = false;
}

void ResetFontVariables() {
  ActiveFont = FontRecord{};
  WorkGlyphs.fill(0);
  DefaultDescription = MakeText<255>(StartDescription);
  InterfaceBracket = InterfaceBracketRecord{};
}
