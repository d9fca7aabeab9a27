#!/bin/bash
# A 4K desktop (3840 x 2160): the window opens at 3x, the largest whose window
# fits within 80 % of the screen, and shows the start-up logo pixel for pixel
# as the headless one enlarged three times; the Options menu offers all four
# sizes; started with --fullscreen the logo fills the screen at 4x, centred.
. "$(dirname "$0")/lib.sh"
make_headless_shots "${2:?usage: $0 tobble tobble-shots}"
enlarge "$WORK/shots/logo.bmp" 3 "$WORK/logo3.ppm"
enlarge "$WORK/shots/logo.bmp" 4 "$WORK/logo4.ppm"
start_desktop 3840x2160
start_game
W=$(game_window) || fail "no window"
[ "$(client_size "$W")" = 1920x1500 ] || fail "the window is $(client_size "$W"), not 3x (1920x1500)"
logo3_shown() {
    shoot_scaled_playfield "$W" "$WORK/logo.ppm" 3
    apart=$(pixels_apart "$WORK/logo.ppm" "$WORK/logo3.ppm")
    [ "$apart" = 0 ]
}
wait_for 100 logo3_shown || fail "no logo at 3x ($apart pixels from it at the last look)"
wait_title 3

# Options at 3x: four sizes, the dot at 3x; its lower border at row 339 (x3), Demo on the title, Best games... and Score board... below Controls....
click_client "$W" 180 30
read -r x y <<<"$(client_origin "$W")"
options_open() {
    shoot_screen "$x" "$y" 600 1100 "$WORK/options.ppm"
    [ "$(pixel "$WORK/options.ppm" 132 $((339 * 3 + 60)))" = "128 128 128" ]
}
wait_for 50 options_open || true
expect_pixel "$WORK/options.ppm" 132 $((339 * 3 + 60)) "128 128 128" "the popup's lower border below four sizes"
expect_pixel "$WORK/options.ppm" 136 $(((20 + 71) * 3 + 1)) "0 0 0" "the dot at 3x"
xdotool key Escape
options_closed() { ! options_open; }
wait_for 50 options_closed || fail "Escape left the Options popup open"
hold_key "$W" Escape
wait_for 50 pause_shown 3 || fail "Escape at 3x showed no pause screen"
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ ! -e "$SETTINGS" ] || fail "nothing was changed, yet the settings were written"

# Full screen from the command line.
start_game --fullscreen
W=$(game_window) || fail "no window with --fullscreen"
# The logo at 4x in the middle of the screen; or, where a loaded window
# manager made the window full screen only after the logo's second, the
# title there (looked for below in any case).
logo4_shown() {
    shoot_screen 640 120 2560 1920 "$WORK/logo-full.ppm"
    apart=$(pixels_apart "$WORK/logo-full.ppm" "$WORK/logo4.ppm")
    [ "$apart" = 0 ]
}
logo_or_title4() { seen=logo; logo4_shown || { seen=title; full_title; }; }
# The picture at 4x in the middle of the screen, brought to 1x for a look.
full_at_1x() {
    shoot_screen 640 120 2560 1920 "$WORK/full4.ppm"
    convert "$WORK/full4.ppm" -sample "640x480!" "ppm:$WORK/full1.ppm"
}
full_title() {
    full_at_1x
    off=$(differing "$WORK/full1.ppm" "$WORK/shots/title.bmp")
    [ "$off" -lt 6000 ]
}
full_pause() { full_at_1x; [ "$(pixels_apart "$WORK/full1.ppm" "$WORK/shots/pause.bmp")" = 0 ]; }
wait_for 150 logo_or_title4 ||
    fail "--fullscreen: neither the logo nor the title at 4x in the middle of the screen ($apart pixels from the logo)"
echo "--fullscreen: the $seen at 4x first" >&2
shoot_screen 0 0 3840 120 "$WORK/top.ppm"
[ "$(identify -format %k "$WORK/top.ppm")" = 1 ] || fail "--fullscreen: the border above is not all black"
[ ! -e "$SETTINGS" ] || fail "the command line's full screen was written to the settings"
wait_for 300 full_title || fail "--fullscreen: no title at 4x ($off pixels from it)"
hold_key "$W" Escape
wait_for 50 full_pause || fail "--fullscreen: Escape showed no pause screen at 4x"
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
