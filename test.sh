#!/usr/bin/env bash
# Builds Glyfo twice (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs every test: unit and whole-program tests on the headless bench in
# both builds, the end-to-end tests of the real window under Xvfb in the plain one;
# then the Debian package of the plain build, checked by lintian and unpacked; then
# the headless suite under ThreadSanitizer and each fuzz target for 30 seconds.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps" build-essential cmake libgtest-dev libsdl2-dev libx11-dev \
  xvfb xdotool x11-utils imagemagick python3 python3-pil \
  libpng-dev zlib1g-dev libfreetype-dev fonttools bdf2psf console-setup-linux gzip \
  python3-numpy fontforge python3-fontforge opentype-sanitizer console-data chromium \
  desktop-file-utils mandoc man-db bsdextrautils dpkg-dev lintian
# The real fonts the format tests import, and FontForge, which saves our BDF.
"$here/tools/install-deps" console-data xfonts-base pcf2bdf fontforge
# The web page: emscripten builds it, and the browser suite drives it in chromium.
"$here/tools/install-deps" emscripten nodejs chromium
jobs=$(nproc)

cmake -S "$here" -B "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build/test" -j"$jobs"
cmake -S "$here" -B "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DGLYFO_SANITIZE=ON -DGLYFO_SDL=OFF >/dev/null
cmake --build "$here/build/sanitize" -j"$jobs"

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
(cd "$here/build/sanitize" && ctest --output-on-failure -j"$jobs" --timeout 300)
echo "== all tests"
(cd "$here/build/test" && ctest --output-on-failure -j"$jobs" --timeout 300)
echo "== the Debian package"
"$here/tests/install/package_test.sh" "$here/build/test"
"$here/tools/test-threads"
"$here/tools/fuzz" all 30
