#include "glyph_clipboard.h"

#include "editor/editor_state.h"
#include "editor/glyph_transforms.h"
#include "platform/desktop.h"

namespace {

struct GlyphClipboardRecord {
  bool Held = false;
  CopiedGlyph Glyph;
  // A paste whose text the desktop's clipboard has not given yet, and the
  // glyph and font shown at its key press, where it lands.
  bool PasteAwaited = false;
  uint8_t PasteGlyph = 0;
  uint32_t PasteFont = 0;
};

GlyphClipboardRecord GlyphClipboard;

constexpr std::string_view HexDigits = "0123456789ABCDEF";

int CellValue(char cell) {
  if (cell == '#') return 1;
  if (cell == '.') return 0;
  if (cell >= '0' && cell <= '9') return cell - '0';
  if (cell >= 'A' && cell <= 'F') return cell - 'A' + 10;
  if (cell >= 'a' && cell <= 'f') return cell - 'a' + 10;
  return -1;
}

bool IsBlank(char character) { return character == ' ' || character == '\t' || character == '\r'; }

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

String GlyphArt(const CopiedGlyph& glyph) {
  String art;
  bool colour = IsColourImage(glyph.Mode);
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      uint8_t value = glyph.Pixels[static_cast<size_t>(r * 8 + c)];
      char cell = colour ? HexDigits[value & 15] : value == 1 ? '#' : '.';
      AppendChar(art, static_cast<uint8_t>(cell));
    }
    AppendChar(art, '\n');
  }
  return art;
}

std::optional<CopiedGlyph> ReadGlyphArt(std::string_view text) {
  CopiedGlyph glyph;
  int rows = 0;
  bool hexDigits = false;
  bool ended = false;  // a blank line after the art
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) {
      ended = rows > 0;
      continue;
    }
    if (ended || rows == 8 || line.size() != 8) return std::nullopt;
    for (int c = 0; c < 8; ++c) {
      int value = CellValue(line[static_cast<size_t>(c)]);
      if (value < 0) return std::nullopt;
      hexDigits = hexDigits || (line[static_cast<size_t>(c)] != '#' && line[static_cast<size_t>(c)] != '.');
      glyph.Pixels[static_cast<size_t>(rows * 8 + c)] = static_cast<uint8_t>(value);
    }
    ++rows;
  }
  if (rows != 8) return std::nullopt;
  glyph.Mode = hexDigits ? Colour : Mono;
  return glyph;
}

GlyphPixels PixelsFor(const CopiedGlyph& glyph, FontMode mode) {
  bool from = IsColourImage(glyph.Mode), to = IsColourImage(mode);
  if (from == to) return glyph.Pixels;
  GlyphPixels pixels = {};
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint8_t value = glyph.Pixels[i];
    pixels[i] = to ? (value == 1 ? 1 : 0) : (value != 0 ? 1 : 0);
  }
  return pixels;
}

void CopyShownGlyph() {
  if (EditorState.CurrentGlyph > LastGlyph) return;
  GlyphClipboard.Held = true;
  GlyphClipboard.Glyph = {PixelsOf(EditorState.CurrentGlyph), ActiveFont.Mode};
  PutClipboardText(GlyphArt(GlyphClipboard.Glyph).View());
}

void CutShownGlyph() {
  CopyShownGlyph();
  TransformShownGlyph(GlyphTransform::Clear);
}

void PasteIntoShownGlyph() {
  GlyphClipboard.PasteAwaited = true;
  GlyphClipboard.PasteGlyph = EditorState.CurrentGlyph;
  GlyphClipboard.PasteFont = FontReplacements();
  FinishAwaitedPaste();
}

void FinishAwaitedPaste() {
  if (!GlyphClipboard.PasteAwaited) return;
  String text;
  ClipboardRead answer = ReadClipboardText(text);
  if (answer == ClipboardRead::NotYet) return;
  GlyphClipboard.PasteAwaited = false;
  // Another glyph, or another font on the same glyph number, is shown: dropped.
  if (EditorState.CurrentGlyph != GlyphClipboard.PasteGlyph || FontReplacements() != GlyphClipboard.PasteFont) return;
  std::optional<CopiedGlyph> art;
  if (answer == ClipboardRead::Text) art = ReadGlyphArt(text.View());
  if (!art && !GlyphClipboard.Held) return;
  ReplaceShownGlyph(PixelsFor(art ? *art : GlyphClipboard.Glyph, ActiveFont.Mode));
}

void ResetGlyphClipboard() { GlyphClipboard = {}; }
