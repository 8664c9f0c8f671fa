#pragma once
#include <cstdint>

#include "pc.h"

namespace host {

// What a position query (function 3) returns: BX, CX and DX.
struct MouseAnswer {
  uint16_t Buttons = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  bool operator==(const MouseAnswer&) const = default;
};

// A Microsoft-compatible mouse driver (interrupt 33h, functions 0, 1, 2, 3, 7
// and 8). Positions are in the driver's own units: in mode 13h columns run
// 0..639 (two per pixel) and rows 0..199.
struct MouseDriver {
  int X = 320, Y = 100;
  int MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
  int ShowCount = -1;          // shown only at 0; hidden after a reset
  uint16_t Buttons = 0;        // what the hand holds now
  uint16_t UnseenPresses = 0;  // pressed since the last function-3 poll
  MouseAnswer LastAnswer;      // what the last function-3 poll returned
  bool Answered = false;       // false until the first poll after a reset
  uint64_t Answers = 0;        // position queries answered since the reset
};

void MouseDriverCall(MouseDriver& mouse, Registers& regs, int modeWidth, int modeHeight);

// The hand on the mouse (host side).
void MoveMouseTo(MouseDriver& mouse, int x, int y);
void PressMouseButtons(MouseDriver& mouse, uint16_t mask);
void ReleaseMouseButtons(MouseDriver& mouse, uint16_t mask);
bool MousePointerShown(const MouseDriver& mouse);
// What a position query would return now, without asking it.
MouseAnswer PendingMouseAnswer(const MouseDriver& mouse);
// True when no button was down at the last position query nor would be at
// one now: whatever way the pointer went since, its buttons have rested.
bool MouseAtRest(const MouseDriver& mouse);

// Driver units per screen pixel in x: two in the 320-wide mode, one elsewhere.
int MouseUnitsPerPixel(int modeWidth);

}  // namespace host
