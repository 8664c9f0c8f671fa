#!/usr/bin/env bash
# The overview of the font beside the screen, in the real window: every glyph
# of the Colour sample font as glyfo-font renders it at the window's scale; a
# click on a glyph gives what as many presses on the next-glyph arrow give; a
# painted cell and a slider drag show in the overview in the same frame as on
# the screen; the sample line draws what is typed into it; F12 hides and
# shows the overview, and the window remembers it.
. "$(dirname "$0")/lib.sh"
FONT_TOOL=$(dirname "$GLYFO")/glyfo-font
StartX
mkdir "$RUN_DIR/fonts"
cp "$SOURCE_DIR"/fonts/* "$RUN_DIR/fonts/"
StartGlyfo "$RUN_DIR/fonts"
S=$SCALE

Shot() { import -window "$WINDOW" "$WORK/window.png" 2>>"$WORK/import.log" || Fail "no screenshot"; }
# The window's colour at overview pixel (x, y) and at screen pixel (x, y).
OverviewAt() { echo "%[pixel:p{$((OVERVIEW_X + $1 * S + S / 2)),$((OVERVIEW_Y + $2 * S + S / 2))}]"; }
ScreenAt() { echo "%[pixel:p{$((OFFSET_X + $1 * S + S / 2)),$((OFFSET_Y + $2 * S + S / 2))}]"; }
Colours() { convert "$WORK/window.png" -format "$*" info:; }
# Waits, a screenshot at a time, until the command holds of the last one.
ShotHolds() { Shot && "$@"; }
AwaitShot() {
  local what=$1
  shift
  Await 5 ShotHolds "$@" || {
    mkdir -p e2e-pictures && cp "$WORK/window.png" e2e-pictures/overview-window.png
    for picture in render table sample sample-shown; do
      [ -e "$WORK/$picture.png" ] && cp "$WORK/$picture.png" "e2e-pictures/overview-$picture.png"
    done
    Fail "$what; see $(pwd)/e2e-pictures"
  }
}
Xdo() { timeout 5 xdotool "$@" || Fail "xdotool $*"; }
WindowIs() {
  read -r w h < <(xwininfo -id "$WINDOW" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  [ "$w" = "$1" ] && [ "$h" = "$2" ]
}
AwaitWindow() { Await 5 WindowIs "$1" "$2" || Fail "the window is ${w}x$h, not $1x$2"; }
ClickOverview() { Xdo mousemove --window "$WINDOW" $((OVERVIEW_X + $1 * S + S / 2)) $((OVERVIEW_Y + $2 * S + S / 2)) click 1; }

# Load the Colour sample font: the list is ".", "..", EMBER.GLY, LIGHT.GLY.
load=(click $(Middle ListDownElement) click $(Middle ListDownElement) click $(Middle OpenElement))
for ((i = 0; i < ${#load[@]}; i += 3)); do
  Click "${load[i + 1]}" "${load[i + 2]}"
done
(cd "$WORK" && "$DUMP_SCREEN" "$WORK/loaded.png" in "$SOURCE_DIR/fonts" "${load[@]}" >/dev/null) ||
  Fail "cannot dump the screen after loading"
# The arrow rests on the tick: its box is left out of the comparisons.
read -r x y < <(Middle OpenElement)
ARROW_BOX="rectangle $x,$y $((x + 11)),$((y + 16))"
AwaitScreen "$WORK/loaded.png" "$ARROW_BOX"

# Every glyph, pixel by pixel, against glyfo-font's render of codes 33 to 132
# at the same scale: the table cut into its cells, each without the line
# the frame may take, laid side by side as the render lays the characters.
codes=$(python3 -c 'print("".join(map(chr, range(33, 127))) + "\u2302\u00c7\u00fc\u00e9\u00e2\u00e4", end="")')
"$FONT_TOOL" render "$RUN_DIR/fonts/EMBER.GLY" "$codes" -o "$WORK/render.png" --scale "$S" 2>>"$WORK/render.log" ||
  Fail "glyfo-font cannot render the font"
TableAsRendered() {
  convert "$WORK/window.png" -crop "$((100 * S))x$((100 * S))+$((OVERVIEW_X + 4 * S))+$((OVERVIEW_Y + 4 * S))" +repage \
    -crop "$((10 * S))x$((10 * S))" +repage -shave "${S}x${S}" +append "$WORK/table.png" &&
    [ "$(compare -metric AE "$WORK/table.png" "$WORK/render.png" null: 2>&1)" = 0 ]
}
AwaitShot "the overview's glyphs differ from glyfo-font's render" TableAsRendered
# In a window taller than wide the overview is below the screen, at the same scale.
Xdo windowsize "$WINDOW" $((320 * S)) $(((200 + OVERVIEW_HEIGHT) * S))
AwaitWindow $((320 * S)) $(((200 + OVERVIEW_HEIGHT) * S))
LayOut
[ "$SCALE" = "$S" ] && [ "$OVERVIEW_Y" = $((OFFSET_Y + 200 * S)) ] || Fail "not laid out below at scale $S"
AwaitShot "the overview below the screen differs from glyfo-font's render" TableAsRendered
AwaitScreen "$WORK/loaded.png" "$ARROW_BOX"
Xdo windowsize "$WINDOW" $(((320 + OVERVIEW_WIDTH) * S)) $((200 * S))
AwaitWindow $(((320 + OVERVIEW_WIDTH) * S)) $((200 * S))
LayOut

# Glyph 42 (code 75, K) clicked in the overview: the screen as 42 presses on
# the next-glyph arrow leave it, the arrow where the last click left it.
ClickOverview 28 48
steps=()
for ((i = 0; i < 42; ++i)); do steps+=(click $(Middle NextGlyphElement)); done
(cd "$WORK" && "$DUMP_SCREEN" "$WORK/stepped.png" in "$SOURCE_DIR/fonts" "${load[@]}" "${steps[@]}" >/dev/null) ||
  Fail "cannot dump the screen after the steps"
AwaitScreen "$WORK/stepped.png" "$ARROW_BOX"

# A cell painted in colour 10: the screen's cell and the overview's pixel of
# glyph 42 in one picture, and so in one frame; then the red slider dragged
# with the button held, which changes register 10 in both.
PickSwatch 10
ClickCell 0 0
cell_and_glyph=$(printf "%s %s" "$(ScreenAt $((GRID[0] + 1)) $((GRID[1] + 1)))" "$(OverviewAt 25 45)") # up and left of the arrow
read -r x y < <(SwatchPoint 10)
swatch=$(ScreenAt "$x" "$y")
Painted() {
  read -r cell glyph shown < <(Colours "$cell_and_glyph $swatch")
  [ "$cell" = "$shown" ] && [ "$glyph" = "$cell" ]
}
AwaitShot "the painted cell is not in the overview in the same frame" Painted
before=$cell
# The red slider's trough, from screen_layout.h: its knob taken near the left and dragged to the middle.
read -r x1 y1 x2 y2 < <(grep -oE '"red slider", \{[0-9, ]+\}' "$LAYOUT" | grep -oE '[0-9]+' | xargs)
HoldButtonAt $((x1 + 18)) $(((y1 + y2) / 2))
Xdo mousemove --window "$WINDOW" $(PixelInWindow $(((x1 + x2) / 2 + 3)) $(((y1 + y2) / 2)))
Dragged() {
  read -r cell glyph < <(Colours "$cell_and_glyph")
  [ "$cell" != "$before" ] && [ "$glyph" = "$cell" ]
}
AwaitShot "the slider's colour is not in the overview in the same frame" Dragged
Xdo mouseup 1

# The sample line: its field takes the keys while it has the focus, and
# Ctrl+V pastes the desktop's clipboard into it.
ClickOverview 50 120
Xdo key --delay 20 $(printf 'BackSpace %.0s' $(seq 40))
Xdo type --delay 40 "J9 fox" # J: not the glyph painted above
sample="J9 fox" characters=6
SampleAsRendered() {
  convert "$WORK/window.png" -crop "$((characters * 8 * S))x$((8 * S))+$((OVERVIEW_X + 6 * S))+$((OVERVIEW_Y + 110 * S))" \
    +repage "$WORK/sample-shown.png" &&
    [ "$(compare -metric AE "$WORK/sample-shown.png" "$WORK/sample.png" null: 2>&1)" = 0 ]
}
AwaitSample() {
  "$FONT_TOOL" render "$RUN_DIR/fonts/EMBER.GLY" "$sample" -o "$WORK/sample.png" --scale "$S" --force \
    2>>"$WORK/render.log" || Fail "glyfo-font cannot render the sample"
  AwaitShot "the sample line does not show $1 as glyfo-font renders it" SampleAsRendered
}
AwaitSample "what was typed"
ClipboardHolds() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
printf ' \303\207a' >"$WORK/paste.txt" # " Ça"
xclip -quiet -selection clipboard -i "$WORK/paste.txt" 2>>"$WORK/xclip.log" &
Await 5 ClipboardHolds "$(cat "$WORK/paste.txt")" || Fail "xclip did not take the clipboard"
Xdo key ctrl+v
sample="J9 fox $(printf '\303\207')a" characters=9
AwaitSample "the text pasted"
# A click on the screen (on the panel, where no control is) gives the keys back.
Click 140 100

# F12 hides the overview (the window shrinks to the screen alone) and shows
# it again; the choice is remembered for the next start.
Xdo key --window "$WINDOW" F12
AwaitWindow $((320 * S)) $((200 * S))
grep -qx "overview hidden" "$XDG_CONFIG_HOME/glyfo/settings" || Fail "the hidden overview is not remembered"
Xdo key --window "$WINDOW" F12
AwaitWindow $(((320 + OVERVIEW_WIDTH) * S)) $((200 * S))
grep -qx "overview shown" "$XDG_CONFIG_HOME/glyfo/settings" || Fail "the shown overview is not remembered"
Xdo key --window "$WINDOW" F12
AwaitWindow $((320 * S)) $((200 * S))
OVERVIEW_SHOWN=0
LayOut
ClickOn ExitElement # which does not ask about the painted cell
AwaitExit
rm -rf "$XDG_STATE_HOME"  # whose recovery copy of it the next start would offer first
StartGlyfo "$RUN_DIR/fonts"
[ $((WINDOW_WIDTH % 320)) -eq 0 ] && [ $((WINDOW_WIDTH / 320 * 200)) -eq "$WINDOW_HEIGHT" ] ||
  Fail "started again at ${WINDOW_WIDTH}x$WINDOW_HEIGHT: the hidden overview was not remembered"
echo "overview: ok"
