#pragma once
#include <chrono>
#include <cstdint>

namespace host {

struct Machine;

// The PC's timer as a host runs it in real time. The host hands in the time
// from a clock of its own; the machine keeps none.
//
// The held-back tick. The program's tick handler polls the mouse driver, and
// each of the program's loops is a function of what that poll leaves behind
// and of the keys. So a tick that comes while the program waits (for a tick
// or a key) and finds the mouse at rest -- a position query now would answer
// what the last one did, with no button down for either -- changes nothing
// the program can see. Such a tick is held back: no handler runs and the
// program does not wake, but the BIOS tick count counts it, so the count
// stays true to the time. A moving pointer, a held button or a drag gets
// every tick. Ticks are held back only once a tick's handlers have polled the
// mouse, so a program that does not poll it from its tick handler gets every
// tick. A button change does not wait for the period: it gets a tick of its
// own at once, and the period starts again from there.

using TickTime = std::chrono::nanoseconds;  // on the host's clock
// 1193182 Hz divided by 65536: about 18.2 ticks a second.
constexpr TickTime TickPeriod{65536LL * 1'000'000'000LL / 1193182};
constexpr TickTime NoTickDue = TickTime::max();

struct TickSource {
  TickTime Next{0};       // when the next tick falls due
  uint64_t Run = 0;       // ticks whose handlers ran
  uint64_t HeldBack = 0;  // ticks counted but not run: they would have changed nothing
  uint64_t Late = 0;      // ticks that fell behind and ran as one with the tick after them
};

void StartTicks(TickSource& ticks, TickTime now);
// Whether a tick now would be held back; call with pc.Lock held.
bool TickMayBeHeldBack(Machine& pc);
// Runs or holds back every tick due by now. Ticks that fell behind while the mouse moves run as one, and the
// BIOS tick count counts them all. A tick that ran has been taken by the
// program when this returns (or settleMilliseconds have passed). True when a
// tick ran.
bool RunDueTicks(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds);
// A button went down or up: its own tick now, which the program has taken
// when this returns (or settleMilliseconds have passed), so that the next
// change finds it waiting again and a press and a release are both seen.
void TickForButtonChange(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds);
// Keys came: when the program waits for a tick rather than for a key (no
// text field is open), it gets a tick now to act on them, as a button change
// does; a text field reads them itself. True when a tick ran.
bool TickForKeys(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds);
// When the host must wake for the next tick: NoTickDue while the ticks may be
// held back until an input comes.
TickTime NextTickDue(Machine& pc, const TickSource& ticks);

}  // namespace host
