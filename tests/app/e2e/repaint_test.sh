#!/bin/bash
# Another program's window moved over the game and away again: the game
# paints its picture back while it is inactive, with the About box on top,
# and with the menu open. TOBBLE_DEBUG=1 shows "ii" when the game loses the
# focus and "aa" when it has it again.
. "$(dirname "$0")/lib.sh"
start_desktop
export TOBBLE_DEBUG=1
start_game
W=$(game_window) || fail "no window"
wait_title
wait_for 50 grep -q "first game frame" "$WORK/game.err" || fail "no start-up timing line in the debug output"

# Another window takes the focus: the game stands still.
start_cover
xdotool windowfocus --sync "$COVER"
wait_for 50 grep -q "DEBUG: ii" "$WORK/game.err" || fail "no 'ii' when the game lost the focus"
# The game stands still once two looks in a row see the same picture.
stands_still() {
    shoot_playfield "$W" "$WORK/look.ppm"
    [ -f "$WORK/still.ppm" ] && [ "$(pixels_apart "$WORK/still.ppm" "$WORK/look.ppm")" = 0 ] && return 0
    mv "$WORK/look.ppm" "$WORK/still.ppm"
    return 1
}
wait_for 50 stands_still || fail "the inactive game did not stand still"
cover_over "$W" 200 150
shoot_playfield "$W" "$WORK/covered.ppm"
expect_pixel "$WORK/covered.ppm" 275 180 "255 0 255" "the other window over the playfield"
uncover
painted_back() {
    shoot_playfield "$W" "$WORK/uncovered.ppm"
    changed=$(compare -metric AE "$WORK/still.ppm" "$WORK/uncovered.ppm" null: 2>&1 | cut -d' ' -f1)
    [ "$changed" = 0 ]
}
wait_for 50 painted_back || fail "the inactive game did not paint its picture back ($changed pixels differ)"

# The game has the focus again: "aa" after the last "ii".
aa_after_ii() {
    last_ii=$(grep -n "DEBUG: ii" "$WORK/game.err" | tail -n1 | cut -d: -f1)
    last_aa=$(grep -n "DEBUG: aa" "$WORK/game.err" | tail -n1 | cut -d: -f1)
    [ -n "$last_aa" ] && [ "$last_aa" -gt "$last_ii" ]
}
xdotool windowfocus --sync "$W"
wait_for 50 aa_after_ii || fail "no 'aa' after the game had the focus again"

# The About box, with the game inactive behind another window.
open_menu "for About"
click_client "$W" $ABOUT
wait_for 20 about_is_open || fail "About did not open its box"
xdotool windowfocus --sync "$COVER"
cover_over "$W" 250 200
about_is_open && fail "the other window did not cover the About box"
uncover
wait_for 50 about_is_open || fail "the About box was not painted back"
xdotool windowfocus --sync "$W"
press "$W" Return
wait_for 50 about_closed || fail "Enter did not close the About box"

# The menu, open while the other window passes over its popup.
open_menu "for the cover"
cover_over "$W" 0 30
menu_is_open && fail "the other window did not cover the menu"
uncover
wait_for 50 menu_is_open || fail "the open menu was not painted back"
exit 0
