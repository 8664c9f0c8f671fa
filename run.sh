#!/usr/bin/env bash
# Builds Glyfo if needed and opens it on a working copy of the sample fonts,
# build/fonts: made from the build's samples the first time, kept as it is
# after, so that what you make stays and the source tree is never changed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps" build-essential cmake libgtest-dev libsdl2-dev \
  libpng-dev zlib1g-dev libfreetype-dev dpkg-dev
# SDL built lean from Debian's source starts the window sooner; without the
# source at hand (no apt, no network) the system's SDL2 does the same job.
sdl_source=$("$here/tools/debian-source" libsdl2 "$here/build/deps" 2>/dev/null) ||
  { echo "run.sh: no SDL2 source to be had; building with the system's SDL2" >&2; sdl_source=""; }
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release -DGLYFO_SDL_SOURCE="$sdl_source" >/dev/null
cmake --build "$here/build/release" --target glyfo glyfo_sample_fonts -j"$(nproc)"
fonts=$here/build/fonts
if [ ! -d "$fonts" ]; then
  mkdir -p "$fonts.new"
  cp "$here"/build/release/sample-fonts/*.GLY "$fonts.new/"
  mv "$fonts.new" "$fonts"
fi
cd "$fonts"
exec "$here/build/release/glyfo"
