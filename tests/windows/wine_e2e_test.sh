#!/bin/bash
# The Windows zip under Wine, as a player gets it: unpacked into a folder with
# non-ASCII characters in its name, with a loose charactor.bmp beside the
# executable, started from another folder on its own Xvfb with openbox.
#
#   tests/windows/wine_e2e_test.sh <tobble-<version>-windows-x64.zip> <tobble-shots.exe>
#
# The window appears with its caption and size; the title matches the headless
# title shot (made by tobble-shots.exe under Wine) and shows the loose sheet's
# digits; the menu opens; a round is played with the keys and Best.dat appears
# in the current folder with a valid check; full screen by Alt+Enter, F11 and
# the Options menu covers the screen and gives the window back, and a
# maximised window comes back from it maximised; a second start ends with 0
# and leaves one window, raising a covered one and restoring a minimised one;
# a second start with --replay hands the file to the first, which plays it;
# Escape twice ends with 0.
# Prints the start-up times it measured. 77: Wine or the X tools are missing.
E2E=$(cd "$(dirname "$0")/../app/e2e" && pwd)
ZIP=$(realpath "${1:?usage: $0 tobble.zip tobble-shots.exe}")
SHOTS_EXE=$(realpath "${2:?usage: $0 tobble.zip tobble-shots.exe}")
. "$E2E/lib.sh"
for tool in wine wineserver wineboot unzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit $SKIP; }
done

export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own processes (wineserver, the desktop's explorer) outlive the game:
# end them through this prefix's wineserver, then the rest as lib.sh does.
wine_cleanup() {
    local status=$?
    wineserver -k 2>/dev/null
    (exit $status)
    cleanup
}
trap wine_cleanup EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The player's folder: the zip's contents and a character sheet whose cells
# are all magenta, so the frame counter shows it was found there.
FOLDER="$WORK/Spiele ü 日本 ☃"
mkdir -p "$FOLDER"
unzip -q "$ZIP" -d "$FOLDER" || fail "cannot unpack $ZIP"
[ -f "$FOLDER/tobble.exe" ] || fail "the zip holds no tobble.exe at its top"
extra=$(cd "$FOLDER" && ls | grep -v -x -e tobble.exe -e README.txt)
[ -z "$extra" ] || fail "the zip holds more than the game and its notes: $extra"
# The notes a player reads first: the keys, the options and the folders.
for needle in "Alt+Enter, F11" "Options > Controls..." "Back / Select" "%APPDATA%\\Tobble"; do
    grep -qF -- "$needle" "$FOLDER/README.txt" || fail "the zip's README.txt says nothing of $needle"
done
convert -size 80x80 xc:'#ff00ff' -type truecolor "BMP3:$FOLDER/charactor.bmp"
TOBBLE=$FOLDER/tobble.exe

# The prefix is made on the desktop, so its windows have a display.
start_desktop
t0=$(now_ms)
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
echo "Wine prefix made in $(($(now_ms) - t0)) ms" >&2

# The headless title, by the game's own drawing code under Wine.
mkdir "$WORK/shots"
(cd "$WORK/shots" && SDL_VIDEODRIVER=dummy wine "$SHOTS_EXE" . >/dev/null 2>&1) ||
    fail "tobble-shots.exe failed"
[ -s "$WORK/shots/title.bmp" ] || fail "tobble-shots.exe made no title shot"

# Wine's debugstr channel shows the game's debug output on standard error.
start_game() {
    (cd "$WORK" && WINEDEBUG=-all,+debugstr exec setsid wine "$TOBBLE" \
        >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}
debug_seen() { # text $1 written at least $2 times
    [ "$(grep -c "OutputDebugStringA \"$1\\\\n\"" "$WORK/game.err")" -ge "$2" ]
}
# Waits up to $1 seconds for the game's window.
window_within() {
    local id deadline=$((SECONDS + $1))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$CAPTION_PATTERN" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

t0=$(now_ms)
start_game
W=$(window_within 60) || fail "no window captioned '$CAPTION'"
echo "first start in the new prefix: window after $(($(now_ms) - t0)) ms" >&2
name=$(xprop -id "$W" _NET_WM_NAME | sed 's/^[^"]*"//; s/"$//')
[ "$name" = "$CAPTION" ] || fail "caption is '$name'"
geometry=$(xwininfo -id "$W" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w "x" h}')
[ "$geometry" = "640x500" ] || fail "client area is $geometry, expected 640 x 480 below the menu bar"

# The title, once the logo's second and the loading are over.
wait_title
cp "$WORK/title-now.ppm" "$WORK/title.ppm"
[ "$(identify -format %k "$WORK/title.ppm")" -gt 16 ] || fail "the title frame is (nearly) one colour"
# The frame counter's digits (top right) come from the loose sheet, once
# the counter has counted its first second.
counter_magenta() {
    shoot_playfield "$W" "$WORK/title.ppm"
    [ "$(pixel "$WORK/title.ppm" 632 6)" = "255 0 255" ]
}
wait_for 50 counter_magenta || true
expect_pixel "$WORK/title.ppm" 632 6 "255 0 255" "a frame-counter digit from charactor.bmp"

open_menu "on the title"
hold_key "$W" Escape
wait_for 50 menu_closed || fail "Escape left the menu open"

# Full screen while running, by Alt+Enter, F11 and the Options menu: the
# whole 1024 x 768 screen, and back to the window where it was.
read -r x0 y0 <<<"$(client_origin "$W")"
full_screen_marked() { xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# The title in the middle of the whole screen, at 1x.
full_title() {
    shoot_screen 192 144 640 480 "$WORK/full.ppm"
    off=$(differing "$WORK/full.ppm" "$WORK/shots/title.bmp")
    [ "$off" -lt 6000 ]
}
back_in_place() { [ "$(client_origin "$W")" = "$x0 $y0" ]; }
full_and_back() { # how, then the keys or clicks that switch it on
    local how=$1
    shift
    "$@"
    # Under load openbox can answer the full screen's change of frame after its
    # resize, and Wine then takes the window back to its old size in the
    # corner; the game sees it and asks for the whole screen again.
    wait_for 50 size_is "$W" 1024x768 ||
        fail "$how: the window is $(client_size "$W") at $(client_origin "$W")$(full_screen_marked && echo ', marked full screen')"
    [ "$(client_origin "$W")" = "0 0" ] || fail "$how: full screen at $(client_origin "$W")"
    wait_for 50 full_title || fail "$how: no title in the middle of the screen ($off pixels off)"
    press "$W" F11
    wait_for 50 size_is "$W" 640x500 || fail "back from $how: the window is $(client_size "$W")"
    wait_for 50 back_in_place || fail "back from $how at $(client_origin "$W"), not $x0 $y0"
    wait_title
}
full_and_back Alt+Enter press "$W" alt+Return
full_and_back F11 press "$W" F11
options_full_screen() {
    click_client "$W" 60 10
    wait_for 50 lit_at 41 || fail "the Options popup did not open"
    click_client "$W" 80 72  # below "1x", the only size that fits
}
full_and_back "Options > Full screen" options_full_screen

# Maximised (a double click on the title bar), F11 and F11 again: maximised
# as it was; a second double click gives the 1x window back.
maximised() { xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; }
plain() { ! maximised; }
xdotool mousemove --sync $((x0 + 320)) $((y0 - 8)) click --repeat 2 --delay 80 1
wait_for 50 maximised || fail "the window did not maximise ($(client_size "$W"))"
wait_for 50 size_isnt "$W" 640x500 || fail "maximised, the window is still 640x500"
maxsize=$(client_size "$W")
press "$W" F11
wait_for 50 size_is "$W" 1024x768 || fail "F11 from maximised: the window is $(client_size "$W")"
wait_for 50 full_title || fail "F11 from maximised: no title in the middle of the screen ($off pixels off)"
press "$W" F11
wait_for 50 maximised || fail "back from full screen the window is not maximised: $(xprop -id "$W" _NET_WM_STATE)"
wait_for 50 size_is "$W" "$maxsize" || fail "back from full screen: $(client_size "$W"), maximised it was $maxsize"
read -r mx my <<<"$(client_origin "$W")"
xdotool mousemove --sync $((mx + 320)) $((my - 8)) click --repeat 2 --delay 80 1
wait_for 50 plain || fail "the window did not restore"
wait_for 50 size_is "$W" 640x500 || fail "restored to $(client_size "$W"), not the 1x window"

# A round: space starts it; each lane's key goes as soon as its ring leaves
# its place (the drop), which saves it for points.
hold_key "$W" space
wait_round "Space on the title"
ring() { # lane $1: the ring and the chain's top in the playfield shot $2
    convert "$2" -crop "24x40+$((108 + 200 * $1))+56" +repage "$WORK/ring$1-${2##*/}.ppm"
    echo "$WORK/ring$1-${2##*/}.ppm"
}
shoot_playfield "$W" "$WORK/start.ppm"
start_ring=()  # cut once: the loop below must see a drop soon after it starts
for lane in 0 1 2; do start_ring[lane]=$(ring "$lane" "$WORK/start.ppm"); done
pending="0 1 2"
deadline=$(($(now_ms) + 12000))
while [ -n "$pending" ] && [ "$(now_ms)" -lt "$deadline" ]; do
    shoot_playfield "$W" "$WORK/now.ppm"
    left=""
    for lane in $pending; do
        if [ "$(differing "${start_ring[lane]}" "$(ring "$lane" "$WORK/now.ppm")")" -gt 40 ]; then
            xdotool keydown $((lane + 1))
            sleep 0.06  # held across a few frames
            xdotool keyup $((lane + 1))
        else
            left="$left $lane"
        fi
    done
    pending=$(echo $left)
done
[ -z "$pending" ] || fail "lanes $pending never dropped"
# The darts land and the score rolls up: then "[SPACE]" blinks above the
# lanes, where the round's first picture has none.
convert "$WORK/start.ppm" -crop 56x16+292+20 +repage "ppm:$WORK/no-prompt.ppm"
prompt_shown() {
    shoot_playfield "$W" "$WORK/now.ppm"
    convert "$WORK/now.ppm" -crop 56x16+292+20 +repage "ppm:$WORK/prompt.ppm"
    [ "$(pixels_apart "$WORK/no-prompt.ppm" "$WORK/prompt.ppm")" -gt 30 ]
}
wait_for 100 prompt_shown || fail "no [SPACE] prompt once every lane was settled"
[ -e "$WORK/Best.dat" ] && fail "Best.dat was written before the round ended"
hold_key "$W" space
wait_for 50 test -e "$WORK/Best.dat" || fail "no Best.dat in the current folder after the round"
[ ! -e "$FOLDER/Best.dat" ] || fail "Best.dat went beside the executable"
[ "$(stat -c %s "$WORK/Best.dat")" = 12 ] || fail "Best.dat is $(stat -c %s "$WORK/Best.dat") bytes"
read -r check multiplier score <<<"$(od -An -t d4 "$WORK/Best.dat")"
[ "$multiplier" -ge 1 ] && [ "$multiplier" -le 100 ] || fail "Best.dat multiplier $multiplier"
[ "$score" -gt 0 ] && [ "$score" -le 600 ] || fail "Best.dat score $score after one round of saves"
[ $(((score * multiplier) & 0xffffffff)) = $((check & 0xffffffff)) ] ||
    fail "Best.dat check $check is not $score x $multiplier"
leftovers=$(cd "$WORK" && ls | grep -i '^Best\.dat.')
[ -z "$leftovers" ] || fail "temporary files left beside Best.dat: $leftovers"
echo "one round scored $score" >&2

# A second start: ends with 0 at once, makes no window, restores a minimised one.
t0=$(now_ms)
(cd "$WORK" && timeout 20 wine "$TOBBLE" >/dev/null 2>>"$WORK/second.err")
status=$?
echo "second start ended after $(($(now_ms) - t0)) ms" >&2
[ $status -eq 0 ] || fail "second start: exit status $status"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after a second start"
kill -0 "$GAME_PID" || fail "the first instance ended"
# Covered by another program's window: a second start brings the game above it.
start_cover
cover_over "$W" 100 100
game_shows() { # at client point (150, 150), under the cover
    shoot_client "$W" "$WORK/covered.ppm"
    [ "$(pixel "$WORK/covered.ppm" 150 150)" != "255 0 255" ]
}
game_shows && fail "the covering window does not cover the game"
(cd "$WORK" && timeout 20 wine "$TOBBLE" >/dev/null 2>>"$WORK/second.err") || fail "second start failed"
wait_for 50 game_shows || fail "a second start left the game covered"
uncover

viewable() { xwininfo -id "$W" | grep -q 'IsViewable'; }
xdotool windowminimize --sync "$W"
viewable && fail "the window did not minimise"
(cd "$WORK" && timeout 20 wine "$TOBBLE" >/dev/null 2>>"$WORK/second.err") || fail "second start failed"
wait_for 50 viewable || fail "the minimised window was not brought forward"
# --replay from a second start: the first plays the file (the red of its
# REPLAY mark at the bottom left), a key ends it.
mkdir "$WORK/kept games"
cp "$E2E/../../replays/game1.replay" "$WORK/kept games/"
replay_mark() {
    shoot_playfield "$W" "$WORK/mark.ppm"
    [ "$(convert "$WORK/mark.ppm" -crop 80x22+6+432 +repage -fill black +opaque "rgb(214,40,52)" \
        -fill white -opaque "rgb(214,40,52)" -format "%[fx:round(mean*w*h)]" info:)" -gt 0 ]
}
replay_mark && fail "the REPLAY mark's red at the bottom left before any replay"
(cd "$WORK" && timeout 20 wine "$TOBBLE" --replay "kept games/game1.replay" >"$WORK/hand.out" 2>&1)
status=$?
[ $status -eq 0 ] || fail "--replay to the running game: exit status $status ($(cat "$WORK/hand.out"))"
wait_for 80 replay_mark || fail "the running game did not play the replay handed to it"
press "$W" x
wait_for 50 eval '! replay_mark' || fail "a key did not end the handed replay"
(cd "$WORK" && timeout 20 wine "$TOBBLE" --replay "kept games/none.replay" >"$WORK/hand.out" 2>&1)
status=$?
[ $status -eq 1 ] || fail "--replay of a missing file to the running game: exit status $status"

# Deactivation and activation write "ii" and "aa" to the debug output.
wait_for 20 debug_seen ii 1 || fail "no \"ii\" debug output on deactivation"
wait_for 20 debug_seen aa 2 || fail "no second \"aa\" debug output on activation"

# Escape opens the pause screen (black where the title has its picture),
# Escape again quits with 0.
hold_key "$W" Escape
wait_for 50 paused_look || fail "one Escape showed no pause screen"
kill -0 "$GAME_PID" || fail "one Escape ended the game instead of pausing it"
hold_key "$W" Escape
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "Escape, Escape: exit status $STATUS"

# A start in a prefix that is running already: the time to the window.
t0=$(now_ms)
start_game
window_within 30 >/dev/null || fail "no window on a start after the first has ended"
echo "start in a warm prefix: window after $(($(now_ms) - t0)) ms" >&2
exit 0
