#include "mouse_driver.h"

#include <algorithm>

namespace host {

namespace {

void ClampPosition(MouseDriver& mouse) {
  mouse.X = std::clamp(mouse.X, mouse.MinX, mouse.MaxX);
  mouse.Y = std::clamp(mouse.Y, mouse.MinY, mouse.MaxY);
}

// Real drivers accept the bounds in either order; the pointer moves inside them.
void SetRange(MouseDriver& mouse, int& low, int& high, uint16_t first, uint16_t second) {
  low = std::min<int>(first, second);
  high = std::max<int>(first, second);
  ClampPosition(mouse);
}

void Reset(MouseDriver& mouse, Registers& regs, int modeWidth, int modeHeight) {
  int units = MouseUnitsPerPixel(modeWidth);
  int width = modeWidth > 0 ? modeWidth * units : 640;
  int height = modeHeight > 0 ? modeHeight : 200;
  mouse = MouseDriver{};
  mouse.MaxX = width - 1;
  mouse.MaxY = height - 1;
  mouse.X = width / 2;
  mouse.Y = height / 2;
  regs.AX = 0xFFFF;  // driver installed
  regs.BX = 3;       // three buttons
}

}  // namespace

int MouseUnitsPerPixel(int modeWidth) { return modeWidth == 320 ? 2 : 1; }

void MouseDriverCall(MouseDriver& mouse, Registers& regs, int modeWidth, int modeHeight) {
  switch (static_cast<MouseFunction>(regs.AX)) {
    case MouseFunction::Reset:
      Reset(mouse, regs, modeWidth, modeHeight);
      break;
    case MouseFunction::Show:
      if (mouse.ShowCount < 0) ++mouse.ShowCount;
      break;
    case MouseFunction::Hide:
      --mouse.ShowCount;
      break;
    case MouseFunction::Poll: {
      MouseAnswer answer = PendingMouseAnswer(mouse);
      regs.BX = answer.Buttons;
      regs.CX = answer.X;
      regs.DX = answer.Y;
      mouse.UnseenPresses = 0;
      mouse.LastAnswer = answer;
      mouse.Answered = true;
      ++mouse.Answers;
      break;
    }
    case MouseFunction::SetColumnRange:
      SetRange(mouse, mouse.MinX, mouse.MaxX, regs.CX, regs.DX);
      break;
    case MouseFunction::SetRowRange:
      SetRange(mouse, mouse.MinY, mouse.MaxY, regs.CX, regs.DX);
      break;
    default:
      break;
  }
}

void MoveMouseTo(MouseDriver& mouse, int x, int y) {
  mouse.X = x;
  mouse.Y = y;
  ClampPosition(mouse);
}

void PressMouseButtons(MouseDriver& mouse, uint16_t mask) {
  mouse.Buttons |= mask;
  mouse.UnseenPresses |= mask;
}

void ReleaseMouseButtons(MouseDriver& mouse, uint16_t mask) { mouse.Buttons &= static_cast<uint16_t>(~mask); }

bool MousePointerShown(const MouseDriver& mouse) { return mouse.ShowCount == 0; }

MouseAnswer PendingMouseAnswer(const MouseDriver& mouse) {
  return {static_cast<uint16_t>(mouse.Buttons | mouse.UnseenPresses), static_cast<uint16_t>(mouse.X),
          static_cast<uint16_t>(mouse.Y)};
}

bool MouseAtRest(const MouseDriver& mouse) {
  return mouse.Answered && mouse.LastAnswer.Buttons == 0 && PendingMouseAnswer(mouse).Buttons == 0;
}

}  // namespace host
