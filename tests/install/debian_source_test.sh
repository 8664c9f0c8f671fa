#!/usr/bin/env bash
# tools/debian-source against a system of its own making: apt's sources (a
# one-line list and a deb822 file) name two local archives, each with one
# source package, beside entries it must not use (disabled, deb-src only, in
# a file apt does not read), which name an address that answers nothing, and
# a vendor's archive that serves no sources. The tool unpacks both packages
# through deb-src entries made from the deb ones, writes nothing outside its
# tree, runs apt no more once a source is there, runs none of the system's
# commands around an update, and a failure says so in one line and leaves
# nothing half made.
#   debian_source_test.sh SOURCE-DIR
set -u
SOURCE=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/glyfo-debian-source-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0

Fail() {
  echo "FAIL: $*" >&2
  FAILED=1
}

# A native source package NAME holding hello.txt with NAME in it, in ARCHIVE.
MakePackage() {  # name archive
  local folder=$WORK/packages/$1-1.0
  mkdir -p "$folder/debian/source" "$2"
  echo "3.0 (native)" >"$folder/debian/source/format"
  printf 'Source: %s\nMaintainer: T <t@example.org>\n\nPackage: %s\nArchitecture: all\nDescription: t\n t\n' "$1" "$1" \
    >"$folder/debian/control"
  printf '%s (1.0) unstable; urgency=low\n\n  * t\n\n -- T <t@example.org>  Sun, 03 Jan 2027 00:00:00 +0000\n' "$1" \
    >"$folder/debian/changelog"
  echo "$1" >"$folder/hello.txt"
  (cd "$2" && dpkg-source -b "$folder" >/dev/null 2>&1 && dpkg-scansources . 2>/dev/null | gzip -9n >Sources.gz) ||
    { echo "cannot make the package $1" >&2; exit 1; }
}
MakePackage alpha "$WORK/archive-a"
MakePackage beta "$WORK/archive-b"

# The system's apt configuration, as apt-config reads it (APT_CONFIG).
system=$WORK/system
mkdir -p "$system/parts"
cat >"$system/sources.list" <<LIST
# a comment
deb [trusted=yes] file:$WORK/archive-a ./
deb-src [trusted=yes] http://127.0.0.1:9/deb-src-only ./
LIST
cat >"$system/parts/local.sources" <<SOURCES
# a comment
Types: deb
URIs: file:$WORK/archive-b
# a comment within the stanza
Suites: ./
Trusted: yes

Types: deb
URIs: http://127.0.0.1:9/disabled
Suites: ./
Enabled: no
Trusted: yes

Types: deb-src
URIs: http://127.0.0.1:9/deb-src-only
Suites: ./
Trusted: yes
SOURCES
echo "deb [trusted=yes] http://127.0.0.1:9/not-read ./" >"$system/parts/old.list.disabled"
# A vendor's archive of binary packages alone, which serves no sources.
mkdir "$WORK/binaries-only"
echo "deb [trusted=yes] file:$WORK/binaries-only ./" >"$system/parts/vendor.list"
# What the system runs around an update (a cache refreshed, say) is not run.
printf 'Dir::Etc::SourceList "%s/sources.list";\nDir::Etc::SourceParts "%s/parts/";\nAcquire::Retries "0";\n' \
  "$system" "$system" >"$WORK/apt.conf"
for hook in APT::Update::Pre-Invoke APT::Update::Post-Invoke-Success APT::Update::Post-Invoke; do
  echo "$hook:: \"touch $WORK/hook-ran\";" >>"$WORK/apt.conf"
done

# A tree of its own, since the tool keeps apt's state in the tree's build/.
Tree() {
  mkdir -p "$WORK/$1/tools"
  cp "$SOURCE/tools/debian-source" "$WORK/$1/tools/"
}
Listing() { find "$@" -type f -print0 2>/dev/null | sort -z | xargs -0 -r md5sum; }
Run() {  # tree, package, folder: sets CODE, OUT, ERR
  APT_CONFIG=$WORK/apt.conf timeout 60 "$WORK/$1/tools/debian-source" "$2" "$3" >"$WORK/out" 2>"$WORK/err"
  CODE=$?
  OUT=$(cat "$WORK/out")
  ERR=$(cat "$WORK/err")
}

Tree tree
outside=$(Listing /etc/apt "$system" "$WORK/archive-a" "$WORK/archive-b")
for package in alpha beta; do
  Run tree $package "$WORK/unpacked"
  [ "$CODE" -eq 0 ] || Fail "$package: exit code $CODE: $ERR"
  [ "$OUT" = "$WORK/unpacked/$package-1.0" ] || Fail "$package: printed '$OUT'"
  [ "$(cat "$WORK/unpacked/$package-1.0/hello.txt" 2>/dev/null)" = $package ] || Fail "$package is not unpacked"
done
[ "$(Listing /etc/apt "$system" "$WORK/archive-a" "$WORK/archive-b")" = "$outside" ] ||
  Fail "files outside the tree changed"
[ "$(ls -A "$WORK/unpacked")" = "$(printf 'alpha-1.0\nbeta-1.0')" ] ||
  Fail "the folder holds $(ls -A "$WORK/unpacked" | xargs)"
[ -z "$(find "$WORK/tree/build/apt" -name '.*' -mindepth 1)" ] || Fail "a run left its work behind"
[ ! -e "$WORK/hook-ran" ] || Fail "the system's commands around an update ran"

# A source that is there is not fetched again: the archives can be gone.
mv "$WORK/archive-a" "$WORK/archive-a.away"
mv "$WORK/archive-b" "$WORK/archive-b.away"
Run tree alpha "$WORK/unpacked"
[ "$CODE" -eq 0 ] && [ "$OUT" = "$WORK/unpacked/alpha-1.0" ] || Fail "a second run: exit code $CODE, '$OUT': $ERR"

# Failures: archives that cannot be reached, and a package no archive has.
# Each is one line, and neither leaves lists, sources nor a folder behind.
Tree offline
Run offline alpha "$WORK/offline-unpacked"
[ "$CODE" -ne 0 ] || Fail "unreachable archives: exit code 0"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && [[ $ERR == "debian-source: apt-get update fetched no source list"*"; "* ]] ||
  Fail "unreachable archives do not say so in one line: $ERR"
[ "$(ls -A "$WORK/offline/build/apt")" = "$(printf 'lock\nupdate.log')" ] ||
  Fail "unreachable archives left $(ls -A "$WORK/offline/build/apt" | xargs)"
[ ! -e "$WORK/offline-unpacked" ] || Fail "unreachable archives left the folder"
mv "$WORK/archive-a.away" "$WORK/archive-a"
mv "$WORK/archive-b.away" "$WORK/archive-b"
Run tree gamma "$WORK/unpacked"
[ "$CODE" -ne 0 ] || Fail "a missing package: exit code 0"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && [[ $ERR == "debian-source: apt-get source gamma"*"; "* ]] ||
  Fail "a missing package does not say so in one line: $ERR"
[ "$(ls -A "$WORK/unpacked")" = "$(printf 'alpha-1.0\nbeta-1.0')" ] ||
  Fail "a missing package left $(ls -A "$WORK/unpacked" | xargs)"
[ -d "$WORK/tree/build/apt/lists" ] || Fail "a missing package lost the lists"

[ $FAILED -eq 0 ] && echo "debian-source: both formats' deb entries serve, nothing outside the tree changes: ok"
exit $FAILED
