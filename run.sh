#!/usr/bin/env bash
# Builds Glyfo if needed and opens it on a working copy of the sample fonts,
# build/fonts: made from the build's samples the first time, kept as it is
# after, so that what you make stays and the source tree is never changed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps" build-essential cmake libsdl2-dev \
  libpng-dev zlib1g-dev libwoff-dev libfreetype-dev python3
# The programs alone, without the tests: the same tree makes the package.
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build/release" --target glyfo glyfo_sample_fonts -j"$(nproc)"
fonts=$here/build/fonts
if [ ! -d "$fonts" ]; then
  mkdir -p "$fonts.new"
  cp "$here"/build/release/sample-fonts/*.GLY "$fonts.new/"
  mv "$fonts.new" "$fonts"
fi
cd "$fonts"
exec "$here/build/release/glyfo"
