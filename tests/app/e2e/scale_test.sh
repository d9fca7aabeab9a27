#!/bin/bash
# Window sizes on a 1080p desktop: the window opens at today's 640 x 500, the
# Options menu offers the sizes that fit (1x and 2x here), 2x shows the pause
# screen pixel for pixel as the headless picture enlarged, the menu and the
# About box answer the mouse at 2x, and the window manager's maximise shows
# the largest whole scale centred and gives the chosen size back.
. "$(dirname "$0")/lib.sh"
make_headless_shots "${2:?usage: $0 tobble tobble-shots}"
start_desktop 1920x1080
start_game
W=$(game_window) || fail "no window"
[ "$(client_size "$W")" = 640x500 ] || fail "the window is $(client_size "$W"), not today's 640x500"
wait_title

# The pause screen, exactly the headless one.
hold_key "$W" Escape
wait_for 50 pause_shown || fail "the pause screen at 1x differs"

# Options: Window size with 1x and 2x (3x would not fit), Full screen,
# Music and Sound effects, the two volumes, Pause when focus is lost and
# Controls..., a separator, Demo on the title and Best games..., a separator
# and Score board...; the popup's lower border is at row 319.
click_client "$W" 60 10
options_lit() {
    shoot_client "$W" "$WORK/options.ppm"
    [ "$(pixel "$WORK/options.ppm" 41 3)" = "$HOT" ]
}
wait_for 50 options_lit || true
expect_pixel "$WORK/options.ppm" 41 3 "$HOT" "the Options title lit"
expect_pixel "$WORK/options.ppm" 44 319 "128 128 128" "the popup's lower border below two sizes"
expect_pixel "$WORK/options.ppm" 44 110 "248 248 248" "the popup"
expect_pixel "$WORK/options.ppm" 45 51 "0 0 0" "the dot at 1x, the size it has"
click_client "$W" 60 72  # 2x
wait_for 30 size_is "$W" 1280x1000 || fail "2x made the window $(client_size "$W")"
enlarge "$WORK/shots/pause.bmp" 2 "$WORK/pause2-expected.ppm"
pause2_shown() {
    shoot_scaled_playfield "$W" "$WORK/pause2.ppm" 2
    apart=$(pixels_apart "$WORK/pause2.ppm" "$WORK/pause2-expected.ppm")
    [ "$apart" = 0 ]
}
wait_for 50 pause2_shown || fail "the pause screen at 2x is not the 1x one enlarged ($apart pixels differ)"
read -r x y <<<"$(client_origin "$W")"
shoot_screen "$x" "$y" 1280 40 "$WORK/bar2.ppm"
expect_pixel "$WORK/bar2.ppm" 600 16 "240 240 240" "the menu bar at 2x"
expect_pixel "$WORK/bar2.ppm" 600 39 "160 160 160" "its lower edge, two rows"
expect_pixel "$WORK/bar2.ppm" 600 38 "160 160 160" "its lower edge, two rows"
expect_pixel "$WORK/bar2.ppm" 18 12 "0 0 0" "the M of 'Menu' at 2x"

# The menu and the About box, clicked at 2x.
click_client "$W" 40 20
menu2_lit() {
    shoot_screen "$x" "$y" 1280 240 "$WORK/menu2.ppm"
    [ "$(pixel "$WORK/menu2.ppm" 8 6)" = "$HOT" ]
}
wait_for 50 menu2_lit || true
expect_pixel "$WORK/menu2.ppm" 8 6 "$HOT" "Menu opened by a click at 2x"
expect_pixel "$WORK/menu2.ppm" 4 120 "128 128 128" "its popup's left border at 2x"
click_client "$W" 60 144  # About
about2_open() {
    shoot_screen "$x" "$y" 1280 1000 "$WORK/about2.ppm"
    [ "$(pixel "$WORK/about2.ppm" 510 370)" = "64 64 64" ]
}
wait_for 50 about2_open || true
expect_pixel "$WORK/about2.ppm" 510 370 "64 64 64" "the About box's border at 2x"
expect_pixel "$WORK/about2.ppm" 540 594 "$HOT" "its OK button at 2x"
click_client "$W" 640 620  # OK
wait_for 50 pause2_shown || fail "a click on OK at 2x did not close the box ($apart pixels from the pause screen)"

# Maximised: the largest whole scale that fits, centred; restored: 2x again.
read -r x y <<<"$(client_origin "$W")"
xdotool mousemove --sync $((x + 640)) $((y - 8)) click --repeat 2 --delay 80 1
wait_for 30 size_isnt "$W" 1280x1000 || fail "the window did not maximise"
# Maximised, once the window manager has settled its size and the game has
# drawn the picture centred there.
max_shown() {
    read -r mw mh <<<"$(client_size "$W" | tr x ' ')"
    read -r x y <<<"$(client_origin "$W")"
    left=$(((mw - 1280) / 2)) top=$(((mh - 1000) / 2))
    shoot_screen "$x" "$y" "$mw" "$mh" "$WORK/max.ppm"
    convert "$WORK/max.ppm" -crop "1280x960+$left+$((top + 40))" +repage "ppm:$WORK/max-field.ppm"
    [ "$mw" -eq 1920 ] && [ "$(pixels_apart "$WORK/max-field.ppm" "$WORK/pause2-expected.ppm")" = 0 ]
}
wait_for 50 max_shown || true
[ "$mw" -eq 1920 ] || fail "maximised to $mw wide"
expect_pixel "$WORK/max.ppm" $((left + 600)) $((top + 16)) "240 240 240" "the bar at 2x, centred"
expect_pixel "$WORK/max.ppm" $((left - 1)) $((top + 16)) "0 0 0" "black beside it"
[ "$(pixels_apart "$WORK/max-field.ppm" "$WORK/pause2-expected.ppm")" = 0 ] ||
    fail "the maximised picture is not the 2x one"
xdotool mousemove --sync $((x + 960)) $((y - 8)) click --repeat 2 --delay 80 1
wait_for 30 size_is "$W" 1280x1000 || fail "restored to $(client_size "$W"), not the chosen 2x"

# Escape again quits from the pause screen.
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
