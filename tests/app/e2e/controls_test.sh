#!/bin/bash
# The player's controls and volumes. A settings file binding the lanes to J,
# K and L plays a round with them, and 1 then throws nothing; the
# Controls screen binds a lane by a click and a key press and writes it to
# the settings file (the lane the key came from taking the old key), a click
# then Backspace clears a place, a click then Escape binds nothing and leaves
# the screen open, and "Reset to defaults" brings the digits back; the
# music and effects volume 5 measure 15 dB below 10 on SDL's disk audio
# driver; Menu > Volume with no volume control to start opens the game's own
# volume box; with "Pause when focus is lost" on, the pause screen shows after
# the focus went to another window and came back, and without it the round
# goes on.
. "$(dirname "$0")/lib.sh"
start_desktop

# The Options popup at 1x on this desktop (one size): client rows of its items.
OPTIONS="60 10"
MUSIC_VOLUME=141
PAUSE_ON_FOCUS=190
CONTROLS=210
# The Controls screen: lane 1's first key, "Reset to defaults".
LANE1_KEY="244 180"
RESET_DEFAULTS="279 381"

choose_option() {
    click_client "$W" $OPTIONS
    wait_for 50 lit_at 41 || fail "the Options popup did not open"
    click_client "$W" 60 "$1"
    wait_for 50 unlit_at 41 || fail "the Options popup stayed open after a choice"
}
open_game_menu() {
    click_client "$W" $TITLE
    wait_for 50 lit_at 4 || fail "the menu did not open ($1)"
}
close_game() {
    open_game_menu "$1"
    click_client "$W" $CLOSE
    wait_game_exit 5
    [ "$STATUS" = 0 ] || fail "Close: exit status $STATUS ($1)"
}
# The share of the playfield that is not black, in thousandths.
lit() {
    shoot_playfield "$W" "$WORK/lit.ppm"
    convert "$WORK/lit.ppm" -threshold 1% -format "%[fx:round(mean*1000)]" info:
}

# J, K and L from the settings file.
mkdir -p "$(dirname "$SETTINGS")"
printf 'key-lane-1 = J\nkey-lane-2 = K\nkey-lane-3 = L\n' >"$SETTINGS"
cp "$SETTINGS" "$WORK/bound"
start_game
W=$(game_window) || fail "no window"
wait_title
# J goes early in the round: thrown as the last seal still in play it ends
# the round, and the results table can cover its dart before a look sees it
# (a loaded machine takes a while to look). A space that came before the
# title took keys is pressed again.
dart_in_lane_1() { [ "$(lane_red "$W")" -gt $((before + 50)) ]; }
red_in_lane_1() { [ "$(lane_red "$W")" -gt $((before + 10)) ]; }
thrown=no
for attempt in 1 2 3; do
    hold_key "$W" space
    wait_round "attempt $attempt"
    before=$(lane_red "$W")
    hold_key "$W" 1
    hold_key "$W" KP_1
    never_within 5 "1 threw a dart with lane 1 bound to J" red_in_lane_1
    hold_key "$W" j
    wait_for 30 dart_in_lane_1 && { thrown=yes; break; }
done
[ $thrown = yes ] || fail "J threw no dart in lane 1"
# The rest of the game with J, K, L and space alone; the best is written at
# the end of every round.
deadline=$((SECONDS + 100))
while [ ! -e "$WORK/Best.dat" ] && [ $SECONDS -lt $deadline ]; do
    for key in j k l space; do hold_key "$W" $key; done
done
[ -e "$WORK/Best.dat" ] || fail "no round came to its end with J, K and L"
cmp -s "$SETTINGS" "$WORK/bound" || fail "the settings were rewritten though nothing changed"
close_game "J, K, L"

# The Controls screen: a click on lane 1's first key, then 2 (lane 2's, which
# moves, lane 2 taking 1); a click and Backspace; a click and Escape; then
# Reset to defaults.
# Started where no volume control can be found (a PATH of setsid alone):
# Menu > Volume opens the game's own volume box, which Escape closes.
rm -f "$SETTINGS"
mkdir "$WORK/bin"
ln -s "$(command -v setsid)" "$WORK/bin/setsid"
# The debug lines tell when the game lost the focus ("ii") and had it back ("aa").
TOBBLE_DEBUG=1 PATH="$WORK/bin" start_game
W=$(game_window) || fail "no window for the Controls screen"
wait_title
# Client point ($1, $2) of the window is "r g b" $3 (in $WORK/point.ppm).
client_is() {
    shoot_client "$W" "$WORK/point.ppm"
    [ "$(pixel "$WORK/point.ppm" "$1" "$2")" = "$3" ]
}
client_isnt() { ! client_is "$@"; }
open_game_menu "for Volume"
click_client "$W" $VOLUME
wait_for 50 client_is 210 189 "64 64 64" || true
expect_pixel "$WORK/point.ppm" 210 189 "64 64 64" "the volume box where no volume control is found"
hold_key "$W" Escape
wait_for 50 client_isnt 210 189 "64 64 64" || fail "Escape left the volume box open"
choose_option $CONTROLS
wait_for 50 client_is 96 114 "64 64 64" || true
expect_pixel "$WORK/point.ppm" 96 114 "64 64 64" "the Controls screen's border"
shoot_client "$W" "$WORK/controls.ppm"
controls_open() {
    shoot_client "$W" "$WORK/controls.ppm"
    [ "$(pixel "$WORK/controls.ppm" 96 114)" = "64 64 64" ]
}
# A waiting place shows "...": its white text two rows high, where a key's
# name is seven.
lane1_waits() {
    local white
    shoot_client "$W" "$WORK/waits.ppm"
    white=$(convert "$WORK/waits.ppm" -crop 70x18+215+171 +repage -fill black +opaque white \
        -format "%[fx:round(mean*w*h)] " -write info: -trim -format "%h" info: 2>/dev/null)
    [ "${white% *}" -gt 0 ] && [ "${white#* }" -le 2 ]
}
click_client "$W" $LANE1_KEY
wait_for 30 lane1_waits || fail "a click on lane 1's key did not make it wait"
press "$W" 2
wait_for 30 settings_say '^key-lane-1 = 2, Keypad 1$' || fail "2 is not lane 1's: $(cat "$SETTINGS")"
wait_for 30 settings_say '^key-lane-2 = 1, Keypad 2$' || fail "lane 2 did not take 1: $(cat "$SETTINGS")"
grep -q '^key-lane-3' "$SETTINGS" && fail "a line that did not change was written"
click_client "$W" $LANE1_KEY
wait_for 30 lane1_waits || fail "the second click did not make lane 1's key wait"
press "$W" BackSpace
wait_for 30 settings_say '^key-lane-1 = Keypad 1$' || fail "Backspace did not clear: $(cat "$SETTINGS")"
grep -qi 'backspace' "$SETTINGS" && fail "Backspace was bound: $(cat "$SETTINGS")"
click_client "$W" $LANE1_KEY
wait_for 30 lane1_waits || fail "the third click did not make lane 1's key wait"
press "$W" Escape
wait_for 30 eval '! lane1_waits' || fail "Escape did not end the wait"
controls_open || fail "Escape while a place waited closed the Controls screen"
grep -q '^key-lane-1 = Keypad 1$' "$SETTINGS" || fail "Escape bound something: $(cat "$SETTINGS")"
click_client "$W" $RESET_DEFAULTS
wait_for 30 settings_say '^key-lane-1 = 1, Keypad 1$' || fail "Reset: $(cat "$SETTINGS")"
wait_for 30 settings_say '^key-lane-2 = 2, Keypad 2$' || fail "Reset: $(cat "$SETTINGS")"
hold_key "$W" Escape
wait_for 50 client_isnt 96 114 "64 64 64" || fail "Escape left the Controls screen open"

# Pause when the focus is lost: off, the round goes on; on, the pause screen.
# Each focus change is waited for in the game's debug lines: "ii" counted
# once more when it lost the focus, "aa" when it had it back.
debug_lines() { grep -c "DEBUG: $1" "$WORK/game.err"; }
more_lines() { [ "$(debug_lines "$1")" -gt "$2" ]; }
focus_back() {
    local aa
    aa=$(debug_lines aa)
    xdotool windowactivate --sync "$W" 2>/dev/null || xdotool windowfocus --sync "$W"
    wait_for 50 more_lines aa "$aa" || fail "the game did not have the focus back"
}
away_and_back() {
    local ii
    ii=$(debug_lines ii)
    xdotool windowactivate --sync "$COVER" 2>/dev/null || xdotool windowfocus --sync "$COVER"
    wait_for 50 more_lines ii "$ii" || fail "the game did not lose the focus to another window"
    focus_back
}
lit_over() { [ "$(lit)" -gt "$1" ]; }
lit_under() { [ "$(lit)" -lt "$1" ]; }
hold_key "$W" space
wait_round "with the pause on a focus loss off"
ii=$(debug_lines ii)
start_cover  # it takes the focus
wait_for 50 more_lines ii "$ii" || fail "the game did not lose the focus to the other window"
focus_back
never_within 10 "the round paused on a focus loss with the option off" lit_under 200
# Back to the title for a round of its own with the option on.
open_game_menu "for Reset"
click_client "$W" $RESET
wait_title
choose_option $PAUSE_ON_FOCUS
wait_for 50 settings_say '^pause-on-focus-loss = on$' || fail "the option is not in the settings"
hold_key "$W" space
wait_round "with the pause on a focus loss on"
away_and_back
wait_for 50 lit_under 50 || fail "no pause screen after the focus came back ($(lit) lit)"
hold_key "$W" F1
wait_for 50 lit_over 200 || fail "F1 did not go on after the pause on a focus loss"
close_game "Controls"

# Volumes on the disk driver: the same start and round at levels 10 and 5,
# the level taken over the same two seconds of output after the first sound
# (the title's jingle for the effects, the round's music for the music).
record() {
    rm -f "$SETTINGS"
    printf '%s\n' "$@" >"$SETTINGS"
    export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw"
    start_game
    export SDL_AUDIODRIVER=dummy
    W=$(game_window) || fail "no window for the sound"
    wait_title
    # The effects' two seconds (the title's jingle) are written before the
    # round begins; the music starts with the round.
    [ "${1#effects}" = "$1" ] || wait_for 100 heard_two_seconds ||
        fail "no two seconds of the title's sound at $1"
    hold_key "$W" space
    wait_for 100 heard_two_seconds || fail "no two seconds of sound written at $1"
    close_game "sound"
    mv "$WORK/audio.raw" "$WORK/$1.raw" || fail "no sound was written at $1"
}
# The disk driver's file holds two seconds of output after the first sound.
heard_two_seconds() {
    python3 - "$WORK/audio.raw" <<'PY'
import array, sys
a = array.array('f'); data = open(sys.argv[1], 'rb').read(); a.frombytes(data[:len(data) // 4 * 4])
start = next((i for i, x in enumerate(a) if abs(x) > 1e-6), None)
sys.exit(0 if start is not None and len(a) - start >= 2 * 48000 * 2 else 1)
PY
}
level_db() {
    python3 - "$WORK/$1.raw" "$WORK/$2.raw" <<'PY'
import array, math, sys
def rms(path):
    a = array.array('f'); a.frombytes(open(path, 'rb').read())
    start = next(i for i, x in enumerate(a) if abs(x) > 1e-6)
    part = a[start:start + 2 * 48000 * 2]
    return math.sqrt(sum(x * x for x in part) / len(part))
print('%.3f' % (20 * math.log10(rms(sys.argv[2]) / rms(sys.argv[1]))))
PY
}
within() { python3 -c "import sys; sys.exit(0 if abs($1 - $2) <= 0.5 else 1)"; }
# (lines after the first are the file's)
record music10 "music-volume = 10" "sound-effects = off"
record music5 "music-volume = 5" "sound-effects = off"
db=$(level_db music10 music5) || fail "no music was heard"
echo "music volume 5: $db dB from 10" >&2
within "$db" -15 || fail "music volume 5 is $db dB from 10, not -15"
record effects10 "effects-volume = 10" "music = off"
record effects5 "effects-volume = 5" "music = off"
db=$(level_db effects10 effects5) || fail "no effects were heard"
echo "effects volume 5: $db dB from 10" >&2
within "$db" -15 || fail "effects volume 5 is $db dB from 10, not -15"
exit 0
