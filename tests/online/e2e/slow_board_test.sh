#!/bin/bash
# A board that answers slowly (10 s an answer) or with garbage never delays
# a frame: the whole game, played by the benchmarks' scripted player in
# bench/live-probe with its frame loop timed from inside, sends a replay
# waiting in its outbox to such a board (registering first), and beside it
# plays the same length of time with no board. No frame may be as late as
# one slow answer; the share of frames presented in their slot in each run
# is printed for the record (it depends on the machine: never compared),
# with the allocations live-probe counts (the whole process's: the sender's
# own thread included).
#
#   usage: slow_board_test.sh tobble tobble-shots tobble-board live-probe
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
LIVE_PROBE=$(realpath "${4:?usage: $0 tobble tobble-shots tobble-board live-probe}")
SLOW_BOARD=$(realpath "$(dirname "$0")/../../../testing/slow_board.py")
KEPT=$(realpath "$(dirname "$0")/../../replays/game1.replay")
command -v python3 >/dev/null || { echo "SKIP: python3 is not installed" >&2; exit $SKIP; }
start_desktop

# Runs live-probe --play until the command $2... holds (or for $1 seconds
# when it is "for"), and for at least PROBE_LEAST seconds; its figures in
# $WORK/probe.out.
PROBE_SECONDS=0 PROBE_LEAST=30
probe() {
    local seconds=$1
    shift
    local started=$SECONDS
    (cd "$WORK" && exec setsid "$LIVE_PROBE" --play >"$WORK/probe.out" 2>"$WORK/probe.err") &
    GAME_PID=$!
    game_window >/dev/null || fail "live-probe showed no window: $(cat "$WORK/probe.err")"
    if [ "$1" = for ]; then
        sleep "$seconds"
    else
        wait_for $((seconds * 10)) "$@" || fail "$* did not hold within $seconds s: $(cat "$SLOW_LOG" 2>/dev/null)"
        while [ $((SECONDS - started)) -lt $PROBE_LEAST ]; do sleep 1; done
    fi
    PROBE_SECONDS=$((SECONDS - started))
    kill -TERM "$GAME_PID"
    wait_game_exit 20
    [ "$STATUS" = 0 ] || fail "live-probe ended with $STATUS: $(tail -n5 "$WORK/probe.err")"
}
figure() { awk -v k="$1" '$1 == k { print $2 }' "$WORK/probe.out"; }

# delay: the slow board's seconds an answer. Prints the run's figures and
# checks that no frame came as late as one answer.
against_bad_board() {
    local delay=$1
    SLOW_LOG=$WORK/slow-$delay.log
    : >"$SLOW_LOG"
    python3 "$SLOW_BOARD" "$delay" "$SLOW_LOG" >"$WORK/slow.out" 2>&1 &
    local server=$!
    OTHER_PIDS+=("$server")
    wait_for 100 grep -q listening "$WORK/slow.out" || fail "the slow board did not start: $(cat "$WORK/slow.out")"
    local url
    url=$(sed -n 's/^listening on //p' "$WORK/slow.out")
    use_board "$url" Slow
    rm -rf "$OUTBOX" "$XDG_CONFIG_HOME/tobble/board.key"
    mkdir -p "$OUTBOX"
    chmod 700 "$OUTBOX"
    cp "$KEPT" "$OUTBOX/game-1000.replay"
    probe 180 grep -q "^answered POST /v1/replays" "$SLOW_LOG"
    kill "$server"
    wait "$server" 2>/dev/null
    grep -q "^POST /v1/players" "$SLOW_LOG" || fail "no registration reached the board: $(cat "$SLOW_LOG")"
    local late
    late=$(figure live_late_max_us)
    [ -n "$late" ] || fail "live-probe printed no figures: $(head "$WORK/probe.out")"
    echo "board answering after ${delay} s: $PROBE_SECONDS s, $(figure live_frames) frames," \
        "in slot $(figure live_within_pct) %, latest $late us, our allocations in steady frames $(figure allocs_ours_steady)"
    [ "$late" -lt 5000000 ] || fail "a frame came $late us late beside a board answering after $delay s"
}

against_bad_board 10
slow_seconds=$PROBE_SECONDS
against_bad_board 0

# The same play with no board, as long as the slow board's run.
printf '' >"$SETTINGS"
rm -rf "$OUTBOX"
probe "$slow_seconds" for
echo "no board: $PROBE_SECONDS s, $(figure live_frames) frames, in slot $(figure live_within_pct) %," \
    "latest $(figure live_late_max_us) us, our allocations in steady frames $(figure allocs_ours_steady)"
[ -e "$OUTBOX" ] && fail "the run with no board made an outbox"
exit 0
