#include "command_keys.h"

#include <algorithm>

#include "editor/edit_history.h"
#include "editor/font_saving.h"
#include "editor/glyph_clipboard.h"
#include "editor/glyph_transforms.h"
#include "input/mouse.h"

namespace {

constexpr uint8_t Ctrl(char letter) { return static_cast<uint8_t>(letter - 'A' + 1); }

// Scan codes of extended keys, as the enhanced keyboard's BIOS gives them.
constexpr uint8_t AltUp = 152;
constexpr uint8_t AltDown = 160;
constexpr uint8_t AltLeft = 155;
constexpr uint8_t AltRight = 157;
constexpr uint8_t CtrlDelete = 147;
// Alt with a letter: a browser reserves none of these, as it does Ctrl+R and
// Ctrl+N, and both text fields ignore them (their scan codes are below 34).
constexpr uint8_t AltR = 0x13;
constexpr uint8_t AltI = 0x17;

struct CommandKey {
  uint8_t Char;
  uint8_t Scan;  // for an extended key (Char 0)
  void (*Action)();
};

template <GlyphTransform transform>
void Transform() {
  TransformShownGlyph(transform);
}

constexpr CommandKey CommandTable[] = {
    {Ctrl('Z'), 0, [] { UndoEdit(); }},
    {Ctrl('Y'), 0, [] { RedoEdit(); }},
    {Ctrl('C'), 0, CopyShownGlyph},
    {Ctrl('X'), 0, CutShownGlyph},
    {Ctrl('V'), 0, PasteIntoShownGlyph},
    {Ctrl('S'), 0, SaveEditedFont},
    {Ctrl('F'), 0, Transform<GlyphTransform::FlipHorizontal>},
    {Ctrl('G'), 0, Transform<GlyphTransform::FlipVertical>},
    {Ctrl('R'), 0, Transform<GlyphTransform::Rotate>},
    {0, AltR, Transform<GlyphTransform::Rotate>},
    {Ctrl('N'), 0, Transform<GlyphTransform::Invert>},
    {0, AltI, Transform<GlyphTransform::Invert>},
    {Ctrl('E'), 0, Transform<GlyphTransform::Clear>},
    {0, CtrlDelete, Transform<GlyphTransform::Clear>},
    {0, AltUp, Transform<GlyphTransform::ShiftUp>},
    {0, AltDown, Transform<GlyphTransform::ShiftDown>},
    {0, AltLeft, Transform<GlyphTransform::ShiftLeft>},
    {0, AltRight, Transform<GlyphTransform::ShiftRight>},
};

void RunCommand(KeyRecord key) {
  for (const CommandKey& command : CommandTable) {
    bool same = key.Char == 0 ? command.Char == 0 && command.Scan == key.Scan : command.Char == key.Char;
    if (!same) continue;
    MouseHide();
    command.Action();
    MouseShow();
    return;
  }
}

constexpr int BufferKeys = 15;
// Keys typed ahead wait for the next text field, but only the newest few:
// the rest of the buffer stays free for the command keys typed before the
// next pass, which a full buffer would refuse without a sign.
constexpr int KeysKeptAhead = 7;

}  // namespace

bool IsCommandKey(KeyRecord key) {
  if (key.Char == 0) return key.Scan > 131 || key.Scan == AltR || key.Scan == AltI;
  return key.Char <= 26 && key.Char != 8 && key.Char != 9 && key.Char != 13;
}

// Every waiting key is taken and the others stored back behind the last, so
// they end up in the order they came; the keyboard is held meanwhile, so a
// key typed now cannot slip in between them. The oldest others give way.
void TakeCommandKeys() {
  KeyRecord key;
  if (!KeyWaiting(key)) return;
  KeyRecord commands[BufferKeys], others[BufferKeys];
  int commandCount = 0, otherCount = 0;
  HoldKeyboard();
  while (commandCount + otherCount < BufferKeys && KeyWaiting(key)) {
    if (ReadKey() == 0) ReadKey();  // an extended key comes in two reads
    if (IsCommandKey(key)) commands[commandCount++] = key;
    else others[otherCount++] = key;
  }
  for (int i = std::max(0, otherCount - KeysKeptAhead); i < otherCount; ++i) StoreKey(others[i]);
  ReleaseKeyboard();
  for (int i = 0; i < commandCount; ++i) RunCommand(commands[i]);
}
