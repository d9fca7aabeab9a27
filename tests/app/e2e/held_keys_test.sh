#!/bin/bash
# A lane key held down when the About box or the menu opens and released
# while it is open is not left held: once the box or the menu has closed, the
# next press of the key throws a dart.
. "$(dirname "$0")/lib.sh"
start_desktop
start_game
W=$(game_window) || fail "no window"
sleep 3

# Holds 1 on the title, releases it inside the box or menu that $1 opens and
# $2 closes, starts a round and presses 1 at a hanging seal.
throw_after() {
    xdotool windowfocus --sync "$W"
    xdotool keydown 1
    sleep 0.2
    $1
    xdotool keyup 1
    sleep 0.2
    $2
    sleep 0.3
    hold_key "$W" space
    sleep 2
    before=$(lane_red "$W")
    hold_key "$W" 1
    sleep 0.3
    after=$(lane_red "$W")
    [ "$after" -gt $((before + 50)) ] ||
        fail "1 threw nothing after $3 ($before red pixels before the press, $after after)"
}

open_about() {
    open_menu "for About"
    click_client "$W" $ABOUT
    wait_for 20 about_is_open || fail "About did not open its box"
}
close_about() {
    press "$W" Return
    sleep 0.3
    about_is_open && fail "Enter did not close the About box"
}
throw_after open_about close_about "the About box"

# Back to the title for the menu.
open_menu "for Reset"
click_client "$W" $RESET
sleep 2

open_the_menu() { open_menu "with 1 held"; }
close_the_menu() {
    hold_key "$W" Escape
    sleep 0.3
    menu_is_open && fail "Escape did not close the menu"
}
throw_after open_the_menu close_the_menu "the menu"
exit 0
