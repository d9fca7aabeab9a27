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
placed_on_screen() {
    local x y
    read -r x y <<<"$(frame_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || return 1
    read -r x y <<<"$(client_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -lt 640 ] && [ "$y" -lt 480 ]
}
# Waits for the window manager to have placed window $1, and says where.
on_screen() {
    wait_for 50 placed_on_screen "$1" || true
    local x y
    read -r x y <<<"$(frame_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "$2: the window's frame starts at $x,$y, off the screen"
    read -r x y <<<"$(client_origin "$1")"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ "$x" -lt 640 ] && [ "$y" -lt 480 ] ||
        fail "$2: the client area starts at $x,$y"
}

start_game
W=$(game_window) || fail "no window"
# The title, in what the screen shows of the playfield.
visible_title() {
    local x y rows
    read -r x y <<<"$(client_origin "$W")"
    rows=$((480 - y - 20))
    shoot_screen "$x" $((y + 20)) $((640 - x)) "$rows" "$WORK/top.ppm"
    convert "$WORK/shots/title.bmp" -crop "$((640 - x))x$rows+0+0" +repage "ppm:$WORK/title-top.ppm"
    off=$(differing "$WORK/top.ppm" "$WORK/title-top.ppm")
    [ "$off" -lt 6000 ]
}
wait_for 300 visible_title || fail "no title in the part of the window on the screen ($off pixels off)"
on_screen "$W" "at 1x"
read -r x0 y0 <<<"$(client_origin "$W")"
shoot_screen 0 0 640 480 "$WORK/window.ppm"
# The menu bar's first row is on the screen and answers a click.
open_menu "on a small screen"
xdotool key Escape
wait_for 50 menu_closed || fail "Escape left the menu open"

press "$W" alt+Return
wait_for 30 size_is "$W" 640x480 || fail "full screen on 640 x 480: the window is $(client_size "$W")"
# Nothing but the playfield: the title, every row of it, against the headless one.
full_title() {
    shoot_screen 0 0 640 480 "$WORK/full.ppm"
    off=$(differing "$WORK/full.ppm" "$WORK/shots/title.bmp")
    [ "$off" -lt 6000 ]
}
wait_for 50 full_title || fail "full screen does not show the whole title ($off pixels differ)"
press "$W" alt+Return
wait_for 30 size_is "$W" 640x500 || fail "back from full screen: $(client_size "$W")"
back_in_place() { [ "$(client_origin "$W")" = "$x0 $y0" ]; }
wait_for 50 back_in_place || fail "the window came back at $(client_origin "$W"), not $x0 $y0"
hold_key "$W" Escape
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"

# At 4x (2560 x 2000) the window hangs off the right and bottom only.
start_game --scale 4
W=$(game_window) || fail "no window at 4x"
wait_for 30 size_is "$W" 2560x2000 || fail "--scale 4: the window is $(client_size "$W")"
on_screen "$W" "at 4x"
exit 0
