#!/usr/bin/env bash
# AltGr types the layout's third signs into the description, as the desktop
# does, under the German and the French layout: real key codes (108 is the
# right Alt, which these layouts make AltGr, ISO_Level3_Shift), as a person's
# keyboard sends them, not modifier flags. Each font is then saved with
# Ctrl+S and its file read back.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo
# Once the editor is connected: an X server with no client left resets its keymap.

Codes() { timeout 10 xdotool "$@" || Fail "xdotool could not press $*"; }
AltGr() { Codes keydown 108 key --delay 30 "$@" keyup 108; }

# Makes font NAME (one key code), types the third signs of the keys given
# into its description, saves it and waits for the file to begin with EXPECTED.
TypeThirdSigns() {
  local name=$1 file=$2 expected=$3
  shift 3
  ClickOn NewFontElement
  Codes key --delay 30 "$name" Return
  ClickOn DescriptionElement  # emptied, then the third signs
  Codes key --delay 20 $(printf 'BackSpace %.0s' $(seq 22))
  AltGr "$@"
  Codes key --delay 30 Return
  Codes keydown 37 key 39 keyup 37  # Ctrl+S
  Await 5 Begins "$file" "$expected" || Fail "$file begins with '$shown', not '$expected'"
}
Begins() {
  shown=$(head -c "${#2}" "$RUN_DIR/$1" 2>/dev/null)
  [ "$shown" = "$2" ]
}

setxkbmap de || Fail "setxkbmap de failed"
TypeThirdSigns 28 T.GLY '@[]{' 24 17 18 16  # AltGr with Q, 8, 9, 7
setxkbmap fr || Fail "setxkbmap fr failed"
TypeThirdSigns 30 U.GLY '@[]{' 19 14 20 13  # AltGr with 0, 5, ), 4
echo "AltGr typed @[]{ under de and fr"
