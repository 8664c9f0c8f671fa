#!/usr/bin/env bash
# The window shows the editor's screen: a whole-number scale that fits the
# desktop, nearest-neighbour pixels, the driver's arrow at the driver's position.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

# The screen and the font's overview right of it (wider than tall).
content_width=$((320 + OVERVIEW_WIDTH))
[ $((WINDOW_WIDTH % content_width)) -eq 0 ] && [ $((WINDOW_HEIGHT % 200)) -eq 0 ] &&
  [ $((WINDOW_WIDTH / content_width)) -eq $((WINDOW_HEIGHT / 200)) ] ||
  Fail "window ${WINDOW_WIDTH}x${WINDOW_HEIGHT} is not a whole multiple of ${content_width}x200"
# Largest whole scale within 90% of the desktop.
fits_x=$((SCREEN_WIDTH * 9 / 10 / content_width)) fits_y=$((SCREEN_HEIGHT * 9 / 10 / 200))
expected_scale=$((fits_x < fits_y ? fits_x : fits_y))
[ "$SCALE" -eq "$expected_scale" ] || Fail "opened at scale $SCALE, expected $expected_scale"

# The screen as shown, at one to one, is the program's own start-up screen
# from the headless PC, with the driver's arrow where the driver puts it at reset.
(cd "$WORK" && "$DUMP_SCREEN" "$WORK/expected.png" >/dev/null) || Fail "cannot dump the start-up screen"
ArrowShown() {
  local arrow
  arrow=$(convert "$SCREEN" -format \
    '%[fx:round(255*p{160,100}.intensity)] %[fx:round(255*p{161,102}.intensity)] %[fx:round(255*p{164,108}.intensity)]' info:)
  [ "$arrow" = "0 255 255" ]
}
AwaitScreen "$WORK/expected.png" "rectangle 160,100 170,115" ArrowShown
echo "window ${WINDOW_WIDTH}x${WINDOW_HEIGHT}, scale $SCALE: ok"
