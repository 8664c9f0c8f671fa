#!/usr/bin/env bash
# In the real window a person draws: three cells painted in a colour picked
# from the swatches, then that colour's red slider dragged. The window shows
# what the headless PC shows after the same gestures, and differs from the start-up
# screen only where those controls and that colour are.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

# Screen pixels: swatch 1, cells (0, 0), (3, 4) and (7, 7), the red slider.
gestures=(click $(SwatchPoint 1) click $(CellX 0) $(CellY 0) click $(CellX 4) $(CellY 3)
  click $(CellX 7) $(CellY 7) drag 21 162 91 162)
inert="250 60"  # over no control; the arrow rests here for the screenshot

At() { PixelInWindow "$1" "$2"; }
Xdo() { timeout 5 xdotool "$@" || Fail "xdotool $*"; }
set -- "${gestures[@]}"
while [ $# -gt 0 ]; do
  case $1 in
    click)
      Xdo mousemove --window "$WINDOW" $(At "$2" "$3") click 1
      shift 3 ;;
    drag)
      Xdo mousemove --window "$WINDOW" $(At "$2" "$3")
      Await 5 ArrowAt "$2" "$3" || Fail "no arrow at $2, $3"
      Xdo mousedown 1
      Await 5 ArrowGoneAt "$2" "$3" || Fail "the slider's press was not seen"  # the drag has begun
      AwaitFrame Xdo mousemove --window "$WINDOW" $(At "$4" "$5")                 # the knob has followed
      Xdo mouseup 1
      shift 5 ;;
  esac
done
Xdo mousemove --window "$WINDOW" $(At $inert)

(cd "$WORK" && "$DUMP_SCREEN" "$WORK/start.png" >/dev/null &&
  "$DUMP_SCREEN" "$WORK/expected.png" "${gestures[@]}" >/dev/null) || Fail "cannot dump the headless PC's screens"
arrow="rectangle 250,60 262,76"
# Swatch 1, the selected-colour box, the grid, the preview, the three
# sliders and their values: the only places the gestures may change.
changed=(-draw "rectangle 25,130 34,139" -draw "rectangle 107,130 116,139" -draw "rectangle 15,25 101,111"
  -draw "rectangle 107,64 114,71" -draw "rectangle 15,160 100,191" -draw "rectangle 115,159 130,192")
Masked() { convert "$1" -fill black -draw "$arrow" "${@:3}" "$2"; }
Masked "$WORK/start.png" "$WORK/start-outside.png" "${changed[@]}"
Masked "$WORK/expected.png" "$WORK/expected-outside.png" "${changed[@]}"
[ "$(compare -metric AE "$WORK/start-outside.png" "$WORK/expected-outside.png" null: 2>&1)" = 0 ] ||
  Fail "the headless PC's gestures changed the screen outside the controls they used"
[ "$(compare -metric AE "$WORK/start.png" "$WORK/expected.png" null: 2>&1)" != 0 ] ||
  Fail "the headless PC's gestures changed nothing"

AwaitScreen "$WORK/expected.png" "$arrow"
Running "$GLYFO_PID" || Fail "the editor ended"
echo "editing in the window: ok"
