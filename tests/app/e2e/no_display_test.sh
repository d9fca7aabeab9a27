#!/bin/bash
# Without any display the game says so on standard error and ends with 1.
. "$(dirname "$0")/lib.sh"
unset DISPLAY
(cd "$WORK" && exec timeout 20 "$TOBBLE" >"$WORK/game.out" 2>"$WORK/game.err")
status=$?
[ $status -eq 1 ] || fail "exit status $status, expected 1"
grep -qi "display" "$WORK/game.err" || fail "no word of the missing display on standard error"
exit 0
