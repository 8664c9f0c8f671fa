#!/usr/bin/env bash
# The window carries the program's icon for task bars: _NET_WM_ICON (read
# with xprop) holds one icon whose size and every pixel are those of the
# desktop icon of that size the build drew (read with ImageMagick).
#   GLYFO_ICON: that icon's PNG
. "$(dirname "$0")/lib.sh"
[ -s "${GLYFO_ICON:-}" ] || Fail "no icon at '${GLYFO_ICON:-}'"
StartX
StartGlyfo

# The property as numbers: width, height, then one ARGB pixel a number.
Icon() { xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p'; }
HasIcon() { [ -n "$(Icon)" ]; }
Await 5 HasIcon || Fail "the window has no _NET_WM_ICON"
Icon >"$WORK/icon.txt"
read -r width height < <(identify -format '%w %h' "$GLYFO_ICON")
convert "$GLYFO_ICON" -depth 8 rgba:"$WORK/expected.rgba" || Fail "ImageMagick cannot read $GLYFO_ICON"

python3 - "$WORK/icon.txt" "$WORK/expected.rgba" "$width" "$height" "$WORK/shown.rgba" <<'PY' || {
import sys
values = [int(v) for v in open(sys.argv[1]).read().replace(",", " ").split()]
expected = open(sys.argv[2], "rb").read()
width, height = int(sys.argv[3]), int(sys.argv[4])
if values[:2] != [width, height]:
    sys.exit(f"the icon is {values[0]} x {values[1]}, the drawn one {width} x {height}")
if len(values) != 2 + width * height:
    sys.exit(f"_NET_WM_ICON holds {len(values)} numbers: more than one icon, or a short one")
shown = bytearray()
for argb in values[2:]:
    shown += bytes(((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24))
open(sys.argv[5], "wb").write(shown)
differing = sum(shown[i:i + 4] != expected[i:i + 4] for i in range(0, len(expected), 4))
if differing:
    sys.exit(f"{differing} of the icon's pixels differ from the drawn icon's")
PY
  if [ -s "$WORK/shown.rgba" ]; then
    mkdir -p e2e-pictures
    convert -size "${width}x${height}" -depth 8 rgba:"$WORK/shown.rgba" e2e-pictures/icon-shown.png
    cp "$GLYFO_ICON" e2e-pictures/icon-expected.png
  fi
  Fail "the window's icon is not the drawn one; see $(pwd)/e2e-pictures"
}
echo "_NET_WM_ICON: ${width} x ${height}, every pixel the drawn icon's: ok"
