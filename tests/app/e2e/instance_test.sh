#!/bin/bash
# A second start ends with 0, makes no window, and brings the first one
# forward (restoring it when minimised), also when it names the display with
# its screen number or leading zeros. Afterwards a new start runs again.
. "$(dirname "$0")/lib.sh"
start_desktop
start_game
W=$(game_window) || fail "no window"
wait_title

(cd "$WORK" && timeout 10 "$TOBBLE" >/dev/null 2>"$WORK/second.err")
status=$?
[ $status -eq 0 ] || fail "second start: exit status $status"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after a second start"
kill -0 "$GAME_PID" || fail "the first instance ended"

# The same desktop written with its screen number, or its number with leading
# zeros, is still the same desktop.
for other in "$DISPLAY.0" ":0${DISPLAY#:}" ":00${DISPLAY#:}.0"; do
    (cd "$WORK" && DISPLAY=$other timeout 10 "$TOBBLE" >/dev/null 2>>"$WORK/second.err")
    status=$?
    [ $status -eq 0 ] || fail "second start on $other: exit status $status"
    [ "$(window_count)" = 1 ] || fail "$(window_count) windows after a start on $other"
done

viewable() { xwininfo -id "$W" | grep -q 'IsViewable'; }
hidden() { ! viewable; }
xdotool windowminimize --sync "$W"
wait_for 50 hidden || fail "the window did not minimise"
(cd "$WORK" && timeout 10 "$TOBBLE" >/dev/null 2>>"$WORK/second.err") || fail "second start failed"
wait_for 50 viewable || fail "the minimised window was not brought forward"

kill -TERM "$GAME_PID"
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "the first instance did not end cleanly ($STATUS)"
start_game
game_window >/dev/null || fail "no window on a start after the first has ended"
exit 0
