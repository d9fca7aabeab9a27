#!/bin/bash
# Whole games drawn the plain way and the quick way, every presentation read
# back from the X server (frame_readback_x11_test), under an X server of its
# own large enough for a 3x window, with openbox for maximising: $1 is that
# test program rather than the game.
. "$(dirname "$0")/lib.sh"
start_desktop 2560x1600
SDL_VIDEODRIVER=x11 "$TOBBLE" || fail "the window read back differs"
exit 0
