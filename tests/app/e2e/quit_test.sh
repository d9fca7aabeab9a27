#!/bin/bash
# Ways out: Escape twice (the pause screen, then quit), SIGTERM during the
# logo, on the title, with the menu open and with the About box open, and
# SIGHUP (a closed terminal) during play. Each ends the game cleanly with 0.
. "$(dirname "$0")/lib.sh"
start_desktop

start_game
W=$(game_window) || fail "no window"
wait_title
hold_key "$W" Escape
wait_for 50 pause_shown || fail "one Escape showed no pause screen"
kill -0 "$GAME_PID" || fail "one Escape ended the game instead of pausing it"
hold_key "$W" Escape
wait_game_exit 5
status=$STATUS
[ "$status" = 0 ] || fail "Escape, Escape: exit status $status"

for when in logo title; do
    start_game
    W=$(game_window) || fail "no window"
    if [ $when = logo ]; then wait_for 100 logo_shown || fail "no logo"; else wait_title; fi
    [ "$(ps -o pgid= "$GAME_PID" | tr -d ' ')" = "$GAME_PID" ] || fail "the game is not its own group"
    kill -TERM "$GAME_PID"
    wait_game_exit 5
    status=$STATUS
    [ "$status" = 0 ] || fail "SIGTERM during the $when: exit status $status"
done

start_game
W=$(game_window) || fail "no window"
wait_title
kill -HUP "$GAME_PID"
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "SIGHUP: exit status $STATUS"

# SIGTERM while the menu or the About box holds the game still.
for held in menu about; do
    start_game
    W=$(game_window) || fail "no window"
    wait_title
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
