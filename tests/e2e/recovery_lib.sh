# What the recovery tests share: the title, the list's load of LIGHT.GLY, the
# copies in the state directory and the boxes shown before the window.
GLYFO_FONT=$(dirname "$GLYFO")/glyfo-font
COPIES=$XDG_STATE_HOME/glyfo/recovery

Keys() { timeout 10 xdotool key --delay 40 "$@" || Fail "xdotool could not press $*"; }
Title() { xprop -id "$WINDOW" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
TitleIs() { [ "$(Title)" = "$1" ]; }
AwaitTitle() {
  Await 5 TitleIs "$1" || Fail "the title is '$(Title)', not '$1' ($2)"
}

# The list holds ".", ".." and LIGHT.GLY, the one font of the run directory.
LoadLight() {
  timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
  ClickOn ListDownElement
  ClickOn ListDownElement
  ClickOn OpenElement
  AwaitTitle "LIGHT.GLY ($RUN_DIR) - Glyfo" "LIGHT.GLY loaded"
}

# The window's copies (R...) now, one a line.
Copies() { ls "$COPIES"/R*.GLY 2>/dev/null; }
HasCopy() { [ -n "$(Copies)" ]; }
NoCopy() { [ -z "$(Copies)" ]; }
OneCopy() { Copies | head -1; }

# The one copy holds LIGHT.GLY as it is in the run directory with the cells
# of glyph 0 given ("row,column") toggled, and the file it belongs to.
CopyHolds() {
  local copy
  copy=$(OneCopy)
  [ -n "$copy" ] && [ "$(Copies | wc -l)" = 1 ] || return 1
  python3 - "$copy" "$RUN_DIR/LIGHT.GLY" "$RUN_DIR" "$@" <<'PY'
import sys
copy, base, directory, *cells = sys.argv[1:]
data, font = open(copy, "rb").read(), bytearray(open(base, "rb").read()[:826])
for cell in cells:
    row, column = map(int, cell.split(","))
    font[26 + row] ^= 0x80 >> column
trailer = data[826:].decode("latin-1")
sys.exit(0 if data[:826] == bytes(font) and f"\ndirectory {directory}\n" in trailer
         and "\nname LIGHT.GLY\n" in trailer and trailer.endswith("\nend\n") else 1)
PY
}

# A box of the editor's by its title (SDL types its WM_NAME "UTF-8", which
# xdotool's search by name does not read, so the window tree is searched).
FindBox() { xwininfo -root -tree | awk -v title="\"$1\"" 'index($0, title) {print $1; found = 1; exit} END {exit !found}'; }
BoxShown() { BOX=$(FindBox "$1"); }
BoxGone() { ! FindBox "$1" >/dev/null; }
# The key goes to the box until it has taken it and gone.
KeyGone() {
  timeout 5 xdotool key --window "$BOX" "$2" 2>/dev/null
  BoxGone "$1"
}
AnswerBox() {
  Await 10 BoxShown "$1" || Fail "no box '$1'"
  Await 10 KeyGone "$1" "$2" || Fail "the box '$1' did not take $2"
}
