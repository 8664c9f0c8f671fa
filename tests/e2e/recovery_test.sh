#!/usr/bin/env bash
# Work that survives a kill: while a font has unsaved changes the window keeps
# a recovery copy in the state directory, at most a second behind; after a
# SIGKILL the next start offers it, "Restore" (Enter) brings back the font
# with the killed run's glyphs, unsaved, and a save removes the copy;
# "Discard" (Escape) removes it. Each copy is checked to be a whole font.
. "$(dirname "$0")/lib.sh"
StartX
STATE=$WORK/state/glyfo/recovery
export GLYFO_LAUNCHER="env HOME=$WORK XDG_STATE_HOME=$WORK/state"

Title() { xprop -id "$WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
TitleIs() { [ "$(Title)" = "$1" ]; }
Copies() { ls "$STATE" 2>/dev/null | grep '\.gly$' | grep -v '\.kept\.gly$'; }
NoCopy() { [ -z "$(Copies)" ]; }
# The one copy, whole: a Colour font file's size and magic, and other than
# the bytes given (the copy before the last edit; a file that is not there
# for any copy).
TheCopy() { echo "$STATE/$(Copies | head -1)"; }
CopyOtherThan() {
  local c
  c=$(TheCopy)
  [ -f "$c" ] && [ "$(stat -c %s "$c")" = 12874 ] && [ "$(head -c 25 "$c" | tail -c 3)" = FNT ] &&
    ! cmp -s "$c" "$1"
}
CellX() { echo $((15 + 11 * $1 + 5)); }
CellY() { echo $((25 + 11 * $1 + 5)); }
PickSwatch() { Click $((14 + 11 * ($1 % 8) + 5 + 1)) $((130 + 11 * ($1 / 8) + 5 + 1)); }
FindBox() { xwininfo -root -tree | awk '/"Unsaved work - Glyfo"/ {print $1; exit}'; }
BoxShown() { BOX=$(FindBox) && [ -n "$BOX" ]; }
# Answers the question that comes before the window with the key given.
Answer() {
  ( Await 10 BoxShown && sleep 0.3 && xdotool key --window "$BOX" "$1" ) &
}

StartGlyfo
timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
Click 276 4  # a new font, saved empty
timeout 10 xdotool type --delay 40 font || Fail "xdotool could not type"
timeout 5 xdotool key Return || Fail "xdotool could not press Return"
Await 5 TitleIs "FONT.GLY (~/run) - Glyfo" || Fail "no new font: $(Title)"
NoCopy || Fail "a copy while nothing is unsaved: $(Copies)"
PickSwatch 4
Click "$(CellX 0)" "$(CellY 0)"
Await 5 CopyOtherThan "$RUN_DIR/FONT.GLY" || Fail "no recovery copy of the edit"
cp "$(TheCopy)" "$WORK/first.gly"
PickSwatch 9
Click "$(CellX 0)" "$(CellY 0)"
Await 5 CopyOtherThan "$WORK/first.gly" || Fail "the copy did not follow the edit"
kill -KILL "$GLYFO_PID"
AwaitExit
CopyOtherThan "$WORK/first.gly" || Fail "the kill took the copy"
cp "$(TheCopy)" "$WORK/killed.gly"
echo "killed with a copy a second behind at most"

# Restore: the font again, with the killed run's glyphs, unsaved; a save
# writes exactly them and removes the copy.
RestoreAndSave() {
  Answer Return
  StartGlyfo
  Await 5 TitleIs "*FONT.GLY (~/run) - Glyfo" || Fail "$1: not restored: $(Title)"
  timeout 5 xdotool windowfocus --sync "$WINDOW" key ctrl+s || Fail "xdotool could not save"
  Await 5 TitleIs "FONT.GLY (~/run) - Glyfo" || Fail "$1: not saved: $(Title)"
  cmp -s "$RUN_DIR/FONT.GLY" "$WORK/killed.gly" || Fail "$1: the saved font is not the killed run's work"
  Await 5 NoCopy || Fail "$1: the save left the copy: $(Copies)"
}
RestoreAndSave "the first kill"
echo "restored and saved"

# Kills at random moments of editing: each time the copy is a whole font at
# most a second behind the last edit before the kill, and a restore (saved at
# once, to be compared) gives its glyphs exactly.
# RECOVERY_KILLS sets their number (10 in the suite; 100 by hand, as
# docs/testing.md says).
KILLS=${RECOVERY_KILLS:-10}
for ((kill = 0; kill < KILLS; ++kill)); do
  PickSwatch $((RANDOM % 16))
  for ((edit = 0; edit < 4 + RANDOM % 8; ++edit)); do
    timeout 5 xdotool mousemove --window "$WINDOW" $(PixelInWindow "$(CellX $((RANDOM % 8)))" "$(CellY $((RANDOM % 8)))") \
      click 1 || Fail "xdotool could not click"
    sleep 0.0$((RANDOM % 10))
  done
  edited=$(Now)
  # Cells painted in the colour they had change nothing: then one more that does.
  if TitleIs "FONT.GLY (~/run) - Glyfo"; then
    PickSwatch $((kill % 2 ? 1 : 2))
    Click "$(CellX 7)" "$(CellY 7)"
    PickSwatch $((kill % 2 ? 3 : 4))
    Click "$(CellX 7)" "$(CellY 7)"
    edited=$(Now)
  fi
  sleep 0.$((RANDOM % 10))
  Await 5 CopyOtherThan "$WORK/no-such-file" || Fail "kill $kill: no copy of the edits"
  kill -KILL "$GLYFO_PID"
  AwaitExit
  CopyOtherThan "$WORK/no-such-file" || Fail "kill $kill: the copy is torn or gone"
  written=$(($(stat -c %.3Y "$(TheCopy)" | tr -d .)))
  cp "$(TheCopy)" "$WORK/killed.gly"
  RestoreAndSave "kill $kill"
  [ $((edited - written)) -le 1100 ] || Fail "kill $kill: the copy was $((edited - written)) ms behind the last edit"
  echo "kill $kill: the copy $((edited - written)) ms behind the last edit, restored exactly"
done
echo "$KILLS kills at random moments: each copy whole, at most a second behind, restored exactly"

# Discard: the copy goes, and the editor starts as always.
PickSwatch 5
Click "$(CellX 1)" "$(CellY 1)"
Await 5 CopyOtherThan "$WORK/killed.gly" || Fail "no copy of the second edit"
kill -KILL "$GLYFO_PID"
AwaitExit
Answer Escape
StartGlyfo
Await 5 TitleIs "Glyfo" || Fail "discarded, yet: $(Title)"
Await 5 NoCopy || Fail "Discard left the copy: $(Copies)"
echo "discarded"

# The exit button with unsaved work keeps the copy, up to date.
PickSwatch 6
Click "$(CellX 2)" "$(CellY 2)"
Click 294 5
AwaitExit
[ -n "$(Copies)" ] || Fail "the exit button took the unsaved work's copy"
echo "the exit button keeps the copy"

# That copy was of the start-up font, which belongs to no file: the next
# start says where it is kept, and no start offers it again.
Answer Return
StartGlyfo
Kept() { ls "$STATE" | grep -q '\.kept\.gly$'; }
Await 5 Kept || Fail "the start-up font's copy was not kept"
NoCopy || Fail "the kept copy is still offered: $(Copies)"
Click 294 5
AwaitExit
StartGlyfo  # no question: a window at once
Click 294 5
AwaitExit
echo "the start-up font's copy kept and said once"
