#!/usr/bin/env bash
# Kills (SIGKILL) at random moments of editing lose at most the last second:
# each time, the next start offers the copy of the work, which is whole and
# holds every edit made more than a second before the kill, and Restore then
# Ctrl+S writes exactly its glyphs. RECOVERY_KILLS says how many (8 unless told).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/recovery_lib.sh"
StartX
KILLS=${RECOVERY_KILLS:-8}
# What may pass between an edit shown and its frame seen here, and between a
# write falling due and its being made, on a loaded machine.
SLACK_MS=${RECOVERY_SLACK_MS:-250}

cp "$SOURCE_DIR/fonts/LIGHT.GLY" "$RUN_DIR/LIGHT.GLY"
StartGlyfo
LoadLight
worst=0
for ((kill = 1; kill <= KILLS; kill++)); do
  # Distinct cells of glyph 0 in a random order, each clicked once, after a
  # random pause; the kill comes a random time after the last.
  read -r -a cells < <(python3 -c "import random; c = random.sample(range(64), random.randint(1, 8)); print(*(f'{x // 8},{x % 8}' for x in c))")
  seen=()
  for cell in "${cells[@]}"; do
    # A pause of random length between edits: it chooses the moments of
    # editing and waits for nothing (the waits below are Await's).
    sleep "$(printf '0.%03d' $((RANDOM % 300)))"
    # The pointer first, then the click, whose first frame is the edit (a
    # grid cell changes at the release): so each edit is timed as the editor
    # showed it, however late a loaded machine lets it act.
    at=$(PixelInWindow "$(CellX "${cell#*,}")" "$(CellY "${cell%,*}")")
    AwaitFrame timeout 5 xdotool mousemove --window "$WINDOW" $at
    AwaitFrame timeout 5 xdotool click 1
    seen+=("$(Now)")
  done
  # The kill's random moment, up to two seconds after the last edit: it waits for nothing.
  sleep "$(printf '%d.%03d' $((RANDOM % 2)) $((RANDOM % 1000)))"
  killed=$(Now)
  KillGlyfo
  copy=$(OneCopy)
  result=$(python3 - "$copy" "$RUN_DIR/LIGHT.GLY" "$killed" "$SLACK_MS" "${cells[*]}" "${seen[*]}" <<'PY'
import sys
copy, base, killed, slack, cells, seen = sys.argv[1:]
killed, slack = int(killed), int(slack)
cells, seen = cells.split(), [int(t) for t in seen.split()]
font = bytearray(open(base, "rb").read()[:826])
states = []
for cell in cells:
    row, column = map(int, cell.split(","))
    font[26 + row] ^= 0x80 >> column
    states.append(bytes(font))
# Every edit shown more than a second (and the slack) before the kill must be in the copy.
needed = sum(1 for t in seen if t < killed - 1000 - slack)
if not copy:
    print("none" if needed == 0 else f"FAIL no copy, though {needed} edits came over a second before the kill")
    sys.exit()
data = open(copy, "rb").read()
if not data[826:].endswith(b"\nend\n") or data[22:25] != b"FNT":
    print("FAIL a torn copy")
    sys.exit()
held = [k + 1 for k, state in enumerate(states) if data[:826] == state]
if not held:
    print("FAIL the copy holds no state the editing passed through")
elif held[0] < needed:
    print(f"FAIL the copy holds {held[0]} edits of {needed} made over a second before the kill")
else:
    lost = [killed - t for t in seen[held[0]:]]
    print(f"ok {held[0]} {len(cells)} {max(lost) if lost else 0}")
PY
)
  case $result in
    FAIL*) Fail "kill $kill: ${result#FAIL }" ;;
  esac
  if [ "$result" = none ]; then
    echo "kill $kill: no copy yet, every edit within the last second"
    StartGlyfo
    LoadLight
    continue
  fi
  read -r _ held edits lost <<<"$result"
  echo "kill $kill: the copy holds $held of $edits edits; the oldest left out was shown $lost ms before the kill"
  [ "$lost" -gt "$worst" ] && worst=$lost
  cp "$copy" "$WORK/kept.gly"
  LaunchGlyfo
  AnswerBox "Unsaved work - Glyfo" Return
  WatchGlyfo
  AwaitTitle "*LIGHT.GLY ($RUN_DIR) - Glyfo" "restored after kill $kill"
  timeout 5 xdotool windowfocus --sync "$WINDOW" || Fail "cannot give the window the keyboard"
  Keys ctrl+s
  AwaitTitle "LIGHT.GLY ($RUN_DIR) - Glyfo" "saved after kill $kill"
  cmp -s <(head -c 826 "$RUN_DIR/LIGHT.GLY") <(head -c 826 "$WORK/kept.gly") ||
    Fail "kill $kill: the restored and saved glyphs are not the copy's"
  Await 5 NoCopy || Fail "kill $kill: the copy stayed after the save"
done
echo "$KILLS kills: every copy whole, restored exactly; the oldest edit lost was shown $worst ms before its kill"
