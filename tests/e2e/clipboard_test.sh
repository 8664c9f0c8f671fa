#!/usr/bin/env bash
# The desktop's clipboard as other programs hold it: a text sent in pieces
# (INCR) is pasted; one too large to be glyph art is refused and the editor's
# own copy pasted; an owner that does not answer does not hold the editor up
# (a click during the wait is drawn before the paste, which then pastes the
# editor's own copy), and an owner that never answers is given up on and
# still owns the clipboard afterwards.
# SELECTION_OWNER names the tests' clipboard owner (selection_owner.cpp).
. "$(dirname "$0")/lib.sh"
StartX
# A patience no loaded machine's owner runs out of: what these parts wait
# for is the owner's answers and the window's frames, never its give-up.
GLYFO_LAUNCHER="env GLYFO_CLIPBOARD_WAIT=600000" StartGlyfo

# The editor takes its inputs in the order they come: a wait is needed only
# for what the test then reads from the screen.
Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }
NextGlyph() { ClickOn NextGlyphElement; }
# The colours of the glyph grid's cells, row by row, as one line of 64 RGB
# triples, with the pointer away from the grid.
GridCells() {
  timeout 5 xdotool mousemove --window "$WINDOW" $(PixelInWindow 250 120) || Fail "xdotool could not move"
  TakeScreen "$WORK/grid.png"
  convert "$WORK/grid.png" -crop 88x88+15+25 +repage -sample 8x8 -depth 8 rgb:- | od -An -tu1 -v | xargs
}
Cell() { echo "$2" | awk -v n="$1" '{print $(3 * n + 1), $(3 * n + 2), $(3 * n + 3)}'; }  # cell n of the cells
# Waits until the grid shows what the command (given the cells) accepts.
GridShows() { CELLS=$(GridCells) && "$@" "$CELLS"; }
AwaitGrid() {
  local what=$1
  shift
  Await 10 GridShows "$@" || Fail "$what: the grid shows $CELLS"
  echo "$what"
}
Drawn() { [ "$(Cell 0 "$1")" != "$(Cell 9 "$1")" ]; }
CornersInked() { [ "$(Cell 0 "$1")" = "$(Cell 63 "$1")" ] && [ "$(Cell 0 "$1")" != "$(Cell 27 "$1")" ]; }
# The editor's own copy: the one cell of colour 4 at row 0, column 0.
OwnCopy() { [ "$(Cell 0 "$1")" = "$OWN_INK" ] && [ "$(Cell 9 "$1")" = "$EMPTY" ] && [ "$(Cell 63 "$1")" = "$EMPTY" ]; }
ClickOnly() { [ "$(Cell 27 "$1")" != "$EMPTY" ] && [ "$(Cell 0 "$1")" = "$EMPTY" ]; }
# An owner of ours; waits for it to own the clipboard.
StartOwner() {
  coproc OWNER { exec "$SELECTION_OWNER" "$@" 2>>"$WORK/owner.log"; }
  local line
  read -r -t 5 line <&"${OWNER[0]}" && [ "$line" = owner ] || Fail "the clipboard owner did not start ($*)"
}
StopOwner() { kill "$OWNER_PID" 2>/dev/null; wait "$OWNER_PID" 2>/dev/null; }

# The editor's own copy: one cell of colour 4 at row 0, column 0.
CopyOwnGlyph() {
  timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
  PickSwatch 4
  Click "$(CellX 0)" "$(CellY 0)"
  Keys ctrl+c
  AwaitGrid "a cell drawn and the glyph copied" Drawn
  OWN_INK=$(Cell 0 "$CELLS")
  EMPTY=$(Cell 9 "$CELLS")
}
CopyOwnGlyph

# Glyph art in pieces of 7 bytes.
NextGlyph
printf '#......#\n........\n........\n........\n........\n........\n........\n#......#\n' >"$WORK/art.txt"
StartOwner pieces "$WORK/art.txt" 7
Keys ctrl+v
AwaitGrid "a text sent in pieces is pasted" CornersInked
StopOwner

# Two megabytes in pieces of 64 KiB: no glyph art is so long.
NextGlyph
{ cat "$WORK/art.txt"; head -c $((2 << 20)) /dev/zero | tr '\0' ' '; } >"$WORK/large.txt"
StartOwner pieces "$WORK/large.txt" 65536
Keys ctrl+v
AwaitGrid "a text too large is refused and the editor's own copy pasted" OwnCopy
StopOwner

# An owner that holds its answer back: a click once it has been asked is
# drawn while the paste waits; its refusal then pastes the editor's own copy,
# which lands after the click as the one step an undo takes back.
NextGlyph
StartOwner held
Keys ctrl+v
read -r -t 10 line <&"${OWNER[0]}" && [ "$line" = asked ] || Fail "the paste did not ask the owner"
ClickCell 3 3
AwaitGrid "the click is drawn while the paste waits" ClickOnly
echo refuse >&"${OWNER[1]}"
AwaitGrid "the refused paste pastes the editor's own copy" OwnCopy
Keys ctrl+z
AwaitGrid "the paste was the step after the click" ClickOnly
StopOwner
Running "$GLYFO_PID" || Fail "the editor ended"

# An owner that never answers, with the patience a window has unless told:
# the paste gives up and pastes the editor's own copy, and takes nothing
# from the owner, which still owns the clipboard. A second editor, with
# copies of unsaved work of its own: the first one's would be offered.
KillGlyfo
GLYFO_LAUNCHER="env XDG_STATE_HOME=$WORK/state-default" StartGlyfo
CopyOwnGlyph
NextGlyph
StartOwner silent
Keys ctrl+v
AwaitGrid "the paste gives up and pastes the editor's own copy" OwnCopy
Running "$OWNER_PID" || Fail "the silent owner lost the clipboard: $(cat <&"${OWNER[0]}")"
echo "the silent owner still owns the clipboard"
StopOwner
Running "$GLYFO_PID" || Fail "the editor ended"
