#!/usr/bin/env bash
# The Debian package: built by CPack from a configured and built tree, with no
# error from lintian, and working when unpacked into a root of its own: the
# unpacked glyfo answers --version, and the unpacked glyfo-font carries the
# unpacked sample fonts into other formats and back without a change to their
# glyphs, mode or palette. The sample fonts are exactly those the generator
# makes of the drawings in assets/fonts, whatever fonts/ holds. A tree with
# the tests off configures with GoogleTest and the test readers out of reach,
# and holds no test.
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
# lintian says it is root; that is no finding.
lintian --fail-on error "$package" 2> >(grep -v "running with root privileges" >&2) || Fail "lintian reports errors"

ROOT=$WORK/root
dpkg-deb -x "$package" "$ROOT"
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

# What an install builds: nothing of the tests is looked for, so a machine
# without GoogleTest (find_package refuses it here) configures.
bare=$WORK/no-tests
cmake -S "$SOURCE" -B "$bare" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; Fail "a tree with the tests off does not configure without GoogleTest"; }
targets=$(cmake --build "$bare" --target help)
for target in glyfo glyfo-font; do
  grep -q "^\.\.\. $target\$" <<<"$targets" || Fail "a tree with the tests off has no $target"
done
grep -q "_tests\$" <<<"$targets" && Fail "a tree with the tests off has test targets: $(grep "_tests\$" <<<"$targets" | xargs)"
[ ! -e "$bare/CTestTestfile.cmake" ] || Fail "a tree with the tests off has tests for ctest"
echo "a tree with the tests off: configures without GoogleTest, no test in it"
