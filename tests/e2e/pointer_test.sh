#!/usr/bin/env bash
# The driver's arrow follows the pointer over the screen: wherever it goes,
# the window shows the screen with the whole arrow there (clipped at the
# screen's edges) and nothing left where it was; over the font's overview the
# arrow stays where the pointer left the screen.
. "$(dirname "$0")/lib.sh"
StartX
StartGlyfo

# The arrow of the classic DOS mouse driver, its hot spot at the top-left
# corner: X black, . white, blank the screen beneath.
ARROW=("XX" "X.X" "X..X" "X...X" "X....X" "X.....X" "X......X" "X.......X" "X........X" "X.....XXXXX"
  "X..X..X" "X.X X..X" "XX  X..X" "     X..X" "     X..X" "      XX")

# The start-up screen with the arrow's tip on screen pixel (x, y), as FILE.
ExpectedWithArrow() {
  local x=$1 y=$2 row column black="" white="" px py
  for ((row = 0; row < ${#ARROW[@]}; ++row)); do
    for ((column = 0; column < ${#ARROW[row]}; ++column)); do
      px=$((x + column)) py=$((y + row))
      ((px < 320 && py < 200)) || continue
      case ${ARROW[row]:column:1} in
        X) black+=" point $px,$py" ;;
        .) white+=" point $px,$py" ;;
      esac
    done
  done
  convert "$WORK/start.png" -fill black -draw "$black" -fill white -draw "$white" "$3"
}

(cd "$WORK" && "$DUMP_SCREEN" "$WORK/start.png" >/dev/null) || Fail "cannot dump the start-up screen"
# Nothing of the picture is left out of the comparison: the box lies off it.
whole="rectangle -20,-20 -10,-10"

# The pointer starts in the middle. Each place in turn: inside, at the right
# and bottom edges, in the corner, back at the top-left. The editor keeps
# the pointer within columns 1 to 318 and rows 0 to 197 of its screen.
for place in "160 100" "40 30" "314 100" "200 193" "318 197" "1 0" "313 60"; do
  set -- $place
  timeout 5 xdotool mousemove --window "$WINDOW" $(PixelInWindow "$1" "$2") || Fail "xdotool could not move"
  ExpectedWithArrow "$1" "$2" "$WORK/expected.png"
  AwaitScreen "$WORK/expected.png" "$whole"
  echo "arrow at $1, $2: ok"
done

# Onto the overview, right of the screen: the arrow stays at the screen's
# last place; back on the screen it leaves no trace there.
timeout 5 xdotool mousemove --window "$WINDOW" $((OVERVIEW_X + 20 * SCALE)) $((OVERVIEW_Y + 60 * SCALE)) ||
  Fail "xdotool could not move"
AwaitIdle
AwaitScreen "$WORK/expected.png" "$whole"
timeout 5 xdotool mousemove --window "$WINDOW" $(PixelInWindow 100 150) || Fail "xdotool could not move"
ExpectedWithArrow 100 150 "$WORK/expected.png"
AwaitScreen "$WORK/expected.png" "$whole"
echo "over the overview and back: ok"
