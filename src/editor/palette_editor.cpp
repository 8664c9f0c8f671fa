#include "palette_editor.h"

#include "editor/edit_history.h"
#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "screen/palette.h"
#include "screen_images/small_images.h"
#include "screen/video_modes.h"

namespace {

constexpr uint8_t Trough = FieldColour;

void EraseKnob(Channel channel) {
  uint16_t x = EditorState.KnobX[channel], y = static_cast<uint16_t>(KnobTopRow(channel));
  uint16_t last = KnobSize - 1;
  FillRect(x, y, static_cast<uint16_t>(x + last), static_cast<uint16_t>(y + last), Trough);
}

void DrawKnob(Channel channel) {
  int x = EditorState.KnobX[channel], y = KnobTopRow(channel);
  for (int r = 0; r < KnobSize; ++r)
    for (int c = 0; c < KnobSize; ++c)
      PutPixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y + r), SliderKnobImage[r * KnobSize + c]);
}

// Inside a bracket: the value is interface text.
void DrawChannelValue(Channel channel) {
  StoreFilledNumber(EditorState.TextScratch, EditorState.ChannelValue[channel], 2);
  DrawText(1, EditorState.TextScratch.View(), SliderValueX, SliderTextRow[channel], TextColour, PanelColour);
}

// A knob runs over 81 columns and a component over 64 values; both ways
// round halves away from zero.
uint8_t KnobXOfValue(uint8_t value) {
  if (value > 63) value = 63;  // a knob never leaves its trough
  return static_cast<uint8_t>(KnobXFirst + (160 * value + 63) / 126);
}

uint8_t ValueOfKnobX(uint8_t knobX) { return static_cast<uint8_t>((63 * (knobX - KnobXFirst) + 40) / 80); }

}  // namespace

void RefreshColourPanel() {
  ReadDacColour(EditorState.SelectedColour);
  const uint8_t components[3] = {DacReadBack.Red, DacReadBack.Green, DacReadBack.Blue};
  const ScreenBox& box = SelectedColourBox;
  FillRect(box.X1, box.Y1, box.X2, box.Y2, EditorState.SelectedColour);
  for (Channel channel : {BlueChannel, GreenChannel, RedChannel}) {
    EraseKnob(channel);
    EditorState.KnobX[channel] = KnobXOfValue(components[channel]);
    DrawKnob(channel);
  }
  for (Channel channel : {RedChannel, GreenChannel, BlueChannel})
    EditorState.ChannelValue[channel] = components[channel];
  EnterInterfaceFont();
  for (Channel channel : {BlueChannel, GreenChannel, RedChannel}) DrawChannelValue(channel);
  LeaveInterfaceFont();
}

// x is read once: the knob is erased where it was drawn, and the value is the
// one of the drawn knob.
void DragSlider(Channel channel) {
  int16_t pointer = MouseState.X.load();
  auto x = static_cast<uint8_t>(pointer < KnobXFirst ? KnobXFirst : pointer > KnobXLast ? KnobXLast : pointer);
  if (x == EditorState.KnobX[channel]) return;
  EraseKnob(channel);
  EditorState.KnobX[channel] = x;
  DrawKnob(channel);
  EditorState.ChannelValue[channel] = ValueOfKnobX(x);
  const uint8_t* values = EditorState.ChannelValue;
  SetDacColour(EditorState.SelectedColour, values[RedChannel], values[GreenChannel], values[BlueChannel]);
  EnterInterfaceFont();
  DrawChannelValue(channel);
  LeaveInterfaceFont();
}

// The whole drag is one step of the history.
void PressSlider(Channel channel) {
  ReadDacColour(EditorState.SelectedColour);
  DacColour before = DacReadBack;
  SetMouseRows(DragMouseRows(channel).From, DragMouseRows(channel).To);
  SetMouseColumns(DragMouseColumns.From, DragMouseColumns.To);
  MouseHide();
  DragSlider(channel);
  while (MouseState.Buttons.load() != 0) {
    AwaitNextTick();
    DragSlider(channel);
  }
  RecordRegisterChange(EditorState.SelectedColour, before);
  SetMouseRows(NormalMouseRows.From, NormalMouseRows.To);
  SetMouseColumns(NormalMouseColumns.From, NormalMouseColumns.To);
  MouseShow();
}

// There is no wait for the release: while the button stays down, every pass
// of the main loop picks again.
void PressSwatch() {
  auto x = static_cast<uint16_t>(MouseState.X.load());
  auto y = static_cast<uint16_t>(MouseState.Y.load());
  uint8_t index = x < ScreenColumns && y < ScreenRows ? ScreenWindow()[y * ScreenColumns + x] : 255;
  if (index <= 15) {
    EditorState.SelectedColour = index;
    RefreshColourPanel();
  }
  MouseShow();
}
