#!/usr/bin/env bash
# Keys in the real window reach the editor as the PC's BIOS gives them: a new
# font's name typed with text, Ctrl+H (Backspace on a PC), Shift+F1 (scan code
# 84, "T"), the keypad's Home without Num Lock (71, "G"), Alt with the keypad
# digits 6 and 6 ("B" when Alt is let go), and keys the field ignores (Ctrl+Z,
# Alt+Up, Escape), then Enter: the font is named ATGB.GLY.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }

ClickOn NewFontElement
timeout 10 xdotool type --delay 40 "ab" || Fail "xdotool could not type"
Keys ctrl+h shift+F1 ctrl+z alt+Up Escape KP_Home
timeout 10 xdotool keydown --delay 40 Alt_L key --delay 40 KP_6 KP_6 keyup Alt_L || Fail "xdotool could not type Alt+66"
Keys Return
Await 5 test -f "$RUN_DIR/ATGB.GLY" || Fail "no ATGB.GLY; the directory holds: $(ls "$RUN_DIR" | xargs)"
[ "$(ls "$RUN_DIR" | grep -v GLYFO.TMP | xargs)" = ATGB.GLY ] || Fail "made $(ls "$RUN_DIR" | xargs)"
echo "typed ab, Ctrl+H, Shift+F1, Ctrl+Z, Alt+Up, Escape, keypad Home, Alt+66, Enter: ATGB.GLY"
