#!/bin/bash
# The Windows zip and a score board, under Wine: the board (the Linux
# tobble-board, verifying with the Linux game) on 127.0.0.1 at a free port
# with no rate limits, and the zip's tobble.exe with board-url and board-name
# in its settings.ini, on its own Xvfb with openbox and its own Wine prefix.
#
#   tests/windows/wine_board_e2e_test.sh <tobble-<version>-windows-x64.zip> [<Linux build folder>]
#
# The Linux build folder is TOBBLE_LINUX_BUILD unless given.
#
# A whole game is played to its end while the board is down: the game plays
# on and keeps it in %APPDATA%\Tobble\outbox. The board comes up on that
# port and the game, still running, delivers it: the entry appears under the
# player's name with the score, frames and hash that the Linux build's
# --verify gives the replay the game kept. Then tobble.exe --send FILE sends
# a replay made by the Windows build, with the key the game was given, and
# prints the board's verdict: what --verify gives that file. To the board
# over HTTPS with a certificate nobody vouches for, nothing is sent. Last,
# with a board that sits on every request, the game quits at once with 0.
# Prints the times it measured. 77: Wine, the X tools or the Linux build are
# missing.
E2E=$(cd "$(dirname "$0")/../app/e2e" && pwd)
REPLAYS_IN_TREE=$(cd "$(dirname "$0")/../replays" && pwd)
SLOW_BOARD=$(cd "$(dirname "$0")/../../testing" && pwd)/slow_board.py
ZIP=$(realpath "${1:?usage: $0 tobble.zip linux-build-folder}")
LINUX=${2:-${TOBBLE_LINUX_BUILD:-}}
LINUX_TOBBLE=$LINUX/app/tobble
BOARD=$LINUX/board/tobble-board
. "$E2E/lib.sh" "$ZIP" "$LINUX/tools/shots/tobble-shots"
for tool in wine wineserver wineboot unzip curl python3 openssl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit $SKIP; }
done
for program in "$LINUX_TOBBLE" "$BOARD" "$LINUX/tools/shots/tobble-shots"; do
    [ -x "$program" ] || { echo "SKIP: no Linux build's $program (make windows-e2e builds it)" >&2; exit $SKIP; }
done

export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
BOARD_PID='' BOARD_DIR=''
wine_cleanup() {
    local status=$?
    if [ -n "$BOARD_PID" ]; then
        kill "$BOARD_PID" 2>/dev/null
        wait "$BOARD_PID" 2>/dev/null
    fi
    [ -n "$BOARD_DIR" ] && rm -rf "$BOARD_DIR"
    wineserver -k 2>/dev/null
    (exit $status)
    cleanup
}
trap wine_cleanup EXIT
now_ms() { echo $(($(date +%s%N) / 1000000)); }
board_fail() {
    echo "the board said:" >&2
    tail -n 20 "$WORK/board.out" >&2
    fail "$@"
}

FOLDER="$WORK/Tobble ü"
mkdir -p "$FOLDER"
unzip -q "$ZIP" -d "$FOLDER" || fail "cannot unpack $ZIP"
TOBBLE=$FOLDER/tobble.exe

start_desktop
t0=$(now_ms)
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
echo "Wine prefix made in $(($(now_ms) - t0)) ms" >&2
APPDATA_UNIX=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
APPDATA_UNIX=$(winepath -u "$APPDATA_UNIX" 2>/dev/null)
[ -d "$APPDATA_UNIX" ] || fail "the prefix has no %APPDATA% folder ('$APPDATA_UNIX')"
TOBBLE_DATA=$APPDATA_UNIX/Tobble

# A free port, closed again: nothing listens there until the board starts.
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
URL=http://127.0.0.1:$PORT
NAME=WineTester
mkdir -p "$TOBBLE_DATA"
printf 'board-url = %s\r\nboard-name = %s\r\n' "$URL" "$NAME" >"$TOBBLE_DATA/settings.ini"

# The board's own folder, for its database and its copy of the verifier;
# as root the board runs as nobody (it refuses to serve as root), so the
# folder is nobody's and the copy readable by all.
BOARD_DIR=$(mktemp -d /tmp/tobble-board-e2e-XXXXXX)
cp "$LINUX_TOBBLE" "$BOARD" "$BOARD_DIR/"
chmod 755 "$BOARD_DIR/tobble" "$BOARD_DIR/tobble-board"
AS_NOBODY=() TLS=()
if [ "$(id -u)" = 0 ]; then
    chown nobody:nogroup "$BOARD_DIR"
    AS_NOBODY=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
start_board() {
    XDG_DATA_HOME=$BOARD_DIR "${AS_NOBODY[@]}" "$BOARD_DIR/tobble-board" serve \
        --db "$BOARD_DIR/board.sqlite" --listen "127.0.0.1:$PORT" --limits off \
        --verifier "$BOARD_DIR/tobble" "${TLS[@]}" >"$WORK/board.out" 2>&1 &
    BOARD_PID=$!
    wait_for 600 grep -q "listening on" "$WORK/board.out" || board_fail "the board did not start on $PORT"
}

# The game, with the board down.
start_game_wine() {
    (cd "$WORK" && exec setsid wine "$TOBBLE" "$@" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}
start_game_wine
W=$(game_window) || fail "no window captioned '$CAPTION'"
wait_title
# The player: space starts the game and each next round; a dart at the
# first lane now and then; the other characters fall. Until the game's
# final results have opened and its replay is kept. (The pauses are the
# player's pace; what the test waits for is the kept replay.)
first() { [ -e "$1" ] && echo "$1"; } # the first name a pattern matched, if any
kept() { first "$TOBBLE_DATA/replays/"*.replay; }
t0=$(now_ms)
deadline=$((SECONDS + 300))
xdotool windowfocus --sync "$W"
while ! kept >/dev/null && [ $SECONDS -lt $deadline ]; do
    xdotool key space
    sleep 1.5
    xdotool key 1
    sleep 1.5
done
echo "a whole game played in $(($(now_ms) - t0)) ms" >&2
[ -e "$WORK/Best.dat" ] || fail "no Best.dat after the game"

# The finished game: kept among the replays and, the board being down, in
# the outbox; the game plays on.
wait_for 100 kept || fail "the finished game was not kept in %APPDATA%\\Tobble\\replays ($(ls -R "$TOBBLE_DATA"))"
KEPT=$(kept)
waiting() { first "$TOBBLE_DATA/outbox/"game-*.replay; }
wait_for 100 waiting || fail "the finished game is not in the outbox ($(ls -R "$TOBBLE_DATA"))"
cmp -s "$KEPT" "$(waiting)" || fail "the outbox holds other bytes than the kept replay"
kill -0 "$GAME_PID" || fail "the game ended with the board down"
read -r word SCORE _ FRAMES _ HASH <<<"$("$LINUX_TOBBLE" --verify "$KEPT" 2>/dev/null)"
[ "$word" = score ] || fail "the Linux build's --verify of the kept game said '$word'"
echo "the game: score $SCORE, $FRAMES frames" >&2

# The board comes up on the same port: the game delivers what it kept.
t0=$(now_ms)
start_board
entry() { # the player's all-time entry as "score frames hash", or nothing
    curl -fsS "$URL/v1/boards/all-time" 2>/dev/null | python3 -c '
import json, sys
for e in json.load(sys.stdin)["entries"]:
    if e["name"] == sys.argv[1]:
        print(e["score"], e["frames"], e["hash"])' "$NAME"
}
delivered() { [ -n "$(entry)" ]; }
# The sender's wait after a failure doubles from 5 s; the game met the
# board down for a minute at most, so its next try is within two.
wait_for 1800 delivered || board_fail "no entry of $NAME on the board after 3 minutes ($(curl -sS "$URL/v1/boards/all-time"))"
echo "delivered $(($(now_ms) - t0)) ms after the board came up" >&2
read -r got_score got_frames got_hash <<<"$(entry)"
[ "$got_score" = "$SCORE" ] || fail "the board ranks $got_score, --verify gives $SCORE"
[ "$got_frames" = "$FRAMES" ] || fail "the board has $got_frames frames, --verify $FRAMES"
[ "$got_hash" = "$HASH" ] || fail "the board has hash $got_hash, --verify $HASH"
sent() { ! waiting; }
wait_for 300 sent || fail "the delivered game is still in the outbox"
[ -s "$TOBBLE_DATA/board.key" ] || fail "no board.key beside settings.ini"
kill -0 "$GAME_PID" || fail "the game ended while it delivered"

# --send from a second start: a replay the Windows build made, with the key
# the game was given (one player on the board, not two).
SEND=$REPLAYS_IN_TREE/windows-game1.replay
read -r _ WANT_SCORE _ WANT_FRAMES _ WANT_HASH <<<"$("$LINUX_TOBBLE" --verify "$SEND" 2>/dev/null)"
t0=$(now_ms)
(cd "$WORK" && timeout 120 wine "$TOBBLE" --send "$SEND" >"$WORK/send.out" 2>"$WORK/send.err")
status=$?
echo "--send ended after $(($(now_ms) - t0)) ms" >&2
[ $status -eq 0 ] || board_fail "--send: exit status $status ($(cat "$WORK/send.out" "$WORK/send.err"))"
line=$(tr -d '\r' <"$WORK/send.out")
echo "--send: $line" >&2
[ "$line" = "verified: score $WANT_SCORE frames $WANT_FRAMES hash $WANT_HASH" ] ||
    fail "--send printed '$line', --verify gives score $WANT_SCORE frames $WANT_FRAMES hash $WANT_HASH"
players=$(curl -fsS "$URL/v1/boards/all-time" | python3 -c '
import json, sys
print(len({e["player"] for e in json.load(sys.stdin)["entries"]}))')
[ "$players" = 1 ] || fail "the game and --send made $players players, not one"

# A board over HTTPS whose certificate nobody vouches for (made here): the
# exchange is refused before anything is sent, so --send ends with 2 and the
# board has no player.
kill "$BOARD_PID" && wait "$BOARD_PID" 2>/dev/null
BOARD_PID=''
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$BOARD_DIR/key.pem" -out "$BOARD_DIR/cert.pem" \
    -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1 ||
    fail "openssl made no certificate"
chmod 644 "$BOARD_DIR/key.pem"
rm -f "$BOARD_DIR"/board.sqlite*
TLS=(--tls-cert "$BOARD_DIR/cert.pem" --tls-key "$BOARD_DIR/key.pem")
start_board
URL=https://127.0.0.1:$PORT
curl -fsSk "$URL/healthz" >/dev/null || board_fail "the board does not answer over HTTPS"
printf 'board-url = %s\r\nboard-name = %s\r\n' "$URL" "$NAME" >"$TOBBLE_DATA/settings.ini"
(cd "$WORK" && timeout 120 wine "$TOBBLE" --send "$SEND" >"$WORK/send.out" 2>"$WORK/send.err")
status=$?
[ $status -eq 2 ] || board_fail "--send to a board with an untrusted certificate: exit status $status ($(cat "$WORK/send.out" "$WORK/send.err"))"
grep -q "secure\|certificate" "$WORK/send.err" || fail "--send said '$(cat "$WORK/send.err")' of an untrusted certificate"
players=$(python3 -c '
import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("select count(*) from players").fetchone()[0])' "$BOARD_DIR/board.sqlite")
[ "$players" = 0 ] || fail "the untrusted board got $players players"
echo "--send to the untrusted board: $(tr -d '\r' <"$WORK/send.err")" >&2

# Escape twice ends the game with 0.
hold_key "$W" Escape
wait_for 50 paused_look || fail "one Escape showed no pause screen"
hold_key "$W" Escape
wait_game_exit 20
[ "$STATUS" = 0 ] || fail "Escape, Escape: exit status $STATUS"

# A board that sits on every request for five minutes: the game asks it for
# the tables as it starts, and its quit does not wait for the answer.
SLOW_LOG=$WORK/slow.log
: >"$SLOW_LOG"
python3 "$SLOW_BOARD" 300 "$SLOW_LOG" >"$WORK/slow.out" 2>&1 &
OTHER_PIDS+=($!)
wait_for 100 grep -q "listening on" "$WORK/slow.out" || fail "the slow board did not start: $(cat "$WORK/slow.out")"
SLOW_URL=$(sed -n 's/^listening on //p' "$WORK/slow.out")
printf 'board-url = %s\r\nboard-name = %s\r\n' "$SLOW_URL" "$NAME" >"$TOBBLE_DATA/settings.ini"
start_game_wine
W=$(game_window) || fail "no window with the slow board"
wait_title
wait_for 300 grep -q "^[A-Z]* /" "$SLOW_LOG" || fail "the game asked the slow board nothing"
hold_key "$W" Escape
wait_for 50 paused_look || fail "one Escape showed no pause screen with the slow board"
t0=$(now_ms)
hold_key "$W" Escape
wait_game_exit 60
[ "$STATUS" = 0 ] || fail "the quit with a request on the slow board: exit status $STATUS ($(cat "$SLOW_LOG"))"
echo "quit with a request on the slow board in $(($(now_ms) - t0)) ms" >&2
grep -q "^answered" "$SLOW_LOG" && fail "the slow board answered within its five minutes: $(cat "$SLOW_LOG")"
exit 0
