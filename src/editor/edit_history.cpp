#include "edit_history.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/editor_state.h"
#include "editor/file_browser.h"
#include "editor/glyph_editing.h"
#include "editor/palette_editor.h"
#include "editor/text_entry.h"

namespace {

enum class StepKind : uint8_t { Glyph, Mode, Description, Register, Font, Contents };

// The states the editor passes through are numbered, so that "what the file
// holds" is one number and an undo back to it is seen as saved.
struct EditStep {
  StepKind Kind = StepKind::Glyph;
  uint32_t State = 0;        // the state the change led to
  uint32_t StateBefore = 0;  // the state it came from
  uint8_t Glyph = 0;
  GlyphPixels Pixels = {};
  FontDescription Description;
  uint8_t Register = 0;
  DacColour Levels = {};
};

// A slot of the load and new font states is written before it is read, so
// it starts as zero bytes: the history adds no initialised data to the
// program file, and the memory set aside is touched only as it is used.
union FontStateSlot {
  constexpr FontStateSlot() {}
  FontStateRecord State;
};

// Steps from First, the oldest, round the ring; the first Done of the Count
// are undoable, the rest redoable. A load's or new font's state lies in the
// pool slot of the same index as its step, apart from the small steps, so a
// history of cell edits touches little of the memory set aside.
struct EditHistoryRecord {
  EditStep Steps[HistoryCapacity];
  FontStateSlot FontStates[HistoryCapacity];
  int First = 0;
  int Count = 0;
  int Done = 0;
  uint32_t State = 0;
  uint32_t LastState = 0;
  uint32_t SavedState = 0;
  uint32_t FontReplacements = 0;  // loads, new fonts, and their undos and redos
};

EditHistoryRecord History;

int SlotOf(int position) { return (History.First + position) % HistoryCapacity; }

void DropStep(int position) {
  int slot = SlotOf(position);
  if (History.Steps[slot].Kind == StepKind::Font) ForgetFile(History.FontStates[slot].State.File);
}

// A new step after the undone ones drops them; a full history drops its oldest.
EditStep& PushStep(StepKind kind) {
  for (int position = History.Done; position < History.Count; ++position) DropStep(position);
  History.Count = History.Done;
  if (History.Count == HistoryCapacity) {
    DropStep(0);
    History.First = (History.First + 1) % HistoryCapacity;
    --History.Count;
    --History.Done;
  }
  EditStep& step = History.Steps[SlotOf(History.Count)];
  step.Kind = kind;
  step.StateBefore = History.State;
  step.State = History.State = ++History.LastState;
  ++History.Count;
  ++History.Done;
  return step;
}

int SlotOfStep(const EditStep& step) { return static_cast<int>(&step - History.Steps); }

void ShowGlyphOf(const EditStep& step) {
  if (step.Glyph == EditorState.CurrentGlyph) return;
  EditorState.CurrentGlyph = step.Glyph;
  ShowCurrentGlyph();
}

void SwapGlyph(EditStep& step) {
  ShowGlyphOf(step);
  std::swap_ranges(step.Pixels.begin(), step.Pixels.end(), WorkGlyphs.begin() + step.Glyph * 64);
  ShowEditedGlyph();
}

void SwapDescription(EditStep& step) {
  std::swap(step.Description, ActiveFont.Description);
  ShowDescription();
}

// As a drag does, on the selected colour: the register's colour is selected first.
void SwapRegister(EditStep& step) {
  ReadDacColour(step.Register);
  DacColour now = DacReadBack;
  SetDacColour(step.Register, step.Levels.Red, step.Levels.Green, step.Levels.Blue);
  step.Levels = now;
  EditorState.SelectedColour = step.Register;
  RefreshColourPanel();
}

void ReadRegisters(FontPaletteBytes& levels) {
  for (uint8_t i = 0; i < 16; ++i) {
    ReadDacColour(i);
    levels[i * 3] = DacReadBack.Red;
    levels[i * 3 + 1] = DacReadBack.Green;
    levels[i * 3 + 2] = DacReadBack.Blue;
  }
}

void SwapFont(FontStateRecord& other) {
  FontStateRecord now;
  TakeFontState(now);
  PutFontContents(other);
  EditorState.CurrentFontFile = other.FontFile;
  EditorState.FontFileRecord = other.File;
  History.SavedState = other.SavedState;
  other = now;
  ShowWholeFont();
}

// The font's contents alone: the file stays, and with it what a save writes to.
void SwapContents(FontStateRecord& other) {
  FontStateRecord now;
  TakeFontContents(now);
  PutFontContents(other);
  other = now;
  ShowWholeFont();
}

void SwapStep(EditStep& step) {
  switch (step.Kind) {
    case StepKind::Glyph:
      SwapGlyph(step);
      break;
    case StepKind::Mode:
      ToggleFontMode();
      break;
    case StepKind::Description:
      SwapDescription(step);
      break;
    case StepKind::Register:
      SwapRegister(step);
      break;
    case StepKind::Font:
      ++History.FontReplacements;
      SwapFont(History.FontStates[SlotOfStep(step)].State);
      break;
    case StepKind::Contents:
      ++History.FontReplacements;
      SwapContents(History.FontStates[SlotOfStep(step)].State);
      break;
  }
}

}  // namespace

GlyphPixels PixelsOf(uint8_t glyph) {
  GlyphPixels pixels = {};
  std::copy_n(WorkGlyphs.begin() + glyph * 64, 64, pixels.begin());
  return pixels;
}

void RecordGlyphChange(uint8_t glyph, const GlyphPixels& before) {
  if (glyph > LastGlyph || PixelsOf(glyph) == before) return;
  EditStep& step = PushStep(StepKind::Glyph);
  step.Glyph = glyph;
  step.Pixels = before;
}

void RecordModeSwitch() { PushStep(StepKind::Mode); }

void RecordDescriptionChange(const FontDescription& before) {
  if (before.View() == ActiveFont.Description.View()) return;
  PushStep(StepKind::Description).Description = before;
}

void RecordRegisterChange(uint8_t index, DacColour before) {
  ReadDacColour(index);
  const DacColour& now = DacReadBack;
  if (now.Red == before.Red && now.Green == before.Green && now.Blue == before.Blue) return;
  EditStep& step = PushStep(StepKind::Register);
  step.Register = index;
  step.Levels = before;
}

void TakeFontContents(FontStateRecord& state) {
  state.Glyphs = WorkGlyphs;
  state.Mode = ActiveFont.Mode;
  state.Description = ActiveFont.Description;
  ReadRegisters(state.Levels);
  state.Glyph = EditorState.CurrentGlyph;
}

void TakeFontState(FontStateRecord& state) {
  TakeFontContents(state);
  state.FontFile = EditorState.CurrentFontFile;
  state.File = EditorState.FontFileRecord;
  state.SavedState = History.SavedState;
}

void RecordFontChange(const FontStateRecord& before) {
  ++History.FontReplacements;
  std::construct_at(&History.FontStates[SlotOfStep(PushStep(StepKind::Font))].State, before);
}

void PutFontContents(const FontStateRecord& state) {
  WorkGlyphs = state.Glyphs;
  ActiveFont.Glyphs = WorkGlyphs;
  ActiveFont.Mode = state.Mode;
  ActiveFont.Description = state.Description;
  SetFontPalette(0, state.Levels);
  EditorState.CurrentGlyph = state.Glyph;
}

void RecordContentsChange(const FontStateRecord& before) {
  ++History.FontReplacements;
  FontStateRecord contents = before;
  contents.FontFile = {};
  contents.File = FileRecord{};
  std::construct_at(&History.FontStates[SlotOfStep(PushStep(StepKind::Contents))].State, contents);
}

void MarkSaved() { History.SavedState = History.State; }

bool HasUnsavedChanges() { return History.State != History.SavedState; }

bool UndoEdit() {
  if (History.Done == 0) return false;
  EditStep& step = History.Steps[SlotOf(History.Done - 1)];
  SwapStep(step);
  History.State = step.StateBefore;
  --History.Done;
  return true;
}

bool RedoEdit() {
  if (History.Done == History.Count) return false;
  EditStep& step = History.Steps[SlotOf(History.Done)];
  SwapStep(step);
  History.State = step.State;
  ++History.Done;
  return true;
}

uint32_t FontReplacements() { return History.FontReplacements; }

int UndoSteps() { return History.Done; }
int RedoSteps() { return History.Count - History.Done; }

// The steps' memory stays as it is: nothing reads a step past Count.
void ResetEditHistory() {
  for (int position = 0; position < History.Count; ++position) DropStep(position);
  History.First = History.Count = History.Done = 0;
  History.State = History.LastState = History.SavedState = 0;
  History.FontReplacements = 0;
}
