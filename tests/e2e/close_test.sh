#!/usr/bin/env bash
# Closing the window (the window manager's WM_DELETE_WINDOW request) ends the
# editor as the exit button does, with code 0: when idle, while a button is
# held down (the editor then waits for its release), and while the new font's
# name field waits for keys (and then nothing of the typed name is made).
. "$(dirname "$0")/lib.sh"
StartX

for state in idle holding typing; do
  StartGlyfo
  if [ $state = holding ]; then
    HoldButtonAt $(Middle PreviousGlyphElement)
  fi
  if [ $state = typing ]; then
    read -r x y < <(PixelInWindow $(Middle NewFontElement))
    timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" click 1 || Fail "xdotool could not click"
    timeout 5 xdotool windowfocus --sync "$WINDOW" type --delay 40 ab || Fail "xdotool could not type"
    AwaitIdle  # the field is open and has the keys
  fi
  timeout 5 "$CLOSE_REQUEST" "$WINDOW" || Fail "could not send the close request"
  AwaitExit
  [ "$EXIT_CODE" -eq 0 ] || Fail "closed while $state: exit code $EXIT_CODE"
  [ $state = holding ] && timeout 5 xdotool mouseup 1
  [ -e "$RUN_DIR/AB.GLY" ] && Fail "closed while typing, yet AB.GLY was made"
  echo "closed while $state: ok"
done
