#!/usr/bin/env bash
# Keys in the real window reach the editor as the PC's BIOS gives them: a new
# font's name typed with text, Ctrl+H (Backspace on a PC), Shift+F1 (scan code
# 84, "T"), the keypad's Home without Num Lock (71, "G"), and keys the field
# ignores (Ctrl+Z, Alt+Up, Escape), then Enter: the font is named ATG.GLY.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }

Click 276 4  # the new font button
sleep 0.3
timeout 10 xdotool type --delay 40 "ab" || Fail "xdotool could not type"
Keys ctrl+h shift+F1 ctrl+z alt+Up Escape KP_Home Return
deadline=$((SECONDS + 5))
until [ -f "$RUN_DIR/ATG.GLY" ]; do
  [ $SECONDS -lt $deadline ] || Fail "no ATG.GLY; the directory holds: $(ls "$RUN_DIR" | xargs)"
  sleep 0.05
done
[ "$(ls "$RUN_DIR" | grep -v GLYFO.TMP | xargs)" = ATG.GLY ] || Fail "made $(ls "$RUN_DIR" | xargs)"
echo "typed ab, Ctrl+H, Shift+F1, Ctrl+Z, Alt+Up, Escape, keypad Home, Enter: ATG.GLY"
