#!/usr/bin/env bash
# Runs every test, in stages that run side by side where the cores allow:
#   build-plain, build-sanitize, build-threads, build-fuzz, build-clang, build-web
#               the four build trees, a clang build that only compiles and
#               the web page, sharing one pool of jobs (make's job server)
#   tests-plain       unit and whole-program tests on the headless PC, the
#                     end-to-end tests of the real window under Xvfb
#   tests-sanitize    the same with AddressSanitizer and UndefinedBehaviorSanitizer
#   tests-threads     the headless suite under ThreadSanitizer (tools/test-threads)
#   package           the Debian package of the plain build, lintian, unpacked
#   fuzz              each fuzz target for 30 seconds, side by side (tools/fuzz)
#   format            tools/check-format, tools/check-commit-subjects
# Each stage's output goes to build/logs/STAGE.log and is printed whole when the
# stage ends; a table of the stages' times follows, and the last line counts
# the tests as CTest does, every stage that is not a CTest suite counting as one.
# GLYFO_JOBS sets the number of jobs (default: one a core). With fewer than six
# the test stages run one after another, so that none starves another of time.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/tools/install-deps" build-essential cmake libgtest-dev libsdl2-dev libx11-dev libxdamage-dev \
  xvfb xdotool x11-utils xclip imagemagick python3 python3-pil \
  libpng-dev zlib1g-dev libwoff-dev python3-brotli libfreetype-dev fonttools bdf2psf console-setup-linux gzip \
  python3-numpy python3-debian fontforge python3-fontforge opentype-sanitizer console-data chromium \
  desktop-file-utils mandoc man-db bsdextrautils dpkg-dev lintian \
  clang libclang-rt-dev clang-format-14
# The real fonts the format tests import (console, X11 and TrueType pixel fonts), and FontForge, which saves our BDF;
# X11's font tools (fonttosfnt, bdftopcf), kbd's psfgettable and Pango's pango-view read our exports.
"$here/tools/install-deps" console-data xfonts-base fonts-spleen fonts-misaki fonts-sixtyfour pcf2bdf fontforge \
  xfonts-utils kbd pango1.0-tools
# setfacl, getfacl and setfattr, for a save's ACL and extended attributes.
"$here/tools/install-deps" acl attr
# The web page: emscripten builds it, and the browser suite drives it in chromium.
"$here/tools/install-deps" emscripten nodejs chromium
jobs=${GLYFO_JOBS:-$(nproc)}
export GLYFO_JOBS=$jobs
logs=$here/build/logs
mkdir -p "$logs"
rm -f "$logs"/*.result

# Three suites run at once on a machine of many cores, each with its share.
if [ "$jobs" -ge 6 ]; then
  suite_jobs=$(((jobs + 2) / 3))
  after_plain= after_sanitize= after_threads=
else
  suite_jobs=$jobs
  after_plain=tests-plain after_sanitize=tests-sanitize after_threads=tests-threads
fi
export GLYFO_TEST_JOBS=$suite_jobs
options="-DGLYFO_WERROR=ON"
export GLYFO_CMAKE_OPTIONS=$options

stage=$here/tools/test-stage
ctest_run="ctest --output-on-failure -j$suite_jobs --timeout 300"
set +e
make --no-print-directory -j"$jobs" -f - <<MAKE
# Every recipe ends well for make, so that each stage runs once the stages it
# waits for have ended; whether they ended well is test-stage's (--needs).
all: tests-plain tests-sanitize tests-threads package fuzz build-clang format
build-plain:
	+@$stage \$@ -- sh -c 'cmake -S "$here" -B "$here/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo $options >/dev/null && cmake --build "$here/build/test"' || true
build-sanitize:
	+@$stage \$@ -- sh -c 'cmake -S "$here" -B "$here/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DGLYFO_SANITIZE=ON -DGLYFO_SDL=OFF $options >/dev/null && cmake --build "$here/build/sanitize"' || true
build-threads:
	+@$stage \$@ -- "$here/tools/test-threads" build || true
build-fuzz:
	+@$stage \$@ -- "$here/tools/fuzz" build || true
# The web page, built beside the native builds into the folder the plain
# build's browser tests take it from; their own build step then finds it made.
build-web:
	+@$stage \$@ -- "$here/tools/build-web" "$here/build/test/web" || true
# clang's own warnings, on every file; no test runs from it.
build-clang:
	+@$stage \$@ -- sh -c 'cmake -S "$here" -B "$here/build/clang" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug $options >/dev/null && cmake --build "$here/build/clang"' || true
tests-plain: build-plain build-web
	@$stage \$@ --needs build-plain build-web -- sh -c 'cd "$here/build/test" && $ctest_run' || true
tests-sanitize: build-sanitize $after_plain
	@$stage \$@ --needs build-sanitize -- sh -c 'cd "$here/build/sanitize" && $ctest_run -LE sources' || true
tests-threads: build-threads $after_sanitize
	@$stage \$@ --needs build-threads -- "$here/tools/test-threads" run || true
package: build-plain $after_plain
	@$stage \$@ --needs build-plain -- "$here/tests/install/package_test.sh" "$here/build/test" || true
# The fuzzers wait for the compilers, whose load would cut their inputs.
fuzz: build-fuzz build-plain build-sanitize build-threads build-clang build-web $after_threads
	@$stage \$@ --needs build-fuzz -- "$here/tools/fuzz" all 30 || true
format:
	@$stage \$@ -- sh -c '"$here/tools/check-format" && "$here/tools/check-commit-subjects"' || true
MAKE
set -e

# The table of stages, then the count of tests.
status=0
echo
echo "stage            result        seconds"
passed=0 failed=0
for name in build-plain build-sanitize build-threads build-fuzz build-clang build-web tests-plain tests-sanitize \
  tests-threads package fuzz format; do
  if [ -f "$logs/$name.result" ]; then
    read -r -a result <"$logs/$name.result"
    seconds=${result[-1]}
    unset 'result[-1]'
    printf '%-16s %-13s %7s\n' "$name" "${result[*]}" "$seconds"
    [ "${result[0]}" = ok ] || status=1
  else
    printf '%-16s %-13s %7s\n' "$name" "not run" "-"
    status=1
  fi
  case $name in
    tests-*)
      line=$(grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$logs/$name.log" 2>/dev/null | tail -1 || true)
      if [ -n "$line" ]; then
        total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
        bad=$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")
        passed=$((passed + total - bad))
        failed=$((failed + bad))
      else
        failed=$((failed + 1))
      fi
      ;;
    *) if [ -f "$logs/$name.result" ] && [ "$(cut -d' ' -f1 "$logs/$name.result")" = ok ]; then
         passed=$((passed + 1))
       else
         failed=$((failed + 1))
       fi ;;
  esac
done
total=$((passed + failed))
percent=$((total > 0 ? passed * 100 / total : 0))
[ "$failed" -gt 0 ] && [ "$percent" -eq 100 ] && percent=99
[ "$failed" -gt 0 ] && status=1
echo
echo "$percent% tests passed, $failed tests failed out of $total"
exit $status
