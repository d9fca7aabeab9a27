#!/bin/bash
# A second start ends with 0, makes no window, and brings the first one
# forward (restoring it when minimised), also when it names the display with
# its screen number or leading zeros. A second start with --replay hands the
# file to the first, which plays it, and ends with 0 and nothing said; a file
# that cannot be played ends it with 1 and the reason, and nothing plays.
# Afterwards a new start runs again.
. "$(dirname "$0")/lib.sh"
start_desktop
start_game
W=$(game_window) || fail "no window"
wait_title

(cd "$WORK" && timeout 10 "$TOBBLE" >/dev/null 2>"$WORK/second.err")
status=$?
[ $status -eq 0 ] || fail "second start: exit status $status"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after a second start"
kill -0 "$GAME_PID" || fail "the first instance ended"

# The same desktop written with its screen number, or its number with leading
# zeros, is still the same desktop.
for other in "$DISPLAY.0" ":0${DISPLAY#:}" ":00${DISPLAY#:}.0"; do
    (cd "$WORK" && DISPLAY=$other timeout 10 "$TOBBLE" >/dev/null 2>>"$WORK/second.err")
    status=$?
    [ $status -eq 0 ] || fail "second start on $other: exit status $status"
    [ "$(window_count)" = 1 ] || fail "$(window_count) windows after a start on $other"
done

# --replay to the game already running, from another folder and by a path
# with a link and dots in it: the title gives way to the game played.
REPLAYS_KEPT=$(realpath "$(dirname "$0")/../../replays")
shoot_title() {
    shoot_playfield "$W" "$WORK/whole.ppm"
    convert "$WORK/whole.ppm" -crop 600x480+0+0 +repage "ppm:$1"
}
shows_title() {
    shoot_title "$WORK/now.ppm"
    [ "$(pixels_apart "$WORK/title.ppm" "$WORK/now.ppm")" = 0 ]
}
shows_other() { ! shows_title; }
shoot_title "$WORK/title.ppm"
mkdir -p "$WORK/elsewhere/sub"
ln -s "$REPLAYS_KEPT" "$WORK/elsewhere/kept"
printf 'not a replay' >"$WORK/elsewhere/junk.replay"
(cd "$WORK/elsewhere/sub" && timeout 10 "$TOBBLE" --replay ../junk.replay >"$WORK/hand.out" 2>"$WORK/hand.err")
status=$?
[ $status -eq 1 ] || fail "--replay of a damaged file to the running game: exit status $status"
grep -q 'junk.replay' "$WORK/hand.err" || fail "no reason for the damaged file: '$(cat "$WORK/hand.err")'"
(cd "$WORK/elsewhere/sub" && timeout 10 "$TOBBLE" --replay ../missing.replay 2>"$WORK/hand.err")
status=$?
[ $status -eq 1 ] || fail "--replay of a missing file to the running game: exit status $status"
[ -s "$WORK/hand.err" ] || fail "no reason given for the missing file"
shows_title || fail "a refused file played"
(cd "$WORK/elsewhere/sub" && timeout 10 "$TOBBLE" --replay ../kept/./game1.replay >"$WORK/hand.out" 2>"$WORK/hand.err")
status=$?
[ $status -eq 0 ] || fail "--replay to the running game: exit status $status ($(cat "$WORK/hand.err"))"
[ -s "$WORK/hand.out" ] || [ -s "$WORK/hand.err" ] && fail "--replay handed over said '$(cat "$WORK/hand.out" "$WORK/hand.err")'"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after a start with --replay"
wait_for 50 shows_other || fail "the running game did not play the replay handed to it"
press "$W" x
wait_for 50 shows_title || fail "a key did not end the handed replay"

viewable() { xwininfo -id "$W" | grep -q 'IsViewable'; }
hidden() { ! viewable; }
xdotool windowminimize --sync "$W"
wait_for 50 hidden || fail "the window did not minimise"
(cd "$WORK" && timeout 10 "$TOBBLE" >/dev/null 2>>"$WORK/second.err") || fail "second start failed"
wait_for 50 viewable || fail "the minimised window was not brought forward"

kill -TERM "$GAME_PID"
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "the first instance did not end cleanly ($STATUS)"
start_game
game_window >/dev/null || fail "no window on a start after the first has ended"
exit 0
