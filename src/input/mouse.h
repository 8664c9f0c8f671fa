#pragma once
#include <atomic>
#include <cstdint>

#include "machine/pc.h"

// Mouse input: the driver calls the editor needs, and the timer-tick hook
// that keeps MouseState current. The hook is the only writer of MouseState;
// each field is one word, written whole.
struct MouseStateRecord {
  std::atomic<int16_t> X{0};         // screen column
  std::atomic<int16_t> Y{0};         // screen row
  std::atomic<uint16_t> Buttons{0};  // bit 0 left, bit 1 right, bit 2 middle
};

extern MouseStateRecord MouseState;
extern std::atomic<InterruptHandler> SavedTickVector;

void MouseReset();
void MouseShow();
void MouseHide();
void SetMouseRows(uint16_t min, uint16_t max);
void SetMouseColumns(uint16_t min, uint16_t max);
void PollMouse();
void TickHook();
void InstallTickHook();
void RemoveTickHook();  // puts back what it displaced; nothing when it is not in
bool TickHookInstalled();

// Sleeps until the next tick. MouseState changes only at a tick, so a loop
// that polls it and waits here between polls sees what a busy poll would see.
void AwaitNextTick();

void ResetMouseVariables();
