#!/bin/bash
# A lane key held down when the About box or the menu opens and released
# while it is open is not left held: once the box or the menu has closed, the
# next press of the key throws a dart.
. "$(dirname "$0")/lib.sh"
start_desktop
start_game
W=$(game_window) || fail "no window"
wait_title

# Holds 1 on the title, releases it inside the box or menu that $1 opens and
# $2 closes, starts a round and presses 1 at a hanging seal.
throw_after() {
    xdotool windowfocus --sync "$W"
    xdotool keydown 1
    sleep 0.2  # held across frames before the box opens, as a player holds it
    $1
    xdotool keyup 1
    sleep 0.2  # and let go a moment before the box closes
    $2
    hold_key "$W" space
    wait_round "after $3"
    before=$(lane_red "$W")
    hold_key "$W" 1
    wait_for 50 dart_thrown ||
        fail "1 threw nothing after $3 ($before red pixels before the press, $after after)"
}
dart_thrown() {
    after=$(lane_red "$W")
    [ "$after" -gt $((before + 50)) ]
}

open_about() {
    open_menu "for About"
    click_client "$W" $ABOUT
    wait_for 20 about_is_open || fail "About did not open its box"
}
close_about() {
    press "$W" Return
    wait_for 50 about_closed || fail "Enter did not close the About box"
}
throw_after open_about close_about "the About box"

# Back to the title for the menu.
open_menu "for Reset"
click_client "$W" $RESET
wait_title

open_the_menu() { open_menu "with 1 held"; }
close_the_menu() {
    hold_key "$W" Escape
    wait_for 50 menu_closed || fail "Escape did not close the menu"
}
throw_after open_the_menu close_the_menu "the menu"
exit 0
