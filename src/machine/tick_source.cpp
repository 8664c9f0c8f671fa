#include "tick_source.h"

#include <mutex>

#include "machine.h"

namespace host {

void StartTicks(TickSource& ticks, TickTime now) { ticks.Next = now + TickPeriod; }

bool TickMayBeHeldBack(Machine& pc) {
  return pc.ProgramRunning && ProgramIdle(pc) && pc.LastTickPolledMouse && MouseAtRest(pc.Mouse) &&
         !HostChoiceWaits(pc);
}

bool RunDueTicks(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds) {
  if (now < ticks.Next) return false;
  uint64_t due = static_cast<uint64_t>((now - ticks.Next) / TickPeriod) + 1;
  ticks.Next += TickPeriod * static_cast<int64_t>(due);
  bool holdBack = false;
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    holdBack = TickMayBeHeldBack(pc);
  }
  if (holdBack) {
    pc.Vectors.BiosTicks.fetch_add(static_cast<uint32_t>(due));
    ticks.HeldBack += due;
    return false;
  }
  pc.Vectors.BiosTicks.fetch_add(static_cast<uint32_t>(due - 1));
  ticks.Late += due - 1;
  Tick(pc);
  ++ticks.Run;
  WaitUntilIdleFor(pc, settleMilliseconds);
  return true;
}

bool InputTicksAtOnce(Machine& pc, Input input) {
  switch (input) {
    case Input::ButtonChange:
      return true;
    case Input::PointerMotion:
      return pc.Mouse.Buttons != 0 && !(pc.Mouse.Answered && PendingMouseAnswer(pc.Mouse) == pc.Mouse.LastAnswer);
    case Input::KeyStroke:
      return pc.WaitingForTick && !pc.WaitingForKey && (pc.Keys.Count > 0 || HostChoiceWaits(pc));
    case Input::ClipboardAnswer:
      return pc.WaitingForTick && !pc.WaitingForKey;
  }
  return false;
}

bool TickForInput(Machine& pc, TickSource& ticks, Input input, TickTime now, int settleMilliseconds) {
  // The program may be busy (a paste waiting for the clipboard's owner): its
  // input's tick comes once it waits again, so that a press and its release
  // are both seen.
  auto ticksAtOnce = [&] {
    std::lock_guard<std::mutex> hold(pc.Lock);
    return InputTicksAtOnce(pc, input);
  };
  if (input != Input::ButtonChange && !ticksAtOnce()) return false;
  WaitUntilWaitingForInputFor(pc, settleMilliseconds);
  if (!ticksAtOnce()) return false;
  if (input == Input::PointerMotion) {
    pc.Vectors.CountingTicks.store(false);
    Tick(pc);
    pc.Vectors.CountingTicks.store(true);
    ++ticks.Between;
  } else {
    Tick(pc);
    ++ticks.Run;
    ticks.Next = now + TickPeriod;
  }
  WaitUntilIdleFor(pc, settleMilliseconds);
  return true;
}

TickTime NextTickDue(Machine& pc, const TickSource& ticks) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return TickMayBeHeldBack(pc) ? NoTickDue : ticks.Next;
}

}  // namespace host
