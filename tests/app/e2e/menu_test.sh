#!/bin/bash
# Our menu, opened with a click on "Menu": Escape and a click elsewhere
# dismiss it; About opens a box that Enter, Space and OK close but Escape and
# Alt+F4 do not; Reset takes the game back to the title; Volume starts a
# volume control that is reaped once it ends; Close ends with 0. Without the
# mouse: F8 opens the menu with Reset lit, the arrows and Enter reach About,
# and F8 again or Escape close it.
. "$(dirname "$0")/lib.sh"
start_desktop
# A stand-in volume control, first on PATH, that notes it ran and ends.
mkdir "$WORK/bin"
printf '#!/bin/sh\necho ran >> "%s/volume-ran"\n' "$WORK" >"$WORK/bin/pavucontrol"
chmod +x "$WORK/bin/pavucontrol"
export PATH="$WORK/bin:$PATH"
start_game
W=$(game_window) || fail "no window"
wait_title


# F10 and Alt open nothing (Alt+Space belongs to the window manager here);
# a click on the title opens the menu.
press "$W" F10
press "$W" alt
never_within 10 "a key opened the menu" menu_is_open
open_menu "first click"
hold_key "$W" Escape
wait_for 50 menu_closed || fail "Escape left the menu open"
never_within 10 "Escape in the menu reached the game" paused_look
open_menu "after Escape"
click_client "$W" 400 300
wait_for 50 menu_closed || fail "a click outside left the menu open"

# F8: the menu with Reset lit; Down twice and Enter open About, Enter closes
# it; F8 again closes the menu, and so does Escape.
press "$W" F8
wait_for 20 menu_is_open || fail "F8 did not open the menu"
shoot_client "$W" "$WORK/keyed.ppm"
expect_pixel "$WORK/keyed.ppm" 90 32 "$HOT" "Reset lit in the menu F8 opened"
press "$W" Down Down
wait_for 20 eval '[ "$(shoot_client "$W" "$WORK/keyed.ppm"; pixel "$WORK/keyed.ppm" 90 72)" = "$HOT" ]' ||
    fail "Down twice did not light About"
press "$W" Return
wait_for 20 about_is_open || fail "Enter on About did not open its box"
press "$W" Return
wait_for 20 eval '! about_is_open' || fail "Enter did not close the About box"
press "$W" F8
wait_for 20 menu_is_open || fail "F8 did not open the menu again"
press "$W" F8
wait_for 20 eval '! menu_is_open' || fail "F8 again did not close the menu"
press "$W" F8
wait_for 20 menu_is_open || fail "F8 did not open the menu a third time"
press "$W" Right
wait_for 20 eval '[ "$(shoot_client "$W" "$WORK/keyed.ppm"; pixel "$WORK/keyed.ppm" 60 3)" = "$HOT" ]' ||
    fail "Right did not open Options"
hold_key "$W" Escape
wait_for 20 eval '[ "$(shoot_client "$W" "$WORK/keyed.ppm"; pixel "$WORK/keyed.ppm" 60 3)" != "$HOT" ]' ||
    fail "Escape left Options open"

# The item under the mouse is highlighted.
open_menu "for the highlight"
read -r x0 y0 <<<"$(client_origin "$W")"
read -r ax ay <<<"$ABOUT"
xdotool mousemove --sync $((x0 + ax)) $((y0 + ay))
about_lit() {
    shoot_client "$W" "$WORK/hover.ppm"
    [ "$(pixel "$WORK/hover.ppm" 90 "$ay")" = "$HOT" ]
}
wait_for 50 about_lit || true
expect_pixel "$WORK/hover.ppm" 90 "$ay" "$HOT" "About under the mouse"
expect_pixel "$WORK/hover.ppm" 90 32 "248 248 248" "Reset away from the mouse"

# About, and the keys that must not close it.
click_client "$W" $ABOUT
wait_for 20 about_is_open || fail "About did not open its box"
hold_key "$W" Escape
never_within 10 "Escape closed the About box" about_closed
press "$W" alt+F4
never_within 10 "Alt+F4 closed the About box" about_closed
kill -0 "$GAME_PID" || fail "Alt+F4 in the About box ended the game"
press "$W" Return
wait_for 50 about_closed || fail "Enter did not close the About box"
open_menu "for About again"
click_client "$W" $ABOUT
wait_for 20 about_is_open || fail "About did not open its box again"
press "$W" space
wait_for 50 about_closed || fail "Space did not close the About box"
open_menu "for About a third time"
click_client "$W" $ABOUT
wait_for 20 about_is_open || fail "About did not open its box a third time"
click_client "$W" 320 310
wait_for 50 about_closed || fail "a click on OK did not close the About box"

# Reset: from a game in play back to the title. The title frame is compared
# with the one before the game started: Reset must come much closer to it.
shoot_playfield "$W" "$WORK/title.ppm"
hold_key "$W" space
wait_round "Space on the title"
shoot_playfield "$W" "$WORK/play.ppm"
open_menu "for Reset"
click_client "$W" $RESET
diff_pixels() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
played=$(diff_pixels "$WORK/title.ppm" "$WORK/play.ppm")
[ "$played" -gt 20000 ] || fail "Space did not start a game ($played pixels changed)"
back_at_title() {
    shoot_playfield "$W" "$WORK/reset.ppm"
    reset=$(diff_pixels "$WORK/title.ppm" "$WORK/reset.ppm")
    [ $((reset * 4)) -lt "$played" ]
}
wait_for 100 back_at_title || fail "Reset did not go back to the title ($reset vs $played)"

# Volume starts the volume control, which the game reaps once it has ended.
open_menu "for Volume"
click_client "$W" $VOLUME
wait_for 50 test -s "$WORK/volume-ran" || fail "Volume started no volume control"
# The stand-in ends at once; its only trace must go: no child of the game,
# a zombie or not.
reaped() { [ -z "$(ps -o pid= --ppid "$GAME_PID")" ]; }
wait_for 50 reaped || fail "the ended volume control is not reaped: $(ps -o pid=,stat=,comm= --ppid "$GAME_PID")"
kill -0 "$GAME_PID" || fail "Volume ended the game"

# Close ends the program as the close box does.
open_menu "for Close"
click_client "$W" $CLOSE
wait_game_exit 5
status=$STATUS
[ "$status" = 0 ] || fail "Close: exit status $status"
exit 0
