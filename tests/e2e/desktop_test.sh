#!/usr/bin/env bash
# The window and the desktop: the title (read with xprop) names the file a
# save writes, with home as ~, and a * while there are unsaved changes,
# through a new font, an edit, a save, an undo back to the saved state and a
# load; copying puts the glyph on the desktop's clipboard as text art (read
# with xclip) and a paste takes such text from it; a close over unsaved work
# shows the desktop's question, and each answer does what it says.
. "$(dirname "$0")/lib.sh"
StartX
GLYFO_LAUNCHER="env HOME=$WORK" StartGlyfo

Settle() { sleep 0.3; }
Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; Settle; }
ClickAndSettle() { Click "$1" "$2"; Settle; }
Title() { xprop -id "$WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
AwaitTitle() {
  local deadline=$((SECONDS + 5))
  until [ "$(Title)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || Fail "the title is '$(Title)', not '$1' ($2)"
    sleep 0.05
  done
  echo "$2: $1"
}
CellX() { echo $((15 + 11 * $1 + 5)); }
CellY() { echo $((25 + 11 * $1 + 5)); }
ClickCell() { ClickAndSettle "$(CellX "$2")" "$(CellY "$1")"; }  # row, column
PickSwatch() { ClickAndSettle $((14 + 11 * ($1 % 8) + 5 + 1)) $((130 + 11 * ($1 / 8) + 5 + 1)); }

AwaitTitle "Glyfo" "at start"
timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
ClickAndSettle 276 4
timeout 10 xdotool type --delay 40 demo || Fail "xdotool could not type"
Keys Return
AwaitTitle "DEMO.GLY (~/run) - Glyfo" "a new font"
PickSwatch 4
ClickCell 0 0
AwaitTitle "*DEMO.GLY (~/run) - Glyfo" "an edit"
Keys ctrl+s
AwaitTitle "DEMO.GLY (~/run) - Glyfo" "saved with Ctrl+S"
ClickCell 1 1
AwaitTitle "*DEMO.GLY (~/run) - Glyfo" "another edit"
Keys ctrl+z
AwaitTitle "DEMO.GLY (~/run) - Glyfo" "undone back to what was saved"

# Copy: glyph 1 with its one cell of colour 4 is on the clipboard.
Keys ctrl+c
art=$(timeout 5 xclip -o -selection clipboard) || Fail "xclip read nothing"
expected=$(printf '40000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000')
[ "$art" = "$expected" ] || Fail "the clipboard holds '$art'"
echo "copied: the clipboard holds the glyph's text art"

# Paste: text art put on the clipboard by another program lands in the glyph.
ClickAndSettle 110 106  # the next glyph
printf '#......#\n........\n........\n........\n........\n........\n........\n#......#\n' >"$WORK/art.txt"
xclip -quiet -loops 1 -selection clipboard -i "$WORK/art.txt" 2>>"$WORK/xclip.log" &
XCLIP_PID=$!
sleep 0.3
Keys ctrl+v
kill "$XCLIP_PID" 2>/dev/null
wait "$XCLIP_PID" 2>/dev/null
import -window "$WINDOW" "$WORK/window.png" 2>>"$WORK/import.log" || Fail "no screenshot"
convert "$WORK/window.png" -crop "$((320 * SCALE))x$((200 * SCALE))+$OFFSET_X+$OFFSET_Y" +repage \
  -sample 320x200 "$WORK/pasted.png"
pixel() { convert "$WORK/pasted.png" -crop "1x1+$1+$2" +repage -depth 8 rgb:- | od -An -tu1 | xargs; }
ink=$(pixel "$(CellX 7)" "$(CellY 7)")
empty=$(pixel "$(CellX 3)" "$(CellY 3)")
[ "$ink" != "$empty" ] && [ "$ink" = "$(pixel "$(CellX 0)" "$(CellY 0)")" ] ||
  Fail "the pasted corners do not show ink ($ink against $empty)"
AwaitTitle "*DEMO.GLY (~/run) - Glyfo" "pasted from the desktop"

# A load: another font made, then DEMO.GLY picked from the list (".", "..", DEMO.GLY).
ClickAndSettle 276 4
timeout 10 xdotool type --delay 40 other || Fail "xdotool could not type"
Keys Return
AwaitTitle "OTHER.GLY (~/run) - Glyfo" "another new font"
ClickAndSettle 173 190
ClickAndSettle 173 190
ClickAndSettle 173 81
AwaitTitle "DEMO.GLY (~/run) - Glyfo" "DEMO.GLY loaded"
Keys ctrl+z
AwaitTitle "OTHER.GLY (~/run) - Glyfo" "the load undone"

# A close with unsaved work asks; "Keep editing" (Escape) keeps it running...
ClickCell 2 2
AwaitTitle "*OTHER.GLY (~/run) - Glyfo" "an unsaved edit"
# The box by its title. SDL types the box's WM_NAME "UTF-8", which xdotool's
# search by name does not read, so the window tree is searched.
FindBox() { xwininfo -root -tree | awk '/"Unsaved changes - Glyfo"/ {print $1; exit}'; }
AskToClose() {
  timeout 5 "$CLOSE_REQUEST" "$WINDOW" || Fail "could not send the close request"
  local deadline=$((SECONDS + 10))
  until BOX=$(FindBox) && [ -n "$BOX" ]; do
    [ $SECONDS -lt $deadline ] || Fail "no question before closing over unsaved work"
    sleep 0.05
  done
  sleep 0.3  # until it is drawn and takes keys
}
AskToClose
timeout 5 xdotool key --window "$BOX" Escape || Fail "xdotool could not answer"
sleep 1
Running "$GLYFO_PID" || Fail "Keep editing ended the editor"
[ -z "$(FindBox)" ] || Fail "the question stayed after its answer"
echo "kept editing"
# ...and "Close without saving" (Enter) ends it as the exit button does.
AskToClose
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "closed without saving: exit code $EXIT_CODE"
echo "closed without saving"

# A close signal (a log-out) while the question waits for an answer ends the
# editor as the signal always does, without waiting for the answer.
GLYFO_LAUNCHER="env HOME=$WORK" StartGlyfo
AwaitTitle "Glyfo" "started again"
PickSwatch 4
ClickCell 3 3
AwaitTitle "*Glyfo" "an edit of the start-up font"
AskToClose
kill -TERM "$GLYFO_PID"
AwaitExit 5
[ "$EXIT_CODE" -eq 0 ] || Fail "a close signal over the question: exit code $EXIT_CODE"
echo "a close signal over the question ends the editor"
# ...and the question's window and the editor's go with it.
deadline=$((SECONDS + 5))
until [ -z "$(FindBox)" ] && ! xwininfo -id "$WINDOW" >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || Fail "the question or the window stayed after the close signal"
  sleep 0.05
done
echo "the question and the window went with the editor"
