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
seen=
for _ in 1 2 3 4 5 6 7 8 9 10; do
    shoot_scaled_playfield "$W" "$WORK/logo.ppm" 3
    if [ "$(pixels_apart "$WORK/logo.ppm" "$WORK/logo3.ppm")" = 0 ]; then
        seen=yes
        break
    fi
    sleep 0.1
done
[ -n "$seen" ] || fail "no logo at 3x within the first second"
sleep 2.5

# Options at 3x: four sizes, the dot at 3x; its lower border at row 310 (x3), Demo on the title and Best games... below Controls....
click_client "$W" 180 30
sleep 0.5
read -r x y <<<"$(client_origin "$W")"
shoot_screen "$x" "$y" 600 1000 "$WORK/options.ppm"
expect_pixel "$WORK/options.ppm" 132 $((310 * 3 + 60)) "128 128 128" "the popup's lower border below four sizes"
expect_pixel "$WORK/options.ppm" 136 $(((20 + 71) * 3 + 1)) "0 0 0" "the dot at 3x"
xdotool key Escape
hold_key "$W" Escape
sleep 0.3
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ ! -e "$SETTINGS" ] || fail "nothing was changed, yet the settings were written"

# Full screen from the command line.
start_game --fullscreen
W=$(game_window) || fail "no window with --fullscreen"
seen=
deadline=$((SECONDS + 15))  # a loaded machine takes a while to go full screen
while [ $SECONDS -lt $deadline ]; do
    shoot_screen 640 120 2560 1920 "$WORK/logo-full.ppm"
    if [ "$(pixels_apart "$WORK/logo-full.ppm" "$WORK/logo4.ppm")" = 0 ]; then
        seen=yes
        break
    fi
    sleep 0.1
done
[ -n "$seen" ] || fail "--fullscreen: no logo at 4x in the middle of the screen"
shoot_screen 0 0 3840 120 "$WORK/top.ppm"
[ "$(identify -format %k "$WORK/top.ppm")" = 1 ] || fail "--fullscreen: the border above is not all black"
[ ! -e "$SETTINGS" ] || fail "the command line's full screen was written to the settings"
hold_key "$W" Escape
sleep 3
hold_key "$W" Escape
sleep 0.3
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
