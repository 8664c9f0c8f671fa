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
// and of the keys; the pointer's place counts only while a button is down
// (a press is tested where it falls, a drag follows it, and the arrow is the
// host's to draw). So a tick that comes while the program waits (for a tick
// or a key) and finds the mouse's buttons at rest -- none down at the last
// position query nor for one now, wherever the pointer went -- changes
// nothing the program can see. Such a tick is held back: no handler runs and
// the program does not wake, but the BIOS tick count counts it, so the count
// stays true to the time. A held button or a drag gets every tick; a press
// gets its own at once, whose poll finds the pointer where it is. Ticks are
// held back only once a tick's handlers have polled the mouse, so a program
// that does not poll it from its tick handler gets every tick.
//
// The tick at once. An input the program follows as it comes does not wait
// for the period: it gets a tick of its own at once. A button change is such
// an input: its tick is counted as every tick is, and the period starts again
// from there. So is a pointer motion while a button is held -- the one state
// in which the program follows the pointer (slider and swatch drags, the
// waits for a release) -- but only when a poll now would answer other than
// the last one did, so a motion gets at most one tick per change the program
// can see. A drag's motions come many times a tick, so their ticks run
// between the beats: the handlers run, the BIOS does not count them, and the
// beat goes on, so the count stays true to the time however fast the pointer
// moves. A motion with no button held gets no tick: the hosts draw the arrow.
// Keys that come while the program waits for a tick, not for a key (no text
// field reads them), get a counted tick as a button change does, so that the
// main loop acts on a command key while the pointer rests; so does a glyph
// chosen in the host's view of the font, which also holds no tick back.

using TickTime = std::chrono::nanoseconds;  // on the host's clock
// 1193182 Hz divided by 65536: about 18.2 ticks a second.
constexpr TickTime TickPeriod{65536LL * 1'000'000'000LL / 1193182};
constexpr TickTime NoTickDue = TickTime::max();

struct TickSource {
  TickTime Next{0};       // when the next tick falls due
  uint64_t Run = 0;       // ticks whose handlers ran
  uint64_t HeldBack = 0;  // ticks counted but not run: they would have changed nothing
  uint64_t Late = 0;      // ticks that fell behind and ran as one with the tick after them
  uint64_t Between = 0;   // a drag's ticks, run between the beats and not counted
};

void StartTicks(TickSource& ticks, TickTime now);
// Whether a tick now would be held back; call with pc.Lock held.
bool TickMayBeHeldBack(Machine& pc);
// Runs or holds back every tick due by now. Ticks that fell behind while the mouse moves run as one, and the
// BIOS tick count counts them all. A tick that ran has been taken by the
// program when this returns (or settleMilliseconds have passed). True when a
// tick ran.
bool RunDueTicks(Machine& pc, TickSource& ticks, TickTime now, int settleMilliseconds);
// A late answer of the host's clipboard gets a counted tick too, so that the
// main loop takes it while the pointer rests.
enum class Input { ButtonChange, PointerMotion, KeyStroke, ClipboardAnswer };
// Whether the input gets its tick at once (above); call with pc.Lock held.
bool InputTicksAtOnce(Machine& pc, Input input);
// After the host fed the input to the machine: its own tick when it gets one,
// once the program waits again (or settleMilliseconds have passed), which the
// program has taken when this returns (or settleMilliseconds have passed), so
// that a press and a release are both seen. True when a tick ran.
bool TickForInput(Machine& pc, TickSource& ticks, Input input, TickTime now, int settleMilliseconds);
// When the host must wake for the next tick: NoTickDue while the ticks may be
// held back until an input comes.
TickTime NextTickDue(Machine& pc, const TickSource& ticks);

}  // namespace host
