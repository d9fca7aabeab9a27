#!/bin/bash
# Every game a replay: a game played with xdotool leaves a replay that
# `tobble --verify` plays to the score Best.dat holds; "Best games..." lists
# it and plays it, and any key gives the title back; with "Demo on the title"
# on, the best game plays after 30 s on the title and a key ends it.
. "$(dirname "$0")/lib.sh"
need_tools import compare od
start_desktop

# A title picture without the frame counter's corner, to hold against later.
shoot_title() {
    shoot_playfield "$W" "$WORK/whole.ppm"
    convert "$WORK/whole.ppm" -crop 600x480+0+0 +repage "ppm:$1"
}
shows_title() {
    shoot_title "$WORK/now.ppm"
    [ "$(pixels_apart "$WORK/title.ppm" "$WORK/now.ppm")" = 0 ]
}
shows_other() { ! shows_title; }
best_games_open() {
    shoot_client "$W" "$WORK/box.ppm"
    [ "$(pixel "$WORK/box.ppm" 170 155)" = "64 64 64" ] &&
        [ "$(pixel "$WORK/box.ppm" 176 194)" = "$HOT" ]
}

start_game
W=$(game_window) || fail "no window"
wait_title
shoot_title "$WORK/title.ppm"
# The player plays until the game's final results have opened and its
# replay is kept; the other characters fall.
play_one_game "$W"
replay=$(ls "$REPLAYS"/*.replay | head -n1)
best=$(od -An -t d4 -j 8 -N 4 "$WORK/Best.dat" | tr -d ' ')
line=$("$TOBBLE" --verify "$replay") || fail "--verify refused the game: $line"
case "$line" in
    "score $best frames "*) ;;
    *) fail "--verify says '$line'; Best.dat holds $best" ;;
esac
echo "kept and verified: $line"

# A fresh start (a reset's title may blink the prompt of the lanes left
# behind), then Best games... (Up twice from the top of Options: above
# Score board...) lists it and plays it.
kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS after the game"
start_game
W=$(game_window) || fail "no window the second time"
wait_title
shoot_title "$WORK/title.ppm"  # the best box shows the new best now
click_client "$W" 55 10
press "$W" Up Up Return
wait_for 20 best_games_open || fail "Best games did not open"
press "$W" Return
wait_for 50 shows_other || fail "the replay did not play"
wait_round "the kept game played"
press "$W" x
wait_for 50 shows_title || fail "a key did not give the title back"

# The demo (three up from the top of Options): switched on, it starts
# after 30 s of nothing on the title.
click_client "$W" 55 10
press "$W" Up Up Up Return
demo_kept() { grep -q "demo-on-title = on" "$SETTINGS"; }
wait_for 30 demo_kept || fail "the demo option was not kept: $(ls -la "$WORK" "$WORK/config" 2>&1; cat "$WORK/game.err")"
wait_for 50 shows_title || fail "the title did not come back after the demo was switched on"
never_within 250 "the demo came before 30 s" shows_other
wait_for 150 shows_other || fail "no demo after 30 s on the title"
press "$W" x
wait_for 50 shows_title || fail "a key did not give the title back after the demo"
[ "$(od -An -t d4 -j 8 -N 4 "$WORK/Best.dat" | tr -d ' ')" = "$best" ] ||
    fail "watching changed Best.dat"
[ "$(ls "$REPLAYS" | wc -l)" = 1 ] || fail "watching kept a game"
kill -TERM "$GAME_PID"
wait_game_exit 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
exit 0
