#!/bin/bash
# Ways out: Escape twice (the pause screen, then quit), SIGTERM during the
# logo, during play, with the menu open and with the About box open, and
# SIGHUP (a closed terminal) during play. Each ends the game cleanly with 0.
. "$(dirname "$0")/lib.sh"
start_desktop

start_game
W=$(game_window) || fail "no window"
sleep 2
hold_key "$W" Escape
sleep 0.5
kill -0 "$GAME_PID" || fail "one Escape ended the game instead of pausing it"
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

start_game
W=$(game_window) || fail "no window"
sleep 2
kill -HUP "$GAME_PID"
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "SIGHUP: exit status $STATUS"

# SIGTERM while the menu or the About box holds the game still.
for held in menu about; do
    start_game
    W=$(game_window) || fail "no window"
    sleep 2
    open_menu "before SIGTERM"
    if [ $held = about ]; then
        click_client "$W" $ABOUT
        wait_for 20 about_is_open || fail "About did not open"
    fi
    kill -TERM "$GAME_PID"
    wait_game_exit 5
    [ "$STATUS" = 0 ] || fail "SIGTERM with the $held open: exit status $STATUS"
done
[ "$(window_count)" = 0 ] || fail "a window was left behind"
exit 0
