#!/usr/bin/env bash
# The window's copy of unsaved work: a kill leaves it, the next start offers
# it, "Restore" puts the work back on its font (unsaved until Ctrl+S, which
# writes exactly those glyphs and removes the copy), "Discard" removes it, an
# undo back to the saved state removes it, work on the start-up font is kept
# and said where, and a copy a running window holds is not offered.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/recovery_lib.sh"
StartX

cp "$SOURCE_DIR/fonts/LIGHT.GLY" "$RUN_DIR/LIGHT.GLY"
cp "$RUN_DIR/LIGHT.GLY" "$WORK/original.gly"
LOADED="LIGHT.GLY ($RUN_DIR) - Glyfo"

StartGlyfo
LoadLight
ClickCell 0 0
ClickCell 3 5
AwaitTitle "*$LOADED" "two edits"
Await 5 CopyHolds 0,0 3,5 || Fail "no recovery copy holds the two edits"
cp "$(OneCopy)" "$WORK/kept.gly"
KillGlyfo

# Restore: the font loaded, the work on top, nothing written.
LaunchGlyfo
AnswerBox "Unsaved work - Glyfo" Return
WatchGlyfo
AwaitTitle "*$LOADED" "restored"
cmp -s "$RUN_DIR/LIGHT.GLY" "$WORK/original.gly" || Fail "the restore wrote the font"
Keys ctrl+z
AwaitTitle "$LOADED" "the restore undone in one step"
Await 5 NoCopy || Fail "the copy stayed after an undo back to the saved state"
Keys ctrl+y
AwaitTitle "*$LOADED" "the restore redone"
Await 5 CopyHolds 0,0 3,5 || Fail "the redone work has no copy"
Keys ctrl+s
AwaitTitle "$LOADED" "saved"
cmp -s <(head -c 826 "$RUN_DIR/LIGHT.GLY") <(head -c 826 "$WORK/kept.gly") ||
  Fail "the saved font is not the kept work"
Await 5 NoCopy || Fail "the copy stayed after a save"
echo "restored and saved: the glyphs exactly, the copy gone"

# Discard: the editor starts as ever, the copy goes.
ClickCell 7 7
Await 5 CopyHolds 7,7 || Fail "no copy of the next edit"
KillGlyfo
LaunchGlyfo
AnswerBox "Unsaved work - Glyfo" Escape
WatchGlyfo
AwaitTitle "Glyfo" "discarded"
NoCopy || Fail "the copy stayed after Discard"
echo "discarded"

# Work on the start-up font belongs to no file: kept, said where, not offered again.
PickSwatch 4
ClickCell 1 1
AwaitTitle "*Glyfo" "an edit of the start-up font"
Await 5 HasCopy || Fail "no copy of the start-up font's work"
KillGlyfo
LaunchGlyfo
AnswerBox "Unsaved work kept - Glyfo" Return
WatchGlyfo
kept=$(ls "$XDG_STATE_HOME"/glyfo/recovery/K*.GLY 2>/dev/null)
[ -n "$kept" ] || Fail "the start-up font's work was not kept"
grep -qF "unsaved work kept in $kept" "$WORK/glyfo-stderr.log" || Fail "standard error does not say where the work lies"
timeout 5 "$GLYFO_FONT" info "$kept" >"$WORK/kept-info.log" || Fail "glyfo-font cannot read the kept copy"
KillGlyfo
StartGlyfo  # no box: the kept copy is not offered again
echo "start-up font's work kept in $kept"

# A second window: the first's copy is its own, not offered.
LoadLight
ClickCell 2 2
Await 5 CopyHolds 2,2 || Fail "no copy of the first window's work"
FIRST_PID=$GLYFO_PID
StartGlyfo
FindBox "Unsaved work - Glyfo" >/dev/null && Fail "the running window's copy was offered"
Running "$FIRST_PID" || Fail "the first window ended"
HasCopy || Fail "the running window's copy went"
kill -KILL "$FIRST_PID"
echo "a running window's copy is not offered"

# The exit button asks nothing and leaves the copy of unsaved work for the next start.
PickSwatch 4
ClickCell 4 4
AwaitTitle "*Glyfo" "an edit in the second window"
TwoCopies() { [ "$(Copies | wc -l)" = 2 ]; }
Await 5 TwoCopies || Fail "no copy of the second window's work"
ClickOn ExitElement
AwaitExit
TwoCopies || Fail "the exit button took the copy of the unsaved work"
echo "the exit button keeps the copy"

# Work on a font whose file is gone by the next start is kept, not offered.
rm -f "$COPIES"/R*.GLY
StartGlyfo
LoadLight
ClickCell 6 6
Await 5 CopyHolds 6,6 || Fail "no copy of the edit"
KillGlyfo
mv "$RUN_DIR/LIGHT.GLY" "$WORK/away.gly"
LaunchGlyfo
AnswerBox "Unsaved work kept - Glyfo" Return
WatchGlyfo
NoCopy || Fail "the copy of a font that is gone is still offered"
grep -lx "name LIGHT.GLY" "$COPIES"/K*.GLY >/dev/null || Fail "the work on the font that is gone was not kept"
echo "work on a font that is gone is kept"
