#include "palette_editor.h"

#include "editor/edit_history.h"
#include "editor/screen_layout.h"
#include "font/active_font.h"
#include "font/text_drawing.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "screen/palette.h"
#include "screen/small_images.h"
#include "screen/video_modes.h"

namespace {

struct SliderPlace {
  uint16_t KnobTop;      // the knob's first row; it is 6 rows high
  int16_t ValueRow;      // where the value text is drawn, at SliderValueX
  uint16_t DragRowFrom;  // the mouse rows (driver units) while dragging
  uint16_t DragRowTo;
};

const SliderPlace Sliders[3] = {
    {160, SliderTextRow[Red], 160, 165},
    {173, SliderTextRow[Green], 173, 178},
    {186, SliderTextRow[Blue], 186, 191},
};

constexpr uint8_t KnobXFirst = 15;
constexpr uint8_t KnobXLast = 95;
constexpr uint8_t Trough = FieldColour;

void EraseKnob(Channel channel) {
  uint16_t x = EditorState.KnobX[channel], y = Sliders[channel].KnobTop;
  FillRect(x, y, static_cast<uint16_t>(x + 5), static_cast<uint16_t>(y + 5), Trough);
}

void DrawKnob(Channel channel) {
  int x = EditorState.KnobX[channel], y = Sliders[channel].KnobTop;
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c)
      PutPixel(static_cast<int16_t>(x + c), static_cast<int16_t>(y + r), SliderKnobImage[r * 6 + c]);
}

// Inside a bracket: the value is interface text.
void DrawChannelValue(Channel channel) {
  StoreFilledNumber(EditorState.TextScratch, EditorState.ChannelValue[channel], 2);
  DrawText(1, EditorState.TextScratch.View(), SliderValueX, Sliders[channel].ValueRow, TextColour, PanelColour);
}

// A knob runs over 81 columns and a component over 64 values; both ways
// round halves away from zero.
uint8_t KnobXOfValue(uint8_t value) {
  if (value > 63) value = 63;  // a knob never leaves its trough
  return static_cast<uint8_t>(KnobXFirst + (160 * value + 63) / 126);
}

uint8_t ValueOfKnobX(uint8_t knobX) {
  return static_cast<uint8_t>((63 * (knobX - KnobXFirst) + 40) / 80);
}

}  // namespace

void RefreshColourPanel() {
  ReadDacColour(EditorState.SelectedColour);
  const uint8_t components[3] = {DacReadBack.Red, DacReadBack.Green, DacReadBack.Blue};
  const ScreenBox& box = SelectedColourBox;
  FillRect(box.X1, box.Y1, box.X2, box.Y2, EditorState.SelectedColour);
  for (Channel channel : {Blue, Green, Red}) {
    EraseKnob(channel);
    EditorState.KnobX[channel] = KnobXOfValue(components[channel]);
    DrawKnob(channel);
  }
  for (Channel channel : {Red, Green, Blue}) EditorState.ChannelValue[channel] = components[channel];
  EnterInterfaceFont();
  for (Channel channel : {Blue, Green, Red}) DrawChannelValue(channel);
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
  SetDacColour(EditorState.SelectedColour, values[Red], values[Green], values[Blue]);
  EnterInterfaceFont();
  DrawChannelValue(channel);
  LeaveInterfaceFont();
}

// The whole drag is one step of the history.
void PressSlider(Channel channel) {
  ReadDacColour(EditorState.SelectedColour);
  DacColour before = DacReadBack;
  SetMouseRows(Sliders[channel].DragRowFrom, Sliders[channel].DragRowTo);
  SetMouseColumns(32, 192);
  MouseHide();
  DragSlider(channel);
  while (MouseState.Buttons.load() != 0) {
    AwaitNextTick();
    DragSlider(channel);
  }
  RecordRegisterChange(EditorState.SelectedColour, before);
  SetMouseRows(0, 197);
  SetMouseColumns(2, 636);
  MouseShow();
}

// There is no wait for the release: while the button stays down, every pass
// of the main loop picks again.
void PressSwatch() {
  auto x = static_cast<uint16_t>(MouseState.X.load());
  auto y = static_cast<uint16_t>(MouseState.Y.load());
  uint8_t index = x < 320 && y < 200 ? ScreenWindow()[y * 320 + x] : 255;
  if (index <= 15) {
    EditorState.SelectedColour = index;
    RefreshColourPanel();
  }
  MouseShow();
}
