#!/usr/bin/env bash
# Closing the window (the window manager's WM_DELETE_WINDOW request) ends the
# editor as the exit button does, with code 0: when idle, and while a button
# is held down (the editor then waits for its release).
. "$(dirname "$0")/lib.sh"
StartX

for state in idle holding; do
  StartGlyfo
  if [ $state = holding ]; then
    read -r x y < <(PixelInWindow 294 5)
    timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" mousedown 1 || Fail "xdotool could not press"
    sleep 0.2  # a few ticks, so the editor sees the press and waits for the release
  fi
  timeout 5 "$CLOSE_REQUEST" "$WINDOW" || Fail "could not send the close request"
  AwaitExit
  [ "$EXIT_CODE" -eq 0 ] || Fail "closed while $state: exit code $EXIT_CODE"
  [ $state = holding ] && timeout 5 xdotool mouseup 1
  echo "closed while $state: ok"
done
