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

# The editor takes its inputs in the order they come: a wait is needed only
# for what the test then reads from outside (the title, the clipboard, a box).
Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }
Title() { xprop -id "$WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
TitleIs() { [ "$(Title)" = "$1" ]; }
AwaitTitle() {
  Await 5 TitleIs "$1" || Fail "the title is '$(Title)', not '$1' ($2)"
  echo "$2: $1"
}

AwaitTitle "Glyfo" "at start"
timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
ClickOn NewFontElement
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
expected=$(printf '40000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000')
ClipboardHolds() { art=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) && [ "$art" = "$1" ]; }
Await 5 ClipboardHolds "$expected" || Fail "the clipboard holds '$art'"
echo "copied: the clipboard holds the glyph's text art"

# Paste: text art put on the clipboard by another program lands in the glyph.
ClickOn NextGlyphElement  # the next glyph
printf '#......#\n........\n........\n........\n........\n........\n........\n#......#\n' >"$WORK/art.txt"
xclip -quiet -selection clipboard -i "$WORK/art.txt" 2>>"$WORK/xclip.log" &
XCLIP_PID=$!
Await 5 ClipboardHolds "$(cat "$WORK/art.txt")" || Fail "xclip did not take the clipboard"
Keys ctrl+v
# The title follows the frame that shows the paste.
AwaitTitle "*DEMO.GLY (~/run) - Glyfo" "pasted from the desktop"
kill "$XCLIP_PID" 2>/dev/null
wait "$XCLIP_PID" 2>/dev/null
TakeScreen "$WORK/pasted.png"
pixel() { convert "$WORK/pasted.png" -crop "1x1+$1+$2" +repage -depth 8 rgb:- | od -An -tu1 | xargs; }
ink=$(pixel "$(CellX 7)" "$(CellY 7)")
empty=$(pixel "$(CellX 3)" "$(CellY 3)")
[ "$ink" != "$empty" ] && [ "$ink" = "$(pixel "$(CellX 0)" "$(CellY 0)")" ] ||
  Fail "the pasted corners do not show ink ($ink against $empty)"

# A load: another font made, then DEMO.GLY picked from the list (".", "..", DEMO.GLY).
ClickOn NewFontElement
timeout 10 xdotool type --delay 40 other || Fail "xdotool could not type"
Keys Return
AwaitTitle "OTHER.GLY (~/run) - Glyfo" "another new font"
ClickOn ListDownElement
ClickOn ListDownElement
ClickOn OpenElement
AwaitTitle "DEMO.GLY (~/run) - Glyfo" "DEMO.GLY loaded"
Keys ctrl+z
AwaitTitle "OTHER.GLY (~/run) - Glyfo" "the load undone"

# A close with unsaved work asks; "Keep editing" (Escape) keeps it running...
ClickCell 2 2
AwaitTitle "*OTHER.GLY (~/run) - Glyfo" "an unsaved edit"
# The box by its title. SDL types the box's WM_NAME "UTF-8", which xdotool's
# search by name does not read, so the window tree is searched.
FindBox() { xwininfo -root -tree | awk '/"Unsaved changes - Glyfo"/ {print $1; exit}'; }
BoxShown() { BOX=$(FindBox) && [ -n "$BOX" ]; }
BoxGone() { [ -z "$(FindBox)" ]; }
# The box draws itself once it takes events, keys among them.
BoxDrawn() { Said "damage $((BOX))"; }
AskToClose() {
  timeout 5 "$CLOSE_REQUEST" "$WINDOW" || Fail "could not send the close request"
  Await 10 BoxShown || Fail "no question before closing over unsaved work"
  Await 5 BoxDrawn || Fail "the question was not drawn"
}
AskToClose
timeout 5 xdotool key --window "$BOX" Escape || Fail "xdotool could not answer"
Await 5 BoxGone || Fail "the question stayed after its answer"
# The editor goes on: it still draws the pointer where it is moved to.
read -r x y < <(PixelInWindow 250 150)
timeout 5 xdotool mousemove --window "$WINDOW" "$x" "$y" || Fail "xdotool could not move the pointer"
Await 5 ArrowAt 250 150 || Fail "the editor shows no pointer after Keep editing"
Running "$GLYFO_PID" || Fail "Keep editing ended the editor"
echo "kept editing"
# While a text field is open no save can write: no Save is offered, and
# Enter keeps editing.
ClickOn NewFontElement  # the new font's name field
AwaitIdle
AskToClose
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
Await 5 BoxGone || Fail "the question stayed after its answer"
AwaitIdle
Running "$GLYFO_PID" || Fail "Enter with a text field open ended the editor"
timeout 5 xdotool windowfocus --sync "$WINDOW" key Return || Fail "xdotool could not press Return"
AwaitIdle
AwaitTitle "*OTHER.GLY (~/run) - Glyfo" "kept editing with the name field open"
# Where a save can write (a font loaded or made), Enter is "Save". A save that
# fails (a directory now in the font's place) keeps the editor and the work.
mv "$RUN_DIR/OTHER.GLY" "$WORK/OTHER.GLY"
mkdir "$RUN_DIR/OTHER.GLY"
AskToClose
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
Await 5 BoxGone || Fail "the question stayed after its answer"
AwaitIdle
Running "$GLYFO_PID" || Fail "a failed save over the question ended the editor"
AwaitTitle "*OTHER.GLY (~/run) - Glyfo" "a failed save keeps the editor and the work"
SaysWhy() { grep -qF "glyfo: cannot save OTHER.GLY in $RUN_DIR: Is a directory" "$WORK/glyfo-stderr.log"; }
Await 5 SaysWhy || Fail "the failed save's cause is not on standard error"
# The font back in its place is a changed file (moved, its inode's change
# time is new): the first Save says so and keeps the editor...
rmdir "$RUN_DIR/OTHER.GLY"
mv "$WORK/OTHER.GLY" "$RUN_DIR/OTHER.GLY"
cp "$RUN_DIR/OTHER.GLY" "$WORK/before.gly"
AskToClose
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
Await 5 BoxGone || Fail "the question stayed after its answer"
AwaitIdle
Running "$GLYFO_PID" || Fail "a save over a changed file ended the editor"
# ...and the second writes over it, then closes.
AskToClose
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "saved and closed: exit code $EXIT_CODE"
cmp -s "$RUN_DIR/OTHER.GLY" "$WORK/before.gly" && Fail "Save over the question wrote nothing"
cmp -s "$RUN_DIR/OTHER.BAK" "$WORK/before.gly" || Fail "Save over the question kept no .BAK"
echo "saved and closed"

# The start-up font has no file: no Save, and Enter keeps editing as Escape
# does; "Close without saving" (the left button) ends it as the exit button does.
# Starts again, edits the start-up font and asks to close.
StartEditAndAsk() {
  GLYFO_LAUNCHER="env HOME=$WORK" StartGlyfo
  AwaitTitle "Glyfo" "started again"
  PickSwatch 4
  ClickCell 3 3
  AwaitTitle "*Glyfo" "an edit of the start-up font"
  Await 5 RecoveryCopyKept || Fail "no copy of the unsaved work"
  AskToClose
}
RecoveryCopyKept() { [ -n "$(ls "$XDG_STATE_HOME"/glyfo/recovery/R*.GLY 2>/dev/null)" ]; }
StartEditAndAsk
timeout 5 xdotool key --window "$BOX" Return || Fail "xdotool could not answer"
Await 5 BoxGone || Fail "the question stayed after its answer"
AwaitIdle
Running "$GLYFO_PID" || Fail "Enter without Save ended the editor"
AskToClose
# SDL draws no keyboard focus on its buttons: the left one is clicked, found
# as the first light pixel (its border) on the buttons' row of the picture.
read -r BOX_WIDTH BOX_HEIGHT < <(xwininfo -id "$BOX" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
import -window "$BOX" "$WORK/box.png" 2>>"$WORK/import.log" || Fail "no picture of the question"
row=$((BOX_HEIGHT - 27))
left=$(convert "$WORK/box.png" -crop "${BOX_WIDTH}x1+0+$row" +repage -depth 8 txt:- |
  awk -F'[,:() ]+' 'NR > 1 && $4 + 0 > 100 {print $1; exit}')
[ -n "$left" ] || Fail "no button found on the question"
timeout 5 xdotool mousemove --window "$BOX" $((left + 20)) "$row" click 1 || Fail "xdotool could not click"
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "closed without saving: exit code $EXIT_CODE"
RecoveryCopyKept && Fail "the copy of the unsaved work stayed after Close without saving"
echo "closed without saving"

# A close signal (a log-out) while the question waits for an answer ends the
# editor as the signal always does, without waiting for the answer, and the
# question's window and the editor's go with it.
StartEditAndAsk
kill -TERM "$GLYFO_PID"
AwaitExit 5
[ "$EXIT_CODE" -eq 0 ] || Fail "a close signal over the question: exit code $EXIT_CODE"
RecoveryCopyKept || Fail "a close signal lost the copy of the unsaved work"
WindowGone() { ! xwininfo -id "$WINDOW" >/dev/null 2>&1; }
Await 5 BoxGone || Fail "the question stayed after the close signal"
Await 5 WindowGone || Fail "the window stayed after the close signal"
echo "a close signal over the question ends the editor, its window and the question"
