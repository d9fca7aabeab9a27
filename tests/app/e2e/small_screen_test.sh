#!/bin/bash
# A 640 x 480 screen, smaller than the framed window: the window starts with
# its top left corner (caption, menu bar) on the screen, also at 4x; full
# screen covers all of it with the whole playfield at 1x, and leaving it gives
# the window back its size and place.
. "$(dirname "$0")/lib.sh"
make_headless_shots "${2:?usage: $0 tobble tobble-shots}"
start_desktop 640x480
# The top left corner of the window's frame (the client area less its borders).
frame_origin() {
    xwininfo -id "$1" -frame | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        END {print x, y}'
}
on_screen() {
    local x y
    read -r x y <<<"$(frame_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "$2: the window's frame starts at $x,$y, off the screen"
    read -r x y <<<"$(client_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -lt 640 ] && [ "$y" -lt 480 ] ||
        fail "$2: the client area starts at $x,$y"
}

start_game
W=$(game_window) || fail "no window"
sleep 3
on_screen "$W" "at 1x"
read -r x0 y0 <<<"$(client_origin "$W")"
shoot_screen 0 0 640 480 "$WORK/window.ppm"
# The menu bar's first row is on the screen and answers a click.
open_menu "on a small screen"
xdotool key Escape
sleep 0.3

press "$W" alt+Return
wait_for 30 size_is "$W" 640x480 || fail "full screen on 640 x 480: the window is $(client_size "$W")"
sleep 0.7
shoot_screen 0 0 640 480 "$WORK/full.ppm"
# Nothing but the playfield: the title, every row of it, against the headless one.
off=$(compare -metric AE -fuzz 5% "$WORK/full.ppm" "$WORK/shots/title.bmp" null: 2>&1 | cut -d' ' -f1)
[ "$off" -lt 6000 ] || fail "full screen does not show the whole title ($off pixels differ)"
press "$W" alt+Return
wait_for 30 size_is "$W" 640x500 || fail "back from full screen: $(client_size "$W")"
sleep 0.5
read -r x1 y1 <<<"$(client_origin "$W")"
[ "$x1 $y1" = "$x0 $y0" ] || fail "the window came back at $x1,$y1, not $x0,$y0"
hold_key "$W" Escape
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"

# At 4x (2560 x 2000) the window hangs off the right and bottom only.
start_game --scale 4
W=$(game_window) || fail "no window at 4x"
wait_for 30 size_is "$W" 2560x2000 || fail "--scale 4: the window is $(client_size "$W")"
sleep 1
on_screen "$W" "at 4x"
exit 0
