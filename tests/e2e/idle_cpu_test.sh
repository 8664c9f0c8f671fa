#!/usr/bin/env bash
# An idle editor uses well under 1% of one core: over 5 s with the window
# open and no input, its CPU time stays below 50 ms.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

sleep 1  # past start-up
before=$(CpuTicks "$GLYFO_PID")
sleep 5
after=$(CpuTicks "$GLYFO_PID")
Running "$GLYFO_PID" || Fail "the editor ended"
hz=$(getconf CLK_TCK)
used_ms=$(((after - before) * 1000 / hz))
echo "CPU over 5 s idle: ${used_ms} ms"
[ "$used_ms" -lt 50 ] || Fail "idle editor used ${used_ms} ms of CPU in 5 s"
