#!/usr/bin/env bash
# SIGINT (Ctrl+C in a terminal), SIGTERM (a log-out, a kill) and SIGHUP (a
# closed terminal) end the editor as the exit button does, with code 0 and
# nothing written: when idle, and while a button is held down.
. "$(dirname "$0")/lib.sh"
StartX

for signal in INT TERM HUP; do
  for state in idle holding; do
    # A shell starts background jobs with SIGINT ignored; a terminal would not.
    GLYFO_LAUNCHER="env --default-signal=$signal" StartGlyfo
    if [ $state = holding ]; then
      HoldButtonAt $(Middle PreviousGlyphElement)
    else
      AwaitIdle  # past the first ticks: the editor sleeps until an input comes
    fi
    kill -s "$signal" "$GLYFO_PID"
    AwaitExit
    [ "$EXIT_CODE" -eq 0 ] || Fail "SIG$signal while $state: exit code $EXIT_CODE"
    [ -s "$WORK/glyfo-stdout.log" ] && Fail "SIG$signal while $state wrote: $(cat "$WORK/glyfo-stdout.log")"
    [ $state = holding ] && timeout 5 xdotool mouseup 1
    echo "SIG$signal while $state: ok"
  done
done

# Started with SIGINT ignored (as nohup and background jobs are), it keeps ignoring it.
GLYFO_LAUNCHER="env --ignore-signal=INT" StartGlyfo
kill -s INT "$GLYFO_PID"
AwaitIdle
Running "$GLYFO_PID" || Fail "an ignored SIGINT ended the editor"
kill -s TERM "$GLYFO_PID"
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "SIGTERM after an ignored SIGINT: exit code $EXIT_CODE"
echo "ignored SIGINT stays ignored: ok"
