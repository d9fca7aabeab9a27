#!/bin/bash
# Ways out: Escape twice (the pause screen, then quit), and SIGTERM, during
# the logo and during play. Each ends the game cleanly with 0.
. "$(dirname "$0")/lib.sh"
start_desktop

start_game
W=$(game_window) || fail "no window"
sleep 2
hold_key "$W" Escape
sleep 0.5
hold_key "$W" Escape
wait_game_exit 5
status=$STATUS
[ "$status" = 0 ] || fail "Escape, Escape: exit status $status"

for delay in 0.2 2; do
    start_game
    W=$(game_window) || fail "no window"
    sleep "$delay"
    [ "$(ps -o pgid= "$GAME_PID" | tr -d ' ')" = "$GAME_PID" ] || fail "the game is not its own group"
    kill -TERM "$GAME_PID"
    wait_game_exit 5
    status=$STATUS
    [ "$status" = 0 ] || fail "SIGTERM after ${delay}s: exit status $status"
done
[ "$(window_count)" = 0 ] || fail "a window was left behind"
exit 0
