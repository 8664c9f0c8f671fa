# Shared by the end-to-end tests: each test sources this with the arguments
#   GLYFO-BINARY SOURCE-DIR CLOSE-REQUEST-HELPER SCREEN-DUMP-TOOL EVENTS-HELPER
# and gets its own X server, an empty working directory, and clean-up of
# every process it started, however it ends. Every wait is Await's: bounded,
# and woken by the window's events (x11_events), not by time.
set -u

GLYFO=$1
SOURCE_DIR=$2
CLOSE_REQUEST=$3
DUMP_SCREEN=$4
X11_EVENTS=$5
WORK=$(mktemp -d "${TMPDIR:-/tmp}/glyfo-e2e-XXXXXX")
RUN_DIR=$WORK/run
mkdir "$RUN_DIR"
# The window's remembered settings are the test's own: none at first.
export XDG_CONFIG_HOME=$WORK/config
# So are its copies of unsaved work, which a killed editor leaves.
export XDG_STATE_HOME=$WORK/state
XVFB_PID=
GLYFO_PID=
WATCH_PID=
WINDOW=
SCREEN_WIDTH=1280
SCREEN_HEIGHT=1024

CleanUp() {
  [ -n "$GLYFO_PID" ] && kill "$GLYFO_PID" 2>/dev/null
  [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap CleanUp EXIT

Fail() {
  echo "FAIL: $*" >&2
  for log in "$WORK"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; } >&2
  done
  exit 1
}

# The window's events, one a line from x11_events, come through this pipe,
# which the shell holds open both ways so that a read never meets its end;
# each line read is kept in events.log.
mkfifo "$WORK/events"
exec {EVENTS}<>"$WORK/events"
: >"$WORK/events.log"

# Milliseconds on the clock.
Now() {
  local us=${EPOCHREALTIME//[!0-9]/}
  echo $((10#$us / 1000))
}

# The one wait of these tests: true as soon as the command succeeds, false
# once SECONDS (whole) have passed without. Between tries it waits for the
# next event of the window (a frame drawn, a property changed, a box mapped
# or gone) or, for what no window event tells (a process, a file), 50 ms.
Await() {
  local deadline=$(($(Now) + $1 * 1000)) line
  shift
  until "$@"; do
    [ "$(Now)" -lt "$deadline" ] || return 1
    if read -r -t 0.05 -u "$EVENTS" line; then echo "$line" >>"$WORK/events.log"; fi
  done
}

# Whether x11_events has said this line.
Said() { grep -qxF "$1" "$WORK/events.log"; }

# The frames the window has drawn so far.
Frames() { grep -cxF "damage $WINDOW" "$WORK/events.log"; }
FramesBeyond() { [ "$(Frames)" -gt "$1" ]; }

# Runs the command (an input) and waits for the window's next frame.
AwaitFrame() {
  local before
  before=$(Frames)
  "$@" || Fail "$* failed"
  Await 5 FramesBeyond "$before" || Fail "no frame after $*"
}

# The editor has gone quiet: none of its threads has woken for 200 ms (no
# tick, no frame), and none of them, nor the X server, waits for a core (a
# loaded machine may leave an input unseen that long), or it has ended. With
# no button held, it then has taken every input sent before.
AwaitIdle() {
  QUIET_SWITCHES=
  QUIET_SINCE=0
  Await "${1:-5}" Quiet || Fail "the editor did not go quiet"
}
Quiet() {
  Running "$GLYFO_PID" || return 0
  local now switches
  now=$(Now)
  switches=$(ContextSwitches "$GLYFO_PID")
  if [ "$switches" != "$QUIET_SWITCHES" ] || Runnable "$GLYFO_PID" || Runnable "$XVFB_PID"; then
    QUIET_SWITCHES=$switches
    QUIET_SINCE=$now
    return 1
  fi
  [ $((now - QUIET_SINCE)) -ge 200 ]
}

# Whether a thread of the process is runnable (state R: on a core, or waiting
# for one). A thread's name, in brackets, may hold spaces.
Runnable() {
  local stat
  for stat in /proc/"$1"/task/*/stat; do
    [ "$(sed 's/.*) //' "$stat" 2>/dev/null | cut -d' ' -f1)" = R ] && return 0
  done
  return 1
}

# A process that has not ended (a zombie child has ended but is not reaped yet).
Running() {
  local state
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

# An X server on the first free display; -displayfd names it once it listens.
# -noreset: when its last client goes (a killed editor, its watcher ended) the
# server would reset, and an editor started meanwhile could not connect.
StartX() {
  Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  Await 10 DisplayNamed || Fail "Xvfb did not name its display"
  export DISPLAY=":$(head -1 "$WORK/display")"
  # Start with the pointer off the window, so it moves only when a test moves it.
  timeout 5 xdotool mousemove 0 0 || Fail "xdotool cannot reach $DISPLAY"
}

DisplayNamed() {
  Running "$XVFB_PID" || Fail "Xvfb did not start"
  [ -s "$WORK/display" ]
}

# Starts the editor in the empty working directory (or the one given) and
# waits for its window; GLYFO_LAUNCHER, when set, is a command (such as env)
# that runs it.
StartGlyfo() {
  LaunchGlyfo "$@"
  WatchGlyfo
}
# The two halves, for a test that answers something the editor asks before
# its window opens.
LaunchGlyfo() {
  (cd "${1:-$RUN_DIR}" && exec ${GLYFO_LAUNCHER:-} "$GLYFO" >"$WORK/glyfo-stdout.log" 2>"$WORK/glyfo-stderr.log") &
  GLYFO_PID=$!
}
WatchGlyfo() {
  WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --pid "$GLYFO_PID" 2>/dev/null | head -1)
  [ -n "$WINDOW" ] || Fail "no window appeared"
  # The events of the window before are of no more interest.
  while read -r -t 0.01 -u "$EVENTS" _; do :; done
  : >"$WORK/events.log"
  [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null
  "$X11_EVENTS" "$WINDOW" >&"$EVENTS" 2>>"$WORK/x11-events.log" &
  WATCH_PID=$!
  Await 5 Said ready || Fail "cannot watch the window's events"
  LayOut
  # The X server's pointer starts in the middle of the desktop, and so over
  # the window, which puts the driver's arrow there; it goes to the middle of
  # the screen, where the driver's reset put it.
  timeout 5 xdotool mousemove --window "$WINDOW" $(PixelInWindow 160 100) || Fail "xdotool could not move"
}

# The overview of the font beside the screen, in screen pixels (as
# host/shared/font_overview.h draws it): OVERVIEW_SHOWN says whether the
# window shows it (it does unless the settings say otherwise).
OVERVIEW_WIDTH=108
OVERVIEW_HEIGHT=142
OVERVIEW_SHOWN=${OVERVIEW_SHOWN:-1}

# The placement of the screen and the overview in the window as it is now:
# the overview right of the screen in a window wider than tall, else below
# it, both at the largest whole scale that fits, centred together. Sets
# WINDOW_WIDTH, WINDOW_HEIGHT, SCALE, OFFSET_X/Y (the screen's corner) and
# OVERVIEW_X/Y (the overview's).
LayOut() {
  read -r WINDOW_WIDTH WINDOW_HEIGHT < <(xwininfo -id "$WINDOW" |
    awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}')
  local width=320 height=200 right=$((WINDOW_WIDTH > WINDOW_HEIGHT))
  if [ "$OVERVIEW_SHOWN" = 1 ]; then
    if [ $right = 1 ]; then
      width=$((320 + OVERVIEW_WIDTH)) height=$((200 > OVERVIEW_HEIGHT ? 200 : OVERVIEW_HEIGHT))
    else
      height=$((200 + OVERVIEW_HEIGHT))
    fi
  fi
  local sx=$((WINDOW_WIDTH / width)) sy=$((WINDOW_HEIGHT / height))
  SCALE=$((sx < sy ? sx : sy))
  [ "$SCALE" -ge 1 ] || SCALE=1
  OFFSET_X=$(((WINDOW_WIDTH - width * SCALE) / 2))
  OFFSET_Y=$(((WINDOW_HEIGHT - height * SCALE) / 2))
  if [ $right = 1 ]; then
    OVERVIEW_X=$((OFFSET_X + 320 * SCALE)) OVERVIEW_Y=$OFFSET_Y
  else
    OVERVIEW_X=$((OFFSET_X + (320 - OVERVIEW_WIDTH) / 2 * SCALE)) OVERVIEW_Y=$((OFFSET_Y + 200 * SCALE))
  fi
}

# Window coordinates of the middle of screen pixel (x, y).
PixelInWindow() {
  echo "$((OFFSET_X + $1 * SCALE + SCALE / 2)) $((OFFSET_Y + $2 * SCALE + SCALE / 2))"
}

# A click on screen pixel (x, y) with X button 1 (left, the default), 2 or 3.
Click() {
  local at
  at=$(PixelInWindow "$1" "$2")
  timeout 5 xdotool mousemove --window "$WINDOW" $at click "${3:-1}" || Fail "xdotool could not click"
}

# The editor screen's places, read from src/editor/screen_layout.h so that
# the tests point where the program draws: the middle screen pixel "x y" of
# an element, and the middles of the grid's cells and of the swatches.
LAYOUT=$SOURCE_DIR/src/editor/screen_layout.h
Middle() {
  local box
  box=$(tr '\n' ' ' <"$LAYOUT" | grep -oE "ScreenElement $1 = \{ *\"[^\"]*\", *\{[0-9, ]+\}" |
    grep -oE '\{[0-9, ]+\}$' | tr -d '{},')
  [ -n "$box" ] || Fail "no element $1 in screen_layout.h"
  set -- $box
  echo "$((($1 + $3) / 2)) $((($2 + $4) / 2))"
}
CellArray() { grep -oE "CellArray $1 = \{[0-9, ]+\}" "$LAYOUT" | grep -oE '[0-9]+' | xargs; }
read -r -a GRID < <(CellArray GlyphGridCells)     # x, y, size, pitch, columns, rows
read -r -a SWATCHES < <(CellArray SwatchCells)
[ ${#GRID[@]} -eq 6 ] && [ ${#SWATCHES[@]} -eq 6 ] || Fail "no cell arrays in screen_layout.h"
CellX() { echo $((GRID[0] + GRID[3] * $1 + GRID[2] / 2)); }  # the middle of the grid's column
CellY() { echo $((GRID[1] + GRID[3] * $1 + GRID[2] / 2)); }  # and of its row
ClickCell() { Click "$(CellX "$2")" "$(CellY "$1")"; }       # row, column
# Swatch k; a swatch press reads the pixel one up and one left of the pointer
# (MouseState is the pointer's pixel less one), so the pointer goes one on.
SwatchPoint() {
  echo "$((SWATCHES[0] + SWATCHES[3] * ($1 % 8) + SWATCHES[2] / 2 + 1))" \
    "$((SWATCHES[1] + SWATCHES[3] * ($1 / 8) + SWATCHES[2] / 2 + 1))"
}
PickSwatch() { Click $(SwatchPoint "$1"); }
ClickOn() { Click $(Middle "$1"); }  # an element of the screen

# Presses button 1 on screen pixel (x, y), on a control that hides the
# pointer while it is held, and holds it: the arrow's going shows that the
# editor has seen the press and waits for the release.
HoldButtonAt() {
  local at
  at=$(PixelInWindow "$1" "$2")
  timeout 5 xdotool mousemove --window "$WINDOW" $at || Fail "xdotool could not move the pointer"
  Await 5 ArrowAt "$1" "$2" || Fail "no arrow at $1, $2"
  timeout 5 xdotool mousedown 1 || Fail "xdotool could not press"
  Await 5 ArrowGoneAt "$1" "$2" || Fail "the press at $1, $2 was not seen"
}

# The shown screen at one to one as the picture FILE (and the window's own
# picture as window.png).
TakeScreen() {
  import -window "$WINDOW" "$WORK/window.png" 2>>"$WORK/import.log" || Fail "no screenshot"
  convert "$WORK/window.png" -crop "$((320 * SCALE))x$((200 * SCALE))+$OFFSET_X+$OFFSET_Y" +repage \
    -sample 320x200 "$1"
}

# The screen, taken as SCREEN, shows the driver's arrow with its tip on
# screen pixel (x, y): its outline's tip black, two pixels inside it white.
ArrowAt() {
  SCREEN=$WORK/screen.png
  TakeScreen "$SCREEN"
  local arrow
  arrow=$(convert "$SCREEN" -format \
    "%[fx:round(255*p{$1,$2}.intensity)] %[fx:round(255*p{$(($1 + 1)),$(($2 + 2))}.intensity)] %[fx:round(255*p{$(($1 + 4)),$(($2 + 8))}.intensity)]" info:)
  [ "$arrow" = "0 255 255" ]
}
ArrowGoneAt() { ! ArrowAt "$@"; }

# Waits until the window shows the picture EXPECTED (a 320 x 200 picture from
# dump_screen) outside the box BOX (an ImageMagick "rectangle x1,y1 x2,y2",
# where the pointer is), at one to one in every pixel; leaves SCREEN, the
# shown screen at 1x, in the working directory. Extra ImageMagick checks of
# the shown screen may follow as a command that must succeed.
AwaitScreen() {
  local expected=$1 box=$2
  shift 2
  SCREEN=$WORK/screen.png
  convert "$expected" -fill black -draw "$box" "$WORK/expected-masked.png"
  Await 5 ScreenShows "$box" "$@" || {
    mkdir -p e2e-pictures && cp "$WORK/window.png" "$SCREEN" "$expected" e2e-pictures/
    Fail "shown picture wrong (blurred pixels: $BLURRED; differing pixels: $DIFFERING);" \
      "see $(pwd)/e2e-pictures"
  }
}
ScreenShows() {
  local box=$1
  shift
  TakeScreen "$SCREEN"
  convert "$WORK/window.png" -crop "$((320 * SCALE))x$((200 * SCALE))+$OFFSET_X+$OFFSET_Y" +repage \
    -scale 320x200 "$WORK/averaged.png"
  # Sampled and box-averaged copies agree only when every scaled pixel is a uniform square.
  BLURRED=$(compare -metric AE "$SCREEN" "$WORK/averaged.png" null: 2>&1)
  convert "$SCREEN" -fill black -draw "$box" "$WORK/screen-masked.png"
  DIFFERING=$(compare -metric AE "$WORK/screen-masked.png" "$WORK/expected-masked.png" null: 2>&1)
  [ "$BLURRED" = 0 ] && [ "$DIFFERING" = 0 ] && { [ $# -eq 0 ] || "$@"; }
}

# Waits for the editor to end and sets EXIT_CODE.
AwaitExit() {
  Await "${1:-5}" Ended || Fail "the editor did not end"
  wait "$GLYFO_PID"
  EXIT_CODE=$?
  GLYFO_PID=
}
Ended() { ! Running "$GLYFO_PID"; }

# Ends the editor as a crash would (SIGKILL), at once.
KillGlyfo() {
  kill -KILL "$GLYFO_PID"
  wait "$GLYFO_PID" 2>/dev/null
  GLYFO_PID=
}

# CPU time of all threads of a process in nanoseconds (the scheduler's own
# count, finer than the clock ticks of /proc/PID/stat).
CpuNs() {
  cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'
}

# Context switches, voluntary and not, of all threads of a process: each one
# a time a thread woke or was put aside.
ContextSwitches() {
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches:/ {sum += $2} END {print sum}'
}
