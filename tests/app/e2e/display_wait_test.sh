#!/bin/bash
# The frame wait on the X connection (window_wait_x11_test), run under an X
# server of its own: $1 is that test program rather than the game.
. "$(dirname "$0")/lib.sh"
start_desktop
SDL_VIDEODRIVER=x11 "$TOBBLE" || fail "the wait on the X connection"
exit 0
