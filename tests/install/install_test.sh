#!/usr/bin/env bash
# `cmake --install` into a prefix of its own, and what a user then meets: the
# files in their places, a valid desktop entry, manual pages that man reads and
# that say all the references in docs/ say, icons that show the glyph, and the
# command lines glyfo answers without a window.
#   install_test.sh BUILD-DIR SOURCE-DIR
set -u
BUILD=$1
SOURCE=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/glyfo-install-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
PREFIX=$WORK/prefix
FAILED=0

Fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; exit 1; }

for file in bin/glyfo bin/glyfo-font share/applications/glyfo.desktop share/man/man1/glyfo.1.gz \
  share/man/man1/glyfo-font.1.gz share/doc/glyfo/copyright share/doc/glyfo/changelog.gz; do
  [ -s "$PREFIX/$file" ] || Fail "$file is not installed"
done
for font in "$SOURCE"/fonts/*.GLY; do
  cmp -s "$font" "$PREFIX/share/glyfo/fonts/$(basename "$font")" || Fail "sample font $(basename "$font") is not installed"
done
# Only the fonts the build made of their drawings, whatever else fonts/ holds.
[ "$(cd "$PREFIX/share/glyfo/fonts" && ls -A)" = "$(cd "$BUILD/sample-fonts" && ls -A)" ] ||
  Fail "installed fonts: $(ls -A "$PREFIX/share/glyfo/fonts" | xargs), not those made of assets/fonts"
[ -x "$PREFIX/bin/glyfo" ] && [ -x "$PREFIX/bin/glyfo-font" ] || Fail "the programs are not executable"

desktop-file-validate "$PREFIX/share/applications/glyfo.desktop" || Fail "the desktop entry is not valid"
exec_line=$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/glyfo.desktop")
icon=$(sed -n 's/^Icon=//p' "$PREFIX/share/applications/glyfo.desktop")
[ "${exec_line%% *}" = glyfo ] || Fail "the desktop entry runs '$exec_line'"

# The manual pages: no warning from either formatter, a NAME line that whatis
# reads, and every word of the reference in the page as man shows it.
for page in glyfo glyfo-font; do
  gunzip -c "$PREFIX/share/man/man1/$page.1.gz" >"$WORK/$page.1"
  mandoc -T lint -W warning "$WORK/$page.1" || Fail "mandoc finds fault with $page(1)"
  warnings=$(MANWIDTH=80 man --warnings -l "$WORK/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || Fail "man warns about $page(1): $warnings"
  mandoc -T utf8 -O width=400 "$WORK/$page.1" | col -b >"$WORK/$page.txt"
  lexgrog "$WORK/$page.1" | grep -q ": \"$page - " || Fail "whatis cannot read the NAME of $page(1)"
  python3 - "$SOURCE/docs/$page.md" "$WORK/$page.txt" <<'PY' || Fail "$page(1) leaves out words of docs/$page.md"
import collections, re, sys
words = lambda text: collections.Counter(re.findall(r"[^\W_]+", text.lower()))
reference = open(sys.argv[1], encoding="utf-8").read()
shown = open(sys.argv[2], encoding="utf-8").read()
missing = words(reference) - words(shown)
missing.pop("sh", None)  # the fence's language
if missing:
    sys.exit("missing: " + ", ".join(sorted(missing)))
PY
done

# The icon at every size: the named one, square, and the glyph's ink where
# the glyph has it.
sizes=$(cd "$PREFIX/share/icons/hicolor" && ls -d */ | tr -d / | sort -n | tr '\n' ' ')
[ "$sizes" = "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 " ] || Fail "icon sizes: $sizes"
# ImageMagick reads the pictures: a reader we did not write.
python3 - "$PREFIX/share/icons/hicolor" "$icon" "$SOURCE/assets/builtin_font.txt" <<'PY' || Fail "the icons do not show the glyph"
import re, subprocess, sys
folder, name, drawing = sys.argv[1:]
text = open(drawing, encoding="utf-8").read()
rows = re.search(r"^71 G\n((?:[.#]{8}\n){8})", text, re.M).group(1).split()
ink = [(r, c) for r in range(8) for c in range(8) if rows[r][c] == "#"]
top, left = min(r for r, _ in ink), min(c for _, c in ink)
height, width = max(r for r, _ in ink) - top + 1, max(c for _, c in ink) - left + 1
for size in (16, 22, 24, 32, 48, 64, 128, 256):
    path = f"{folder}/{size}x{size}/apps/{name}.png"
    shape = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout
    assert shape == f"{size} {size}", f"{path}: {shape}"
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    cell = (size - 2 * max(1, size // 16)) // max(width, height)
    x0, y0 = (size - cell * width) // 2, (size - cell * height) // 2
    for r in range(height):
        for c in range(width):
            x, y = x0 + c * cell + cell // 2, y0 + r * cell + cell // 2
            red, green, blue, alpha = rgba[(y * size + x) * 4:(y * size + x) * 4 + 4]
            if (red + green + blue > 200) != (rows[top + r][left + c] == "#") or alpha != 255:
                sys.exit(f"{size} x {size}: cell {r},{c} is {(red, green, blue, alpha)}")
    if rgba[3] != 0:
        sys.exit(f"{size} x {size}: the corner is not transparent")
PY

# The command lines glyfo answers by itself, with no display to open a window on.
Run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="${RUN_HOME:-$WORK/home}" timeout 10 "$PREFIX/bin/glyfo" "$@" \
    >"$WORK/stdout" 2>"$WORK/stderr"
  CODE=$?
}
Expect() {  # CODE STDERR-LINES STDOUT-PATTERN ARGUMENTS...
  local code=$1 lines=$2 pattern=$3
  shift 3
  Run "$@"
  [ "$CODE" -eq "$code" ] || Fail "glyfo $*: exit code $CODE, not $code"
  [ "$(wc -l <"$WORK/stderr")" -eq "$lines" ] || Fail "glyfo $*: stderr is not $lines lines: $(cat "$WORK/stderr")"
  [ -z "$pattern" ] || grep -q -- "$pattern" "$WORK/stdout" || Fail "glyfo $*: stdout lacks '$pattern': $(cat "$WORK/stdout")"
}
mkdir -p "$WORK/home" "$WORK/bare"
Expect 0 0 "^Usage: glyfo \[DIR\]" --help
Expect 0 0 "^Sample fonts: $PREFIX/share/glyfo/fonts\$" --help
Expect 0 0 "^glyfo [0-9][0-9.]*\$" --version
[ "$(cat "$WORK/stdout")" = "glyfo $("$PREFIX/bin/glyfo-font" --version | cut -d' ' -f2)" ] ||
  Fail "glyfo and glyfo-font give different versions"
Expect 2 1 "" --bogus
grep -q "^glyfo: unknown option '--bogus'" "$WORK/stderr" || Fail "unknown option: $(cat "$WORK/stderr")"
Expect 2 1 "" "$WORK/no such directory"
grep -q "^glyfo: $WORK/no such directory: No such file or directory\$" "$WORK/stderr" || Fail "no DIR: $(cat "$WORK/stderr")"
Expect 2 1 "" "$PREFIX/bin/glyfo"
Expect 2 1 "" one two
Expect 1 1 "" "$WORK"
grep -q "^glyfo: no display" "$WORK/stderr" || Fail "no display: $(cat "$WORK/stderr")"
[ -e "$WORK/GLYFO.TMP" ] && Fail "glyfo started the editor without a display"
# A DISPLAY that names no server: our one line, and nothing from a driver tried after X.
(cd "$WORK" && env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY=:9973 HOME="$WORK/home" \
  timeout 10 "$PREFIX/bin/glyfo" >"$WORK/stdout" 2>"$WORK/stderr")
CODE=$?
[ "$CODE" -eq 1 ] || Fail "an unreachable display: exit code $CODE, not 1"
[ "$(cat "$WORK/stderr")" = "glyfo: cannot reach the display that DISPLAY names (:9973)" ] ||
  Fail "an unreachable display: $(cat "$WORK/stderr")"
[ -e "$WORK/GLYFO.TMP" ] && Fail "glyfo started the editor on an unreachable display"

# The user's font folder: made once with copies of the samples the user may
# change, and left as it is afterwards.
Expect 1 1 "" --user-fonts
for font in "$PREFIX"/share/glyfo/fonts/*; do
  copy="$WORK/home/Glyfo/$(basename "$font")"
  cmp -s "$font" "$copy" || Fail "--user-fonts did not copy $(basename "$font")"
  [ -w "$copy" ] || Fail "the copy of $(basename "$font") is not writable"
done
ls -A "$WORK/home" | grep -v '^Glyfo$' && Fail "--user-fonts left something beside the folder"
echo changed >"$WORK/home/Glyfo/LIGHT.GLY"
rm "$WORK/home/Glyfo/EMBER.GLY"
Expect 1 1 "" --user-fonts
[ "$(cat "$WORK/home/Glyfo/LIGHT.GLY")" = changed ] && [ ! -e "$WORK/home/Glyfo/EMBER.GLY" ] ||
  Fail "a later --user-fonts changed the folder"

# A home folder that is not there: one line naming the folder, and nothing made.
RUN_HOME=$WORK/gone Expect 1 1 "" --user-fonts
grep -q "^glyfo: cannot make $WORK/gone/Glyfo: No such file or directory\$" "$WORK/stderr" ||
  Fail "--user-fonts without a home folder: $(cat "$WORK/stderr")"
[ -e "$WORK/gone" ] && Fail "--user-fonts made a home folder"

# No samples beside the program (a build tree's glyfo): nothing is made, since
# an empty folder would be taken as the user's for good.
mv "$PREFIX/share/glyfo/fonts" "$WORK/samples-away"
RUN_HOME=$WORK/bare Expect 1 1 "" --user-fonts
mv "$WORK/samples-away" "$PREFIX/share/glyfo/fonts"
grep -q "^glyfo: no sample fonts at $PREFIX/share/glyfo/fonts to copy into $WORK/bare/Glyfo\$" "$WORK/stderr" ||
  Fail "--user-fonts without samples: $(cat "$WORK/stderr")"
[ -e "$WORK/bare/Glyfo" ] && Fail "--user-fonts without samples made the folder"
ls -A "$WORK/bare" | grep -q . && Fail "--user-fonts without samples left something in the home folder"

[ $FAILED -eq 0 ] && echo "installed under $PREFIX: ok"
exit $FAILED
