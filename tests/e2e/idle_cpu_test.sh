#!/usr/bin/env bash
# An idle editor sleeps: with the pointer resting on the window and no key,
# neither of its threads wakes (under one context switch a second over 5 s,
# where the old tick woke them about 100 times a second) and its CPU time is
# nil. A move first gets its ticks, and the ticks stop again once it rests.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

read -r x y < <(PixelInWindow 200 100)
timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" || Fail "xdotool could not move the pointer"
AwaitIdle  # past start-up and the ticks of the move
# Five seconds in which the editor could end, and does not.
MeasureIdle() {
  local switches_before cpu_before switches_after cpu_after switches cpu_us
  switches_before=$(ContextSwitches "$GLYFO_PID")
  cpu_before=$(CpuNs "$GLYFO_PID")
  Await 5 Ended && Fail "the editor ended"
  switches_after=$(ContextSwitches "$GLYFO_PID")
  cpu_after=$(CpuNs "$GLYFO_PID")
  Running "$GLYFO_PID" || Fail "the editor ended"
  switches=$((switches_after - switches_before))
  cpu_us=$(((cpu_after - cpu_before) / 1000))
  echo "over 5 s idle$1: $switches context switches, ${cpu_us} us of CPU"
  [ "$switches" -lt 5 ] || Fail "the idle editor woke $switches times in 5 s$1"
  [ "$cpu_us" -lt 2000 ] || Fail "the idle editor used ${cpu_us} us of CPU in 5 s$1"
}
MeasureIdle ""

# With unsaved work the copy of it is written (at once, then at most once a
# second after a change); once it holds the last change, nothing wakes either.
CopySum() { cat "$XDG_STATE_HOME"/glyfo/recovery/R*.GLY 2>/dev/null | md5sum; }
CopyChanged() { [ "$(CopySum)" != "$1" ]; }
none=$(CopySum)
PickSwatch 4
ClickCell 0 0
Await 5 CopyChanged "$none" || Fail "no copy of the unsaved work"
first=$(CopySum)
ClickCell 0 1  # within the second: its write waits for the second's end
Await 5 CopyChanged "$first" || Fail "the copy did not take the second change"
timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" || Fail "xdotool could not move the pointer"
AwaitIdle
MeasureIdle " with unsaved work"
