#!/bin/bash
# Remembered settings on a 1080p desktop: 2x and Music off chosen in the
# Options menu are in settings.ini and hold at the next start; a damaged file
# gives today's window and is left alone until a setting changes, and then
# keeps the lines the game does not know; the command line wins over the file
# for its run; --help, --version (also into a full disk), an unknown option
# and a size out of range.
. "$(dirname "$0")/lib.sh"
start_desktop 1920x1080

# Closes the game through Menu > Close at scale $1 and expects exit 0.
close_game() {
    click_client "$W" $((20 * $1)) $((10 * $1))
    wait_for 50 lit_at 4 "$1" || fail "the menu did not open ($2)"
    click_client "$W" $((30 * $1)) $((101 * $1))
    wait_game_exit 5
    [ "$STATUS" = 0 ] || fail "Close: exit status $STATUS ($2)"
}
# The Options popup at 1x on this desktop (two sizes): 2x at 72, Music at 121.
choose_option() {
    click_client "$W" $((60 * $1)) $((10 * $1))
    wait_for 50 lit_at 41 "$1" || fail "the Options popup did not open"
    click_client "$W" $((60 * $1)) $(($2 * $1))
    wait_for 50 unlit_at 41 "$1" || fail "the Options popup stayed open after a choice"
}
# The tick before Music (1 on, 0 off) in the open Options popup at scale $1.
music_ticked() {
    click_client "$W" $((60 * $1)) $((10 * $1))
    wait_for 50 lit_at 41 "$1" || fail "the Options popup did not open to show the music's tick"
    read -r x y <<<"$(client_origin "$W")"
    shoot_screen "$x" "$y" $((200 * $1)) $((200 * $1)) "$WORK/ticks.ppm"
    xdotool key Escape
    wait_for 50 unlit_at 41 "$1" || fail "Escape left the Options popup open"
    [ "$(pixel "$WORK/ticks.ppm" $((42 * $1)) $((120 * $1)))" = "0 0 0" ]
}

start_game
W=$(game_window) || fail "no window"
wait_title
[ ! -e "$SETTINGS" ] || fail "the settings were written before anything changed"
choose_option 1 72
wait_for 30 size_is "$W" 1280x1000 || fail "2x: $(client_size "$W")"
choose_option 2 121
wait_for 50 settings_say '^music = off$' || true
grep -q '^window-scale = 2$' "$SETTINGS" || fail "2x is not in the settings: $(cat "$SETTINGS")"
grep -q '^music = off$' "$SETTINGS" || fail "Music off is not in the settings: $(cat "$SETTINGS")"
grep -q '^sound-effects = on$' "$SETTINGS" || fail "sound effects not on in the settings"
close_game 2 "first run"

# The next start: 2x and no music.
start_game
W=$(game_window) || fail "no window at the second start"
[ "$(client_size "$W")" = 1280x1000 ] || fail "the second start is $(client_size "$W"), not 2x"
wait_title 2
music_ticked 2 && fail "Music is ticked though it was switched off"
close_game 2 "second run"

# A damaged file: garbage, a scale that cannot be, a line of the player's own.
{
    head -c 3000 /dev/urandom | tr -d '\n'
    printf '\nwindow-scale = 7\nfull-screen = maybe\nmy-own-line = 1\n'
    head -c 500 /dev/urandom
} >"$SETTINGS"
cp "$SETTINGS" "$WORK/damaged"
start_game
W=$(game_window) || fail "no window with a damaged settings file"
[ "$(client_size "$W")" = 640x500 ] || fail "a damaged file gave $(client_size "$W"), not today's window"
wait_title
kill -0 "$GAME_PID" || fail "the game ended with a damaged settings file"
cmp -s "$SETTINGS" "$WORK/damaged" || fail "the damaged file was rewritten though nothing changed"
music_ticked 1 || fail "a damaged file switched the music off"
choose_option 1 121  # Music off
wait_for 50 settings_say '^music = off$' || fail "Music off is not in the rewritten file"
grep -q '^my-own-line = 1$' "$SETTINGS" || fail "the player's own line was lost"
[ "$(grep -c '^window-scale = ' "$SETTINGS")" = 1 ] || fail "the bad scale line was not rewritten"
close_game 1 "damaged file"

# The command line over the file, for its run only.
printf 'window-scale = 2\nfull-screen = on\n' >"$SETTINGS"
start_game --window --scale 1
W=$(game_window) || fail "no window with --window --scale 1"
wait_title
[ "$(client_size "$W")" = 640x500 ] || fail "--window --scale 1 gave $(client_size "$W")"
close_game 1 "--window --scale 1"
[ "$(cat "$SETTINGS")" = "$(printf 'window-scale = 2\nfull-screen = on')" ] ||
    fail "the command line's choices were written to the file"
start_game
W=$(game_window) || fail "no window in full screen from the file"
wait_for 30 size_is "$W" 1920x1080 || fail "full-screen = on gave $(client_size "$W")"
press "$W" alt+Return
wait_for 30 size_is "$W" 1280x1000 || fail "out of full screen: $(client_size "$W"), not 2x"
close_game 2 "from the file"

# The options that end at once, and one that is not understood.
"$TOBBLE" --version >"$WORK/out" 2>"$WORK/err" || fail "--version failed"
grep -q '^tobble [0-9]' "$WORK/out" || fail "--version said '$(cat "$WORK/out")'"
"$TOBBLE" --help >"$WORK/out" 2>"$WORK/err" || fail "--help failed"
grep -q 'Usage: tobble' "$WORK/out" || fail "--help printed no usage"
"$TOBBLE" --frobnicate >"$WORK/out" 2>"$WORK/err"
status=$?
[ "$status" = 2 ] || fail "an unknown option ended with $status, not 2"
[ ! -s "$WORK/out" ] && grep -q 'Usage: tobble' "$WORK/err" || fail "an unknown option: no usage on standard error"
"$TOBBLE" --scale 9 >"$WORK/out" 2>"$WORK/err"
[ $? = 2 ] || fail "--scale 9 was taken"
grep -q 'must be 1 to 4' "$WORK/err" || fail "--scale 9 said '$(head -1 "$WORK/err")'"
if [ -w /dev/full ]; then
    for option in --help --version; do
        "$TOBBLE" $option >/dev/full 2>"$WORK/err"
        status=$?
        [ "$status" = 1 ] || fail "$option into a full disk ended with $status, not 1"
        grep -q 'cannot write' "$WORK/err" || fail "$option into a full disk said nothing"
    done
fi
[ "$(window_count)" = 0 ] || fail "a window opened for an option that ends at once"
exit 0
