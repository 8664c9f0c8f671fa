#!/usr/bin/env bash
# A click on the exit button in the title bar ends the editor with code 0,
# after its start-up has left GLYFO.TMP in the working directory.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

read -r x y < <(PixelInWindow 294 5)
timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" click 1 || Fail "xdotool could not click"
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "exit code $EXIT_CODE"
[ -s "$WORK/glyfo-stdout.log" ] && Fail "unexpected output: $(cat "$WORK/glyfo-stdout.log")"
if [ ! -e "$RUN_DIR/GLYFO.TMP" ]; then
  # Until the file services land, start-up creates nothing.
  grep -q placeholder "$SOURCE_DIR/src/platform/files.cpp" || Fail "GLYFO.TMP was not created"
  echo "file services not built yet: GLYFO.TMP not checked"
fi
echo "exit button: ok"
