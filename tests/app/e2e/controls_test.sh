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
    sleep 0.4
    click_client "$W" 60 "$1"
    sleep 0.6
}
close_game() {
    click_client "$W" $TITLE
    sleep 0.4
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
sleep 3
# J goes early in the round: thrown as the last seal still in play it ends
# the round, and the results table can cover its dart before a look sees it
# (a loaded machine takes a while to look). A space that came before the
# title took keys is pressed again.
dart_in_lane_1() { [ "$(lane_red "$W")" -gt $((before + 50)) ]; }
thrown=no
for attempt in 1 2 3; do
    hold_key "$W" space
    sleep 1
    before=$(lane_red "$W")
    hold_key "$W" 1
    hold_key "$W" KP_1
    sleep 0.5
    [ "$(lane_red "$W")" -le $((before + 10)) ] || fail "1 threw a dart with lane 1 bound to J"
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
PATH="$WORK/bin" start_game
W=$(game_window) || fail "no window for the Controls screen"
sleep 2.5
click_client "$W" $TITLE
sleep 0.4
click_client "$W" $VOLUME
sleep 0.5
shoot_client "$W" "$WORK/volume.ppm"
expect_pixel "$WORK/volume.ppm" 210 189 "64 64 64" "the volume box where no volume control is found"
hold_key "$W" Escape
sleep 0.4
shoot_client "$W" "$WORK/volume.ppm"
[ "$(pixel "$WORK/volume.ppm" 210 189)" = "64 64 64" ] && fail "Escape left the volume box open"
choose_option $CONTROLS
sleep 0.3
shoot_client "$W" "$WORK/controls.ppm"
expect_pixel "$WORK/controls.ppm" 96 114 "64 64 64" "the Controls screen's border"
settings_say() { grep -q "$1" "$SETTINGS"; }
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
sleep 0.4
shoot_client "$W" "$WORK/closed.ppm"
[ "$(pixel "$WORK/closed.ppm" 96 114)" = "64 64 64" ] && fail "Escape left the Controls screen open"

# Pause when the focus is lost: off, the round goes on; on, the pause screen.
hold_key "$W" space
sleep 2
start_cover
sleep 0.5
xdotool windowactivate --sync "$W" 2>/dev/null || xdotool windowfocus --sync "$W"
sleep 0.8
[ "$(lit)" -gt 200 ] || fail "the round paused on a focus loss with the option off"
hold_key "$W" F2 2>/dev/null
choose_option $PAUSE_ON_FOCUS
grep -q '^pause-on-focus-loss = on$' "$SETTINGS" || fail "the option is not in the settings"
hold_key "$W" space
sleep 2
xdotool windowactivate --sync "$COVER" 2>/dev/null || xdotool windowfocus --sync "$COVER"
sleep 0.5
xdotool windowactivate --sync "$W" 2>/dev/null || xdotool windowfocus --sync "$W"
sleep 0.8
[ "$(lit)" -lt 50 ] || fail "no pause screen after the focus came back ($(lit) lit)"
hold_key "$W" F1
sleep 0.5
[ "$(lit)" -gt 200 ] || fail "F1 did not go on after the pause on a focus loss"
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
    sleep 3
    hold_key "$W" space  # the music starts with the round
    sleep 4
    close_game "sound"
    mv "$WORK/audio.raw" "$WORK/$1.raw" || fail "no sound was written at $1"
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
