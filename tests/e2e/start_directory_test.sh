#!/usr/bin/env bash
# `glyfo DIR` starts the editor in DIR, as starting it there does: the start-up
# file is made in DIR, not in the directory glyfo was started from, and the
# window shows the same file list as an editor started in DIR.
. "$(dirname "$0")/lib.sh"
StartX

DIR="$WORK/a folder"
mkdir "$DIR"
cp "$SOURCE_DIR"/fonts/*.GLY "$DIR"/
StartGlyfo "$DIR"
Await 5 test -e "$DIR/GLYFO.TMP" || Fail "no GLYFO.TMP in $DIR"
[ -e "$RUN_DIR/GLYFO.TMP" ] && Fail "the editor made GLYFO.TMP where glyfo was started"

# The file list of the shown screen against the headless PC's, started in DIR.
list="106x112+186+78"  # the file list, the first line included
"$DUMP_SCREEN" "$WORK/expected.png" in "$DIR" >/dev/null || Fail "cannot dump the start-up screen"
convert "$WORK/expected.png" -crop "$list" +repage "$WORK/expected-list.png"
ListShown() {
  TakeScreen "$WORK/screen.png"
  convert "$WORK/screen.png" -crop "$list" +repage "$WORK/list.png"
  same=$(compare -metric AE "$WORK/list.png" "$WORK/expected-list.png" null: 2>&1)
  [ "$same" = 0 ]
}
Await 5 ListShown || Fail "the file list differs from the one in $DIR ($same pixels)"
echo "started in $DIR: ok"
