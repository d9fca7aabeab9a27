#!/bin/bash
# Full screen on a 1080p desktop: Alt+Enter with the About box open shows the
# very same picture at 2x, centred on black; Escape still opens the pause
# screen, pixel for pixel the headless one enlarged; the menu bar stays hidden
# until the mouse reaches the top edge, and its menu works there; Alt+Enter
# again gives the window back its size and place, and F11 does the same. A
# maximised window comes back from full screen maximised, its picture at the
# largest whole size again, and restoring it gives the 1x window.
. "$(dirname "$0")/lib.sh"
make_headless_shots "${2:?usage: $0 tobble tobble-shots}"
start_desktop 1920x1080
start_game
W=$(game_window) || fail "no window"
wait_title
read -r x0 y0 <<<"$(client_origin "$W")"

# A picture that stands still: the About box over the title.
open_menu "for About"
click_client "$W" $ABOUT
wait_for 20 about_is_open || fail "About did not open its box"
shoot_playfield "$W" "$WORK/about1.ppm"
press "$W" alt+Return
wait_for 30 size_is "$W" 1920x1080 || fail "Alt+Enter: the window is $(client_size "$W")"
enlarge "$WORK/about1.ppm" 2 "$WORK/about2.ppm"
# The screen, and how far its middle is from the window's picture at 2x.
full_apart() {
    shoot_screen 0 0 1920 1080 "$WORK/full.ppm"
    convert "$WORK/full.ppm" -crop 1280x960+320+60 +repage "ppm:$WORK/full-field.ppm"
    apart=$(pixels_apart "$WORK/full-field.ppm" "$WORK/about2.ppm")
}
full_is_about() { full_apart; [ "$apart" = 0 ]; }
full_isnt_about() { full_apart; [ "$apart" != 0 ]; }
wait_for 50 full_is_about || fail "full screen is not the window's picture at 2x ($apart pixels differ)"
for strip in 1920x60+0+0 1920x60+0+1020 320x960+0+60 320x960+1600+60; do
    convert "$WORK/full.ppm" -crop "$strip" +repage "ppm:$WORK/strip.ppm"
    [ "$(identify -format %k "$WORK/strip.ppm")" = 1 ] && [ "$(pixel "$WORK/strip.ppm" 0 0)" = "0 0 0" ] ||
        fail "the border $strip is not all black (the menu bar shows without the mouse at the top)"
done

# Escape: the pause screen, enlarged.
# (The game stands still under the box, so any change is the box gone.)
press "$W" Return
wait_for 50 full_isnt_about || fail "Enter did not close the About box in full screen"
hold_key "$W" Escape
enlarge "$WORK/shots/pause.bmp" 2 "$WORK/pause2.ppm"
pause_full() {
    shoot_screen 320 60 1280 960 "$WORK/pause-full.ppm"
    [ "$(pixels_apart "$WORK/pause-full.ppm" "$WORK/pause2.ppm")" = 0 ]
}
wait_for 50 pause_full || fail "Escape in full screen: no pause screen"

# The bar comes with the mouse at the top edge, right above the playfield.
xdotool mousemove --sync 900 0
bar_at_top() {
    shoot_screen 0 0 1920 60 "$WORK/top.ppm"
    [ "$(pixel "$WORK/top.ppm" 920 36)" = "$1" ]
}
wait_for 50 bar_at_top "240 240 240" || true
expect_pixel "$WORK/top.ppm" 920 36 "240 240 240" "the bar with the mouse at the top"
expect_pixel "$WORK/top.ppm" 920 59 "160 160 160" "its lower edge right above the playfield"
expect_pixel "$WORK/top.ppm" 319 36 "0 0 0" "black beside it"
xdotool mousemove --sync 360 40
sleep 0.2  # a player's click comes a moment after the move
xdotool click 1
menu_full() {
    shoot_screen 320 20 400 300 "$WORK/menu-full.ppm"
    [ "$(pixel "$WORK/menu-full.ppm" 8 6)" = "$HOT" ]
}
wait_for 50 menu_full || true
expect_pixel "$WORK/menu-full.ppm" 8 6 "$HOT" "Menu opened in full screen"
expect_pixel "$WORK/menu-full.ppm" 4 100 "128 128 128" "its popup below the bar"
xdotool key Escape
xdotool mousemove --sync 900 600
wait_for 50 bar_at_top "0 0 0" || true
expect_pixel "$WORK/top.ppm" 920 36 "0 0 0" "the bar gone with the mouse"

# Alt+Enter again: the window as it was, where it was, the pause screen at 1x.
press "$W" alt+Return
wait_for 30 size_is "$W" 640x500 || fail "back from full screen: $(client_size "$W")"
back_in_place() { [ "$(client_origin "$W")" = "$x0 $y0" ]; }
wait_for 50 back_in_place || fail "the window came back at $(client_origin "$W"), not $x0 $y0"
wait_for 50 pause_shown || fail "the window's picture after full screen"

# F11 does the same, both ways.
press "$W" F11
wait_for 30 size_is "$W" 1920x1080 || fail "F11: the window is $(client_size "$W")"
press "$W" F11
wait_for 30 size_is "$W" 640x500 || fail "F11 again: the window is $(client_size "$W")"
wait_for 20 grep -q "^full-screen = off$" "$SETTINGS" || fail "full screen left on in the settings: $(cat "$SETTINGS")"

# Maximised (a double click on the title bar), full screen, and back.
maximised() { xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
plain() { ! maximised; }
read -r x y <<<"$(client_origin "$W")"
xdotool mousemove --sync $((x + 320)) $((y - 8)) click --repeat 2 --delay 80 1
wait_for 30 maximised || fail "the window did not maximise ($(client_size "$W"))"
wait_for 30 size_isnt "$W" 640x500 || fail "maximised, the window is still 640x500"
maxsize=$(client_size "$W")
press "$W" F11
wait_for 30 size_is "$W" 1920x1080 || fail "F11 from maximised: the window is $(client_size "$W")"
press "$W" F11
wait_for 30 maximised || fail "back from full screen the window is not maximised: $(xprop -id "$W" _NET_WM_STATE)"
wait_for 30 size_is "$W" "$maxsize" || fail "back from full screen: $(client_size "$W"), maximised it was $maxsize"
read -r mw mh <<<"$(client_size "$W" | tr x ' ')"
read -r x y <<<"$(client_origin "$W")"
left=$(((mw - 1280) / 2)) top=$(((mh - 1000) / 2))
the_2x_bar() {
    shoot_screen "$x" "$y" "$mw" "$mh" "$WORK/max.ppm"
    [ "$(pixel "$WORK/max.ppm" $((left + 600)) $((top + 16)))" = "240 240 240" ] &&
        [ "$(pixel "$WORK/max.ppm" $((left - 1)) $((top + 16)))" = "0 0 0" ]
}
wait_for 30 the_2x_bar || fail "the maximised window's picture is not at 2x, centred"
xdotool mousemove --sync $((x + 960)) $((y - 8)) click --repeat 2 --delay 80 1
wait_for 30 plain || fail "the window did not restore"
wait_for 30 size_is "$W" 640x500 || fail "restored to $(client_size "$W"), not the 1x window"
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
