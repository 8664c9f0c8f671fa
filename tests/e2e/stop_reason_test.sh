#!/usr/bin/env bash
# A directory the editor cannot write in stops it at start-up with the
# program's own "Runtime error" line and its code, and the window host adds
# one line on standard error that says what failed, where and why. Run as an
# ordinary user: as root, the tests switch to nobody with setpriv.
. "$(dirname "$0")/lib.sh"
StartX

AsUser() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "$@"
  fi
}
chmod 755 "$WORK"
# The build may lie where only its owner can reach (a clone in a private
# folder): the ordinary user runs a copy of the binary from here.
cp "$GLYFO" "$WORK/glyfo"
GLYFO=$WORK/glyfo

# Runs glyfo in DIR (as the ordinary user when asked) and checks the exit
# code, standard output and the one line on standard error.
Expect() {
  local user=$1 dir=$2 code=$3 line=$4 got
  if [ "$user" = user ]; then
    (cd / && AsUser timeout 10 "$GLYFO" "$dir" >"$WORK/out" 2>"$WORK/err")
  else
    (cd / && timeout 10 "$GLYFO" "$dir" >"$WORK/out" 2>"$WORK/err")
  fi
  got=$?
  [ "$got" = "$code" ] || Fail "$dir: exit code $got, not $code ($(cat "$WORK/err"))"
  # The stop names the failing check's line, which moves as the code does.
  case $(cat "$WORK/out") in
    "Runtime error $code at startup.cpp:"[0-9]*.) ;;
    *) Fail "$dir: standard output is '$(cat "$WORK/out")'" ;;
  esac
  [ "$(cat "$WORK/err")" = "$line" ] || Fail "$dir: standard error is '$(cat "$WORK/err")', not '$line'"
  echo "$dir: $line"
}

LOCKED="$WORK/locked fonts"
mkdir "$LOCKED"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$LOCKED"
chmod 555 "$LOCKED"
Expect user "$LOCKED" 103 "glyfo: cannot create GLYFO.TMP in $LOCKED: Permission denied"

LINKED=$WORK/linked
mkdir "$LINKED"
ln -s /nowhere "$LINKED/GLYFO.TMP"
Expect root "$LINKED" 103 "glyfo: cannot create GLYFO.TMP in $LINKED: it is a symbolic link"

READ_ONLY=$WORK/read-only
mkdir "$READ_ONLY"
touch "$READ_ONLY/GLYFO.TMP"
chmod 444 "$READ_ONLY/GLYFO.TMP"
Expect root "$READ_ONLY" 103 "glyfo: cannot create GLYFO.TMP in $READ_ONLY: Permission denied"
