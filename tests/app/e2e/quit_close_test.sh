#!/bin/bash
# Quitting closes the window at once: after Escape twice the window is gone
# while the sound device is still being let go. The sound goes to a FIFO
# (SDL's disk driver) whose reader the test stops, so the device's thread
# blocks in its write and the game cannot end before the reader goes on; the
# window must be gone meanwhile. Then the game ends with 0.
. "$(dirname "$0")/lib.sh"
need_tools mkfifo
start_desktop

FIFO=$WORK/sound.fifo
mkfifo "$FIFO"
cat "$FIFO" >/dev/null &
READER=$!
OTHER_PIDS+=("$READER")
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$FIFO

start_game
W=$(game_window) || fail "no window"
sound_open() { ls -l /proc/"$GAME_PID"/fd 2>/dev/null | grep -q sound.fifo; }
wait_for 300 sound_open || fail "the game never opened its sound FIFO"
hold_key "$W" Escape
# The pause screen shows its legend on black: wait for it.
pause_shown() {
    shoot_playfield "$W" "$WORK/pause.ppm"
    [ "$(pixel "$WORK/pause.ppm" 320 240)" = "0 0 0" ] && [ "$(pixel "$WORK/pause.ppm" 600 400)" = "0 0 0" ]
}
wait_for 300 pause_shown || fail "Escape showed no pause screen"

# The reader stops; once the FIFO is full the sound's thread waits in its write.
kill -STOP "$READER"
writing_blocked() { grep -qs pipe_write /proc/"$GAME_PID"/task/*/wchan; }
wait_for 300 writing_blocked || fail "the sound's thread never waited on the full FIFO"

hold_key "$W" Escape
window_gone() { ! xdotool search --name "$CAPTION_PATTERN" >/dev/null 2>&1; }
wait_for 300 window_gone || {
    kill -CONT "$READER"
    fail "the window stayed while the sound device was let go"
}
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the sound device was let go: the test saw nothing"
echo "the window was gone while the sound device was still being let go"

kill -CONT "$READER"
wait_game_exit 30
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape, Escape"
