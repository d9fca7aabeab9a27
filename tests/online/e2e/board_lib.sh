# Shared by the score board's end-to-end tests, sourced after
# tests/app/e2e/lib.sh: the real tobble-board on 127.0.0.1, started by the
# test with its own SQLite file and a copy of the game as its verifier, and
# the game played to the end of a game. As root (CI) the board runs as the
# unprivileged user nobody, in a folder of its own nobody may enter, as the
# board's own tests run it.
#
#   usage: <test>.sh path/to/tobble path/to/tobble-shots path/to/tobble-board

BOARD_BIN=$(realpath "${3:?usage: $0 path/to/tobble path/to/tobble-shots path/to/tobble-board}")
BOARD_DIR=$(mktemp -d /tmp/tobble-board-e2e-XXXXXX)
chmod 755 "$BOARD_DIR"
cp "$TOBBLE" "$BOARD_DIR/tobble"
chmod 755 "$BOARD_DIR/tobble"
mkdir "$BOARD_DIR/db"
AS_BOARD=()
if [ "$(id -u)" = 0 ]; then
    chown nobody "$BOARD_DIR/db"
    AS_BOARD=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
BOARD_PID='' BOARD_PORT=0 BOARD_URL=''
OUTBOX=$XDG_DATA_HOME/tobble/outbox

board_cleanup() {
    local status=$?
    [ -n "$BOARD_PID" ] && kill "$BOARD_PID" 2>/dev/null && wait "$BOARD_PID" 2>/dev/null
    if [ $status -ne 0 ] && [ -s "$BOARD_DIR/board.log" ]; then
        echo "--- the board's output:" >&2
        tail -n 30 "$BOARD_DIR/board.log" >&2
    fi
    rm -rf "$BOARD_DIR"
    (exit $status)
    cleanup
}
trap board_cleanup EXIT

board_listening() { grep -q 'listening on http://127\.0\.0\.1:' "$BOARD_DIR/board.log"; }

# Starts the board on port $1 (0 or none: a free one); sets BOARD_PORT and
# BOARD_URL. TOBBLE_BOARD_LIMITS: more of the board's options (a sanitized
# build's verifier limits).
start_board() {
    # shellcheck disable=SC2086 # the options are words
    "${AS_BOARD[@]}" "$BOARD_BIN" serve --limits off --db "$BOARD_DIR/db/board.sqlite" \
        --listen "127.0.0.1:${1:-0}" --verifier "$BOARD_DIR/tobble" --verifiers 2 \
        ${TOBBLE_BOARD_LIMITS:-} >"$BOARD_DIR/board.log" 2>&1 &
    BOARD_PID=$!
    wait_for 600 board_listening || fail "the board did not start: $(cat "$BOARD_DIR/board.log")"
    BOARD_PORT=$(sed -n 's|.*listening on http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$BOARD_DIR/board.log" | head -n1)
    BOARD_URL=http://127.0.0.1:$BOARD_PORT
}

stop_board() {
    kill "$BOARD_PID"
    wait "$BOARD_PID" 2>/dev/null
    BOARD_PID=''
}

# The game's settings: the board at $1 and the player's name $2.
use_board() {
    mkdir -p "$(dirname "$SETTINGS")"
    chmod 700 "$(dirname "$SETTINGS")"
    printf 'board-url = %s\nboard-name = %s\n' "$1" "$2" >"$SETTINGS"
}

# The score, frames and hash of player $2's entry on the all-time table of
# the board at $1, as --verify prints them; nothing while there is none.
board_entry() {
    curl -sf --max-time 5 "$1/v1/boards/all-time" | python3 -c '
import json, sys
for e in json.load(sys.stdin)["entries"]:
    if e["name"] == sys.argv[1]:
        print("score %d frames %d hash %s" % (e["score"], e["frames"], e["hash"]))' "$2"
}
has_entry() { [ -n "$(board_entry "$1" "$2")" ]; }

outbox_games() { ls "$OUTBOX"/*.replay 2>/dev/null | wc -l; }
outbox_holds_one() { [ "$(outbox_games)" = 1 ]; }
outbox_empty() { [ "$(outbox_games)" = 0 ]; }

# The line tobble --verify prints for the game kept: score S frames F hash H.
kept_score() {
    local line
    line=$("$TOBBLE" --verify "$(ls "$REPLAYS"/*.replay | head -n1)") || fail "--verify refused the game: $line"
    echo "$line"
}

# The game in window $1 takes keys after a game's end: a space from its
# results gives the title, or straight away a new round.
plays_on() { title_shown || round_in_play; }
press_on() {
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        xdotool windowfocus --sync "$1" key space
        wait_for 30 plays_on && return 0
    done
    fail "the game took no key after the game's end"
}
