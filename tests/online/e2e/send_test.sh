#!/bin/bash
# tobble --send: each kept replay of tests/replays comes back from a real
# board verified with the score, frames and hash --verify prints; the name is
# registered once and its key kept readable by the player alone; a file that
# is no replay is refused (exit 1); without a board in the settings, and with
# a board that is not there, nothing is sent (exit 2).
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
REPLAY_DIR=$(realpath "$(dirname "$0")/../../replays")

out=$("$TOBBLE" --send "$REPLAY_DIR/game1.replay" 2>"$WORK/err")
status=$?
[ $status = 2 ] || fail "with no board in the settings: exit $status, '$out'"
grep -q "no score board" "$WORK/err" || fail "no word of the missing board: $(cat "$WORK/err")"

start_board
use_board "$BOARD_URL" Sender
for replay in "$REPLAY_DIR"/game[0-9].replay; do
    expected=$(cat "${replay%.replay}.expected")
    out=$("$TOBBLE" --send "$replay" 2>"$WORK/err")
    status=$?
    [ $status = 0 ] || fail "$(basename "$replay"): exit $status, '$out' $(cat "$WORK/err")"
    [ "$out" = "verified: $expected" ] || fail "$(basename "$replay"): '$out', --verify says '$expected'"
done
key=$XDG_CONFIG_HOME/tobble/board.key
[ "$(stat -c %a "$key")" = 600 ] || fail "board.key is $(stat -c %a "$key"), not 600"
grep -q "^board = $BOARD_URL\$" "$key" || fail "board.key names another board: $(grep board "$key")"
[ "$(grep -c '^key = ' "$key")" = 1 ] || fail "board.key holds no single key"

# The same bytes again: the board knows them, the verdict is the same.
out=$("$TOBBLE" --send "$REPLAY_DIR/game1.replay")
[ "$out" = "verified: $(cat "$REPLAY_DIR/game1.expected")" ] || fail "sent again: '$out'"

head -c 300 "$REPLAY_DIR/game2.replay" >"$WORK/cut.replay"
out=$("$TOBBLE" --send "$WORK/cut.replay")
status=$?
[ $status = 1 ] || fail "a cut replay: exit $status, '$out'"
case "$out" in "refused: "?*) ;; *) fail "a cut replay: '$out'" ;; esac

stop_board
out=$("$TOBBLE" --send "$REPLAY_DIR/game3.replay" 2>"$WORK/err")
status=$?
[ $status = 2 ] || fail "with the board stopped: exit $status, '$out'"
grep -q "no network" "$WORK/err" || fail "no word of the network: $(cat "$WORK/err")"
exit 0
