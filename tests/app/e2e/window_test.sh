#!/bin/bash
# The window: its caption and client size, the start-up logo within the first
# second, and the title once the logo's second is over. The logo and the title
# are compared with the pictures tobble-shots ($2) makes headless.
. "$(dirname "$0")/lib.sh"
make_headless_shots "${2:?usage: $0 tobble tobble-shots}"
start_desktop
start_game
W=$(game_window) || fail "no window captioned '$CAPTION'"
[ -n "$W" ] || fail "no window captioned '$CAPTION'"

name=$(xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$name" = "$CAPTION" ] || fail "caption is '$name'"
geometry=$(xwininfo -id "$W" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w "x" h}')
[ "$geometry" = "640x500" ] || fail "client area is $geometry, expected 640 x 480 below a 20-pixel menu bar"

# The logo: its first letter's face, the blue fringe left of it, black around.
wait_for 100 logo_shown || fail "no logo (pixel 284,235 is '$(pixel "$WORK/logo.ppm" 284 235)')"
expect_pixel "$WORK/logo.ppm" 282 235 "0 0 240" "the fringe left of the T"
expect_pixel "$WORK/logo.ppm" 288 238 "240 240 240" "the stem of the T"
expect_pixel "$WORK/logo.ppm" 10 10 "0 0 0" "black around the logo"
expect_pixel "$WORK/logo.ppm" 600 400 "0 0 0" "black around the logo"
colours=$(identify -format %k "$WORK/logo.ppm")
[ "$colours" = 3 ] || fail "the logo frame has $colours colours, expected black, grey and blue"
[ "$(differing "$WORK/logo.ppm" "$WORK/shots/logo.bmp")" = 0 ] || fail "the logo differs"

# Our menu bar above the playfield, with its one title.
shoot_client "$W" "$WORK/bar.ppm"
expect_pixel "$WORK/bar.ppm" 300 8 "240 240 240" "the menu bar"
expect_pixel "$WORK/bar.ppm" 300 19 "160 160 160" "the menu bar's lower edge"
expect_pixel "$WORK/bar.ppm" 9 6 "0 0 0" "the M of 'Menu'"

# After the logo's second and the loading, the title is up. Only the frame
# counter and the blinking and swaying parts may differ from the headless one.
wait_title
kill -0 "$GAME_PID" || fail "the game ended by itself"
exit 0
