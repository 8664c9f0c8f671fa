#!/usr/bin/env bash
# The window shows the editor's screen: a whole-number scale that fits the
# desktop, nearest-neighbour pixels, the driver's arrow at the driver's position.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

[ $((WINDOW_WIDTH % 320)) -eq 0 ] && [ $((WINDOW_HEIGHT % 200)) -eq 0 ] &&
  [ $((WINDOW_WIDTH / 320)) -eq $((WINDOW_HEIGHT / 200)) ] ||
  Fail "window ${WINDOW_WIDTH}x${WINDOW_HEIGHT} is not a whole multiple of 320x200"
# Largest whole scale within 90% of the desktop.
fits_x=$((SCREEN_WIDTH * 9 / 10 / 320)) fits_y=$((SCREEN_HEIGHT * 9 / 10 / 200))
expected_scale=$((fits_x < fits_y ? fits_x : fits_y))
[ "$SCALE" -eq "$expected_scale" ] || Fail "opened at scale $SCALE, expected $expected_scale"

# The screen as shown, at one to one. Sampled and box-averaged copies agree
# only when every scaled pixel is a uniform square.
# The expected picture is the program's own start-up screen, from the bench.
arrow_box="rectangle 160,100 170,115"  # where the driver puts the arrow at reset
(cd "$WORK" && "$DUMP_SCREEN" "$WORK/expected.png" >/dev/null) || Fail "cannot dump the start-up screen"
convert "$WORK/expected.png" -fill black -draw "$arrow_box" "$WORK/expected-masked.png"
deadline=$((SECONDS + 5))
for ((;;)); do
  import -window "$WINDOW" "$WORK/window.png" 2>>"$WORK/import.log" || Fail "no screenshot"
  convert "$WORK/window.png" -crop "$((320 * SCALE))x$((200 * SCALE))+$OFFSET_X+$OFFSET_Y" +repage \
    -sample 320x200 "$WORK/screen.png"
  convert "$WORK/window.png" -crop "$((320 * SCALE))x$((200 * SCALE))+$OFFSET_X+$OFFSET_Y" +repage \
    -scale 320x200 "$WORK/averaged.png"
  blurred=$(compare -metric AE "$WORK/screen.png" "$WORK/averaged.png" null: 2>&1)
  arrow=$(convert "$WORK/screen.png" -format \
    '%[fx:round(255*p{160,100}.intensity)] %[fx:round(255*p{161,102}.intensity)] %[fx:round(255*p{164,108}.intensity)]' info:)
  convert "$WORK/screen.png" -fill black -draw "$arrow_box" "$WORK/screen-masked.png"
  same=$(compare -metric AE "$WORK/screen-masked.png" "$WORK/expected-masked.png" null: 2>&1)
  [ "$blurred" = 0 ] && [ "$arrow" = "0 255 255" ] && [ "$same" = 0 ] && break
  [ $SECONDS -lt $deadline ] || {
    mkdir -p e2e-pictures && cp "$WORK/window.png" "$WORK/screen.png" "$WORK/expected.png" e2e-pictures/
    Fail "shown picture wrong (blurred pixels: $blurred; arrow: $arrow; differing pixels: $same);" \
      "see $(pwd)/e2e-pictures"
  }
  sleep 0.1
done
echo "window ${WINDOW_WIDTH}x${WINDOW_HEIGHT}, scale $SCALE: ok"
