#include "mouse.h"

#include "machine/pc.h"
#include "platform/vectors.h"

MouseStateRecord MouseState;
std::atomic<InterruptHandler> SavedTickVector{nullptr};

namespace {
void CallDriver(MouseFunction function, uint16_t cx = 0, uint16_t dx = 0) {
  Registers regs;
  regs.AX = FunctionNumber(function);
  regs.CX = cx;
  regs.DX = dx;
  Int33h(regs);
}
}  // namespace

void MouseReset() { CallDriver(MouseFunction::Reset); }
void MouseShow() { CallDriver(MouseFunction::Show); }
void MouseHide() { CallDriver(MouseFunction::Hide); }
void SetMouseRows(uint16_t min, uint16_t max) { CallDriver(MouseFunction::SetRowRange, min, max); }
void SetMouseColumns(uint16_t min, uint16_t max) { CallDriver(MouseFunction::SetColumnRange, min, max); }

void PollMouse() {
  Registers regs;
  regs.AX = FunctionNumber(MouseFunction::Poll);
  Int33h(regs);
  int16_t x = static_cast<int16_t>((regs.CX >> 1) - 1);
  int16_t y = static_cast<int16_t>(regs.DX - 1);
  if (y == -1) y = 0;
  if (x == -1) x = 0;
  // Finished values only: a reader never sees the -1 before it is raised.
  MouseState.Buttons.store(regs.BX);
  MouseState.X.store(x);
  MouseState.Y.store(y);
}

void TickHook() {
  InterruptHandler previous = SavedTickVector.load();
  if (previous != nullptr) previous();  // the old handler always runs first
  PollMouse();
}

void InstallTickHook() {
  SavedTickVector.store(GetInterruptVector(TimerTickVector));
  SetInterruptVector(TimerTickVector, &TickHook);
}

void RemoveTickHook() {
  // Before InstallTickHook there is nothing to put back (the saved vector is
  // still empty), and after a removal the hook is out already.
  if (!TickHookInstalled()) return;
  SetInterruptVector(TimerTickVector, SavedTickVector.load());
}

bool TickHookInstalled() { return GetInterruptVector(TimerTickVector) == &TickHook; }

void AwaitNextTick() { WaitForTick(); }

void ResetMouseVariables() {
  MouseState.X.store(0);
  MouseState.Y.store(0);
  MouseState.Buttons.store(0);
  SavedTickVector.store(nullptr);
}
