#!/usr/bin/env bash
# The Debian package: built by CPack from a configured and built tree, with
# nothing lintian finds even when pedantic, a machine-readable copyright file
# true for what it holds, and working when unpacked into a root of its own: the
# unpacked glyfo answers --version, and the unpacked glyfo-font carries the
# unpacked sample fonts into other formats and back without a change to their
# glyphs, mode or palette. The sample fonts are exactly those the generator
# makes of the drawings in assets/fonts, whatever fonts/ holds. A tree with
# the tests off configures with GoogleTest out of reach, holds no test, and
# makes the same package with the README's command once ./run.sh built it.
#   package_test.sh BUILD-DIR [SOURCE-DIR]
set -eu
BUILD=$1
SOURCE=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/glyfo-package-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$BUILD" && cpack -G DEB -B "$WORK/out" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; Fail "cpack"; }
package=$(ls "$WORK"/out/glyfo_*.deb)
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
outside=$(dpkg-deb -c "$package" | awk '{print $6}' | grep -v '^\./$' | grep -v '^\./usr/' || true)
[ -z "$outside" ] || Fail "the package holds files outside /usr: $(echo $outside)"
depends=$(dpkg-deb -f "$package" Depends)
echo "depends: $depends"
# The window links Debian's shared SDL2, which dpkg-shlibdeps turns into the
# dependency on its package.
readelf -d "$BUILD/glyfo" | grep -q "NEEDED.*\[libSDL2-2\.0\.so\.0\]" || Fail "glyfo does not link the shared libSDL2"
grep -Eq "(^|, )libsdl2-2\.0-0( |,|$)" <<<"$depends" || Fail "the package does not depend on libsdl2-2.0-0"
# lintian, pedantic, finds nothing; that it runs as root is no finding.
findings=$(lintian --pedantic "$package" 2>&1 | grep -v "running with root privileges" || true)
[ -z "$findings" ] || Fail "lintian --pedantic finds: $findings"

ROOT=$WORK/root
dpkg-deb -x "$package" "$ROOT"

# The copyright file, read by Debian's own parser of the machine-readable
# format: every file of the package under a licence whose text it holds, the
# Glyfo developers' one the tree's LICENSE, and a program that holds GCC's
# C++ run-time (linked in, not loaded) under that run-time's licence too.
dpkg-deb -c "$package" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' >"$WORK/files"
for program in glyfo glyfo-font; do
  readelf -d "$ROOT/usr/bin/$program" | grep -q "NEEDED.*\[libstdc++" || echo "usr/bin/$program"
done >"$WORK/static-runtime"
/usr/bin/python3 - "$ROOT/usr/share/doc/glyfo/copyright" "$WORK/files" "$WORK/static-runtime" "$SOURCE/LICENSE" <<'PY' ||
import re, sys
from debian import copyright
text, files, static, license_file = sys.argv[1:]
document = copyright.Copyright(open(text, encoding="utf-8"), strict=True)
texts = {p.license.synopsis: p.license.text for p in document.all_license_paragraphs()}
def words(text):
    return re.sub(r"\s+", " ", text.replace("\n.\n", "\n")).strip()
ours = open(license_file, encoding="utf-8").read()
if "Expat" not in texts or words(texts["Expat"]) not in words(ours):
    sys.exit("the Expat licence's text is not that of LICENSE")
for name in open(files, encoding="utf-8").read().split():
    paragraph = document.find_files_paragraph(name)
    if paragraph is None:
        sys.exit(f"{name} is under no Files paragraph")
    for part in re.split(r" and | or ", paragraph.license.synopsis):
        if not (texts.get(part) or paragraph.license.text):
            sys.exit(f"{name}: the licence {part} has no text")
    if "Glyfo developers" not in paragraph.copyright:
        sys.exit(f"{name}: the Glyfo developers are not named")
for name in open(static, encoding="utf-8").read().split():
    if "GCC-exception" not in document.find_files_paragraph(name).license.synopsis:
        sys.exit(f"{name} holds GCC's C++ run-time, and its paragraph does not say so")
PY
  Fail "the copyright file is not true for the package"
echo "copyright: machine-readable, every file under a licence it holds"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ROOT/usr/bin/glyfo" --version) || Fail "glyfo --version failed"
[ "$version" = "glyfo $(dpkg-deb -f "$package" Version)" ] || Fail "glyfo --version says '$version'"
echo "unpacked: $version"

mkdir "$WORK/expected"
for drawing in "$SOURCE"/assets/fonts/*.txt; do
  stem=$(basename "$drawing" .txt)
  "$BUILD/make_font" "$drawing" "$WORK/expected/${stem^^}.GLY" >/dev/null || Fail "make_font $drawing"
done
packaged=$(cd "$ROOT/usr/share/glyfo/fonts" && ls -A)
[ "$packaged" = "$(cd "$WORK/expected" && ls -A)" ] ||
  Fail "the package's sample fonts are '$(echo $packaged)', not those made of assets/fonts"
for font in "$WORK"/expected/*; do
  cmp -s "$font" "$ROOT/usr/share/glyfo/fonts/$(basename "$font")" ||
    Fail "the packaged $(basename "$font") is not what make_font makes of its drawing"
done
echo "sample fonts: $(echo $packaged), as made of assets/fonts"

# A description holds the font's name and not a file's, so the 22 bytes before
# the magic are left out of the comparison.
cd "$WORK"
font_tool=$ROOT/usr/bin/glyfo-font
for trip in "LIGHT.GLY bdf" "LIGHT.GLY psf" "EMBER.GLY png --mode colour"; do
  read -r font format mode <<<"$trip"
  "$font_tool" export "$ROOT/usr/share/glyfo/fonts/$font" --to "$format" -o "trip.$format" ||
    Fail "glyfo-font cannot export $font to $format"
  "$font_tool" import "trip.$format" --from "$format" ${mode:+$mode} -o "BACK.GLY" --force ||
    Fail "glyfo-font cannot import $font from $format"
  cmp -s -i 22 "BACK.GLY" "$ROOT/usr/share/glyfo/fonts/$font" || Fail "$font through $format came back changed"
  echo "round trip of $font through $format: ok"
  rm -f "trip.$format" BACK.GLY
done

# The description's formats, as people call them, are each one that the
# packaged glyfo-font exports, and it sends the reader to the manual for all.
description=$(dpkg-deb -f "$package" Description | tr '\n' ' ' | tr -s ' ')
exports=" $("$font_tool" --help | sed -n 's/^export formats: \([^;]*\);.*/\1/p') "
for named in BDF=bdf PCF=pcf PSF=psf FNT=fnt "PNG sheets=png" BMFont=bmfont "C headers=c" TrueType=ttf \
  "colour (COLR)=colr" "OpenType bitmap=otb" WOFF2=woff2; do
  [[ $description == *"${named%=*}"* ]] || Fail "the description does not name ${named%=*}"
  [[ $exports == *" ${named#*=} "* ]] || Fail "the description names ${named%=*}, which glyfo-font does not export"
done
[[ $description == *"glyfo-font(1)"* ]] && [ -f "$ROOT/usr/share/man/man1/glyfo-font.1.gz" ] ||
  Fail "the description does not send its reader to glyfo-font(1)"
echo "description: each format it names is one glyfo-font exports"

# What an install builds: nothing of the tests is looked for, so a machine
# without GoogleTest (find_package refuses it here) configures. FreeType is
# glyfo-font's own now (it reads TrueType pixel fonts in), so it stays.
bare=$WORK/no-tests
cmake -S "$SOURCE" -B "$bare" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; Fail "a tree with the tests off does not configure without GoogleTest"; }
targets=$(cmake --build "$bare" --target help)
for target in glyfo glyfo-font; do
  grep -q "^\.\.\. $target\$" <<<"$targets" || Fail "a tree with the tests off has no $target"
done
grep -q "_tests\$" <<<"$targets" && Fail "a tree with the tests off has test targets: $(grep "_tests\$" <<<"$targets" | xargs)"
[ ! -e "$bare/CTestTestfile.cmake" ] || Fail "a tree with the tests off has tests for ctest"
echo "a tree with the tests off: configures without GoogleTest, no test in it"

# The README's package command from the tree ./run.sh leaves (the editor and
# the sample fonts built, nothing else): cpack builds the rest itself, with a
# job a core, and makes the same package.
cmake --build "$bare" --target glyfo glyfo_sample_fonts -j"${GLYFO_JOBS:-$(nproc)}" >"$WORK/bare-build.log" 2>&1 ||
  { cat "$WORK/bare-build.log"; Fail "the tree with the tests off does not build the editor"; }
started=$(date +%s%N)
(cd "$bare" && cpack -G DEB >"$WORK/bare-cpack.log" 2>&1) || { cat "$WORK/bare-cpack.log"; Fail "cpack in the tree ./run.sh builds"; }
took=$((($(date +%s%N) - started) / 1000000))
[ "$(dpkg-deb -c "$bare"/glyfo_*.deb | awk '{print $6}')" = "$(dpkg-deb -c "$package" | awk '{print $6}')" ] ||
  Fail "the package made in the tree ./run.sh builds holds other files"
echo "the package from the tree ./run.sh builds: the same files, in $((took / 1000)).$((took % 1000 / 100)) s"
