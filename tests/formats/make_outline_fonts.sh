#!/bin/sh
# make_outline_fonts.sh GLYFO-FONT SAMPLES OUT: the outline fonts the reader
# tests check. OUT gets the sample fonts, the adversarial fonts of
# adversarial_fonts.py (checkerboards, edges, every colour), and every 8-pixel-high console font
# Debian installs, imported, each as NAME.GLY, NAME.ttf, and for a Colour
# font NAME-colour.ttf, and NAME.png, its glyphs as a sheet (the pixels the
# fonts must draw, for readers that see no .GLY). With MORE, a folder of
# other imported fonts (the real fonts' suite), those are made too.
set -eu
tool=$1 samples=$2 out=$3 more=${4:-}
rm -rf "$out"
mkdir -p "$out"
cp "$samples"/LIGHT.GLY "$samples"/EMBER.GLY "$out"/
if [ -n "$more" ]; then
  for font in "$more"/*.GLY; do cp "$font" "$out/real-$(basename "$font")"; done
fi
found=0
for psf in /usr/share/consolefonts/*.psf*; do
  # The glyph height: byte 3 of PSF1 (magic 36 04), the word at 24 of PSF2.
  set -- $(gzip -cdf "$psf" | od -An -tu1 -N28)
  if [ "$1 $2" = "54 4" ]; then height=$4; else height=$(( ${25} + 256 * ${26} )); fi
  [ "$height" = 8 ] || continue
  name=$(basename "$psf")
  name=${name%.gz}
  name=${name%.psf}
  if ! said=$("$tool" import "$psf" --from psf -o "$out/$name.GLY" 2>&1); then
    case $said in
      *"no glyph for any of codes"*) echo "$name has none of the codes: not made"; continue ;;  # braille
      *) echo "$said"; exit 1 ;;
    esac
  fi
  found=$((found + 1))
done
# The sample fonts as WOFF2 too, for the browser.
"$tool" export "$out/LIGHT.GLY" --to woff2 -o "$out/LIGHT.woff2"
"$tool" export "$out/EMBER.GLY" --to colr-woff2 -o "$out/EMBER-colr.woff2"
# The fonts no renderer setting may distort: checkerboards, edges, every colour.
python=/usr/bin/python3  # the system's, where Debian's PIL is
[ -x "$python" ] || python=python3
"$python" "$(dirname "$0")/adversarial_fonts.py" "$out/adversarial"
"$tool" import "$out/adversarial/checkers.yaff" -o "$out/CHECKERS.GLY"
"$tool" import "$out/adversarial/edges.yaff" -o "$out/EDGES.GLY"
"$tool" import "$out/adversarial/colours.png" --mode colour -o "$out/COLOURS.GLY"
[ "$found" -ge 10 ] || { echo "only $found 8-pixel-high console fonts in /usr/share/consolefonts (console-data, console-setup-linux)"; exit 1; }
for font in "$out"/*.GLY; do
  base=${font%.GLY}
  "$tool" export "$font" --to ttf -o "$base.ttf"
  "$tool" export "$font" --to png -o "$base.png"
  if "$tool" info "$font" | grep -q '^mode: *Colour'; then "$tool" export "$font" --to colr -o "$base-colour.ttf"; fi
done
echo "$found console fonts, the 2 sample fonts${more:+ and $(ls "$more"/*.GLY | wc -l) real fonts} made into outline fonts"
