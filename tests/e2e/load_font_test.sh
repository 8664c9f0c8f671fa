#!/usr/bin/env bash
# Started among the sample fonts, the user steps down the list to the Colour
# font and loads it: the window then shows its glyph 0 in the grid and the
# preview, its palette in the swatches, its description and the smiley, as
# the headless PC shows them after the same three clicks.
. "$(dirname "$0")/lib.sh"
StartX
mkdir "$RUN_DIR/fonts"
cp "$SOURCE_DIR"/fonts/* "$RUN_DIR/fonts/"
StartGlyfo "$RUN_DIR/fonts"

# The list is ".", "..", EMBER.GLY, LIGHT.GLY: two steps down reach the
# Colour font, and the tick left of the name field loads it.
read -r -a down < <(Middle ListDownElement)
read -r -a open < <(Middle OpenElement)
ClickOn ListDownElement
ClickOn ListDownElement
ClickOn OpenElement
(cd "$WORK" && "$DUMP_SCREEN" "$WORK/expected.png" in "$SOURCE_DIR/fonts" \
  click "${down[@]}" click "${down[@]}" click "${open[@]}" >/dev/null) ||
  Fail "cannot dump the screen after loading"
AwaitScreen "$WORK/expected.png" "rectangle ${open[0]},${open[1]} $((open[0] + 11)),$((open[1] + 16))"  # the arrow
Running "$GLYFO_PID" || Fail "the editor ended"
[ -e "$RUN_DIR/fonts/GLYFO.TMP" ] || Fail "the editor did not start in the fonts directory"
cmp -s "$SOURCE_DIR/fonts/EMBER.GLY" "$RUN_DIR/fonts/EMBER.GLY" || Fail "loading changed the font file"
echo "Colour sample font loaded: ok"
