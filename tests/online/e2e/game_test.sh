#!/bin/bash
# A game played to its end in the Linux build, with a board in its settings,
# appears on that board with the score, frames and hash `tobble --verify` gives
# its kept replay; the outbox is empty afterwards, and the quit does not
# wait for the board.
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
start_desktop
start_board
use_board "$BOARD_URL" Player

start_game
W=$(game_window) || fail "no window"
wait_title
play_one_game "$W"
expected=$(kept_score)
wait_for 1200 has_entry "$BOARD_URL" Player ||
    fail "the game never reached the board; the outbox holds $(outbox_games); $(curl -s "$BOARD_URL/v1/boards/all-time")"
got=$(board_entry "$BOARD_URL" Player)
[ "$got" = "$expected" ] || fail "the board shows '$got', --verify says '$expected'"
wait_for 100 outbox_empty || fail "the outbox still holds $(outbox_games) after the board took the game"
echo "on the board: $got"

kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS after the game"
exit 0
