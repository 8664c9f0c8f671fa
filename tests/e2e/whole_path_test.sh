#!/usr/bin/env bash
# The whole path a person takes, in the real window, with the mouse and the
# keyboard: start in an empty directory; make a font by typing its name;
# draw cells in two colours, one of them by mistake and undone with Ctrl+Z;
# change a colour with a slider; type a description; copy the glyph with
# Ctrl+C and paste it into the next one with Ctrl+V; save; leave with the exit button. Then start again, load the
# font from the list, and find the grid, the preview, the palette and the
# description as they were. The file's bytes are checked by the offsets of
# the layout (gly_layout.py), not by the editor's own reader.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

# The editor takes its inputs in the order they come: the waits are for what
# the test reads from outside (the file, the screen) and within a drag.
MoveTo() {  # screen pixel x, y
  local at
  at=$(PixelInWindow "$1" "$2")
  timeout 5 xdotool mousemove --window "$WINDOW" $at || Fail "xdotool could not move the pointer"
}

Click() {  # screen pixel x, y
  MoveTo "$1" "$2"
  timeout 5 xdotool click 1 || Fail "xdotool could not click at $1, $2"
}

Type() { timeout 10 xdotool type --delay 40 "$1" || Fail "xdotool could not type $1"; }
Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }

# The screen as shown, one pixel a screen pixel, with the pointer parked in
# the file list, which the comparisons leave out: once the editor is quiet
# and the arrow is drawn there, every input before it has been shown.
Shot() {
  MoveTo 250 150
  AwaitIdle
  Await 5 ArrowAt 250 150 || Fail "no arrow where the pointer was parked"
  cp "$SCREEN" "$1"
}

Colour() {  # picture x y: "r g b", 8-bit
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 rgb:- | od -An -tu1 | xargs
}

# A screen pixel in a cell of the glyph grid, and the MouseState-shifted
# pixel that picks swatch k (the swatch press reads the pixel one up and one
# left of the pointer).

FONT=$RUN_DIR/DEMO.GLY
FontStartsWith() { [ -f "$FONT" ] && [ "$(head -c 22 "$FONT" 2>/dev/null | tr '\0' @)" = "$1" ]; }
AwaitFile() {  # waits until the font file starts with the description given (@ for a zero byte)
  Await 5 FontStartsWith "$1" || Fail "DEMO.GLY does not start with '$1'"
}

timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"

# A new font by its typed name: the file is made and the empty font saved in it.
ClickOn NewFontElement
Type demo
Keys Return
AwaitFile "Created by Glyfo V5.0@"

# Cells of glyph 1 in colours 4 and 9; then colour 9's red from its slider.
PickSwatch 4
ClickCell 2 3
ClickCell 7 0
PickSwatch 9
ClickCell 5 6
ClickCell 0 7  # a wrong click...
Keys ctrl+z    # ...undone
MoveTo 30 162
Await 5 ArrowAt 30 162 || Fail "no arrow on the slider"
timeout 5 xdotool mousedown 1 || Fail "xdotool could not press the slider"
Await 5 ArrowGoneAt 30 162 || Fail "the slider's press was not seen" # the drag has begun
for x in 40 50 60 70 80; do AwaitFrame MoveTo "$x" 162; done         # the knob follows each move
timeout 5 xdotool mouseup 1 || Fail "xdotool could not release the slider"

# The description, typed over the old one.
ClickOn DescriptionElement
Keys $(printf 'BackSpace %.0s' $(seq 21))
Type "Whole path"
Keys Return

# Glyph 1 copied into glyph 2, and back to glyph 1.
Keys ctrl+c
ClickOn NextGlyphElement
Keys ctrl+v
ClickOn PreviousGlyphElement

ClickOn SaveElement
AwaitFile "Whole path            "
Shot "$WORK/before.png"
ClickOn ExitElement
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "the exit button ended the editor with code $EXIT_CODE"

# What colour 9 looked like on the screen is what the file must hold.
read -r r g b < <(Colour "$WORK/before.png" "$(CellX 6)" "$(CellY 5)")
level() { echo $((($1 * 63 + 127) / 255)); }
changed="9=$(level "$r"),$(level "$g"),$(level "$b")"
[ "$changed" != "9=21,21,63" ] || Fail "the slider did not change colour 9"
[ "$(level "$g"),$(level "$b")" = "21,63" ] || Fail "the red slider changed more than red: $changed"
python3 "$SOURCE_DIR/tests/e2e/gly_layout.py" "$FONT" "$SOURCE_DIR/assets/editor_screen.pcx" "Whole path" \
  "1,2,3=4 1,7,0=4 1,5,6=9 2,2,3=4 2,7,0=4 2,5,6=9" "$changed" >"$WORK/layout.log" || Fail "DEMO.GLY is not what was drawn"

# Again: the list holds ".", ".." and DEMO.GLY; two steps down and select,
# then on to glyph 1, where the cells were drawn.
StartGlyfo
timeout 5 xdotool windowfocus --sync "$WINDOW" || true
ClickOn ListDownElement
ClickOn ListDownElement
ClickOn OpenElement
ClickOn NextGlyphElement
Shot "$WORK/after.png"

# Everything but the colour panel's selection (colour 9 then, 0 now), the
# file list and the pointer is as it was before leaving.
mask="-fill black -draw 'rectangle 0,150 131,199' -draw 'rectangle 104,127 120,142' -draw 'rectangle 168,76 319,199'"
for picture in before after; do
  eval convert "$WORK/$picture.png" "$mask" "$WORK/$picture-masked.png"
done
differing=$(compare -metric AE "$WORK/before-masked.png" "$WORK/after-masked.png" null: 2>&1)
if [ "$differing" != 0 ]; then
  mkdir -p e2e-pictures && cp "$WORK/before.png" "$WORK/after.png" e2e-pictures/
  Fail "$differing pixels differ after loading the font again; see $(pwd)/e2e-pictures"
fi
# And they are the colours drawn: the grid cells, the preview, the swatch.
red=$(Colour "$WORK/after.png" "$(CellX 3)" "$(CellY 2)")
blue=$(Colour "$WORK/after.png" "$(CellX 6)" "$(CellY 5)")
[ "$red" = "170 0 0" ] || Fail "cell 2,3 shows $red, not colour 4"
[ "$blue" = "$r $g $b" ] || Fail "cell 5,6 shows $blue, not the edited colour 9"
[ "$(Colour "$WORK/after.png" 110 66)" = "$red" ] || Fail "the preview does not show colour 4 at row 2, column 3"
[ "$(Colour "$WORK/after.png" 113 69)" = "$blue" ] || Fail "the preview does not show colour 9 at row 5, column 6"
[ "$(Colour "$WORK/after.png" 30 146)" = "$blue" ] || Fail "swatch 9 does not show the edited colour"
ClickOn ExitElement
AwaitExit
[ "$EXIT_CODE" -eq 0 ] || Fail "exit code $EXIT_CODE after loading"
echo "whole path: ok"
