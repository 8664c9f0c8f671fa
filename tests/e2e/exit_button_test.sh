#!/usr/bin/env bash
# A left click on the exit button in the title bar ends the editor with code 0,
# after its start-up has left GLYFO.TMP in the working directory. A left click
# one pixel beside the button, or a right or middle click on it, does not.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

# The exit region starts at screen pixel 291 (its MouseState column is 290).
exit=$(Middle ExitElement)
for miss in "290 5 1" "$exit 3" "$exit 2"; do
  Click $miss
  AwaitIdle
  Running "$GLYFO_PID" || Fail "the click at $miss ended the editor"
done
Click $exit 1
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "exit code $EXIT_CODE"
[ -s "$WORK/glyfo-stdout.log" ] && Fail "unexpected output: $(cat "$WORK/glyfo-stdout.log")"
[ -e "$RUN_DIR/GLYFO.TMP" ] || Fail "GLYFO.TMP was not created"
echo "exit button: ok"
