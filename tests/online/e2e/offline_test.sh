#!/bin/bash
# With the board stopped, the game plays on: the finished game waits in the
# outbox, through a quit and a run without the board; the board back, the
# running game delivers it at its next try (its waits are 5, 10, 20 s... by
# then), and it appears with the score --verify gives it.
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
start_desktop
start_board
port=$BOARD_PORT
stop_board
use_board "http://127.0.0.1:$port" Offline

start_game
W=$(game_window) || fail "no window"
wait_title
play_one_game "$W"
expected=$(kept_score)
wait_for 100 outbox_holds_one || fail "the outbox holds $(outbox_games) games, not the one finished"
# The game plays on after the game's end.
press_on "$W"
kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS with the board away"
outbox_holds_one || fail "the quit lost the outbox's game ($(outbox_games) there)"

# A new run with the board still away keeps it too; the board back, that
# run delivers it at its next try, and it appears with its --verify score.
start_game
W=$(game_window) || fail "no window the second time"
wait_title
outbox_holds_one || fail "a run with the board away lost the outbox's game ($(outbox_games) there)"
start_board "$port"
[ "$BOARD_PORT" = "$port" ] || fail "the board came back on $BOARD_PORT, not $port"
wait_for 1200 has_entry "$BOARD_URL" Offline ||
    fail "the game never reached the board; the outbox holds $(outbox_games)"
got=$(board_entry "$BOARD_URL" Offline)
[ "$got" = "$expected" ] || fail "the board shows '$got', --verify says '$expected'"
wait_for 100 outbox_empty || fail "the outbox still holds $(outbox_games)"
kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
