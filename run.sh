#!/usr/bin/env bash
# Builds Glyfo if needed and opens it on the bundled sample fonts.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps" build-essential cmake libgtest-dev libsdl2-dev \
  libpng-dev zlib1g-dev libfreetype-dev
cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/release" --target glyfo -j"$(nproc)"
cd "$here/fonts"
exec "$here/build/release/glyfo"
