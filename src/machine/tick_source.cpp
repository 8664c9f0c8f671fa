#include "tick_source.h"

#include <mutex>

#include "machine.h"

namespace host {

void StartTicks(TickSource& ticks, TickTime now) { ticks.Next = now + TickPeriod; }

bool TickMayBeHeldBack(Machine& pc) {
  return pc.ProgramRunning && ProgramIdle(pc) && pc.LastTickPolledMouse && MouseAtRest(pc.Mouse);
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

void TickForButtonChange(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds) {
  Tick(pc);
  ++ticks.Run;
  ticks.Next = now + TickPeriod;
  WaitUntilIdleFor(pc, settleMilliseconds);
}

bool TickForKeys(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds) {
  {
    std::lock_guard<std::mutex> hold(pc.Lock);
    if (!pc.WaitingForTick || pc.WaitingForKey || pc.Keys.Count == 0) return false;
  }
  TickForButtonChange(pc, ticks, now, settleMilliseconds);
  return true;
}

TickTime NextTickDue(Machine& pc, const TickSource& ticks) {
  std::lock_guard<std::mutex> hold(pc.Lock);
  return TickMayBeHeldBack(pc) ? NoTickDue : ticks.Next;
}

}  // namespace host
