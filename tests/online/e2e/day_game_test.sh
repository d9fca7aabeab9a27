#!/bin/bash
# The day's game end to end, against a real board: once the board has told
# the day, the title names it on its band over the frames, Options offers
# "Day's game" at its foot, and choosing it starts a game at once from the
# day's random state; played to its end, the game's replay records that
# start and the board puts it on the day's table.
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
start_desktop
start_board
use_board "$BOARD_URL" Dayplayer
seed=$(curl -sf --max-time 5 "$BOARD_URL/v1/day" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["seed"])') || fail "the board gives no day"

start_game
W=$(game_window) || fail "no window"
wait_title
# The day's line: its dark band (0x00BBGGRR 0x301810) from x = 188, the
# line being 43 characters, over the title's snow at row 244.
day_line_shown() {
    shoot_playfield "$W" "$WORK/day.ppm"
    [ "$(pixel "$WORK/day.ppm" 189 244)" = "16 24 48" ] && [ "$(pixel "$WORK/day.ppm" 450 244)" = "16 24 48" ]
}
wait_for 300 day_line_shown ||
    fail "no day's line on the title: $(pixel "$WORK/day.ppm" 189 244) at its band's corner"
[ "$(pixel "$WORK/day.ppm" 186 244)" != "16 24 48" ] || fail "the band reaches past its line"

# Up from the top of Options: the day's game, the last item now.
click_client "$W" 55 10
press "$W" Up Return
wait_round "the day's game chosen"
play_one_game "$W"
start=$(python3 - "$(ls "$REPLAYS"/*.replay | head -n1)" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 8 + 4  # the magic and the format's version
at += 1 + data[at] + 8  # the game's version, when it finished
print(struct.unpack_from("<I", data, at)[0])
PY
) || fail "the kept replay cannot be read"
[ "$start" = "$seed" ] || fail "the game started from $start, the day's seed is $seed"

day_entry() {
    curl -sf --max-time 5 "$BOARD_URL/v1/boards/day" | python3 -c '
import json, sys
print(any(e["name"] == "Dayplayer" for e in json.load(sys.stdin)["entries"]))' | grep -q True
}
wait_for 1200 day_entry ||
    fail "the game never reached the day's table: $(curl -s "$BOARD_URL/v1/boards/day"); the outbox holds $(outbox_games)"
echo "the day's game (seed $seed) is on the day's table"

kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS after the game"
exit 0
