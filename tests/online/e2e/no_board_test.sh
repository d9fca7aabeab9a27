#!/bin/bash
# With no board in the settings, nothing is sent, nothing is fetched and no
# socket is opened: a whole game played under strace opens no AF_INET or
# AF_INET6 socket (the display's own Unix socket is all), and makes neither
# an outbox nor a key. The same watch on a game with a board set sees its
# socket at once, so the watch can see one.
. "$(dirname "$0")/../../app/e2e/lib.sh"
. "$(dirname "$0")/board_lib.sh"
command -v strace >/dev/null || { echo "SKIP: strace is not installed" >&2; exit $SKIP; }
GAME=$TOBBLE
TOBBLE=$WORK/traced-tobble
# (LeakSanitizer cannot run under ptrace: a sanitized build's leak check is
# the other tests'.)
cat >"$TOBBLE" <<WRAP
#!/bin/bash
export ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0"
exec strace -f -qq -e trace=socket,connect -o "$WORK/trace" "$GAME" "\$@"
WRAP
chmod +x "$TOBBLE"
# strace passes SIGTERM over to no one: the game under it is ended by its own pid.
end_traced_game() {
    local game
    game=$(ps -o pid= --ppid "$GAME_PID" | head -n1)
    [ -n "$game" ] || fail "no game under strace"
    kill -TERM "$game"
    wait_game_exit 20
}
inet_sockets() { grep -E 'socket\(AF_INET6?,' "$WORK/trace" 2>/dev/null; }
has_inet_socket() { [ -n "$(inet_sockets)" ]; }
start_desktop

start_game
W=$(game_window) || fail "no window under strace"
wait_title
play_one_game "$W"
press_on "$W"
end_traced_game
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
[ -s "$WORK/trace" ] || fail "strace wrote nothing"
grep -q 'socket(AF_UNIX' "$WORK/trace" || fail "strace saw not even the display's socket: $(head "$WORK/trace")"
has_inet_socket && fail "a game without a board opened a network socket: $(inet_sockets | head -n3)"
[ -e "$OUTBOX" ] && fail "a game without a board made the outbox"
[ -e "$XDG_CONFIG_HOME/tobble/board.key" ] && fail "a game without a board made a key"

# The control: a board set (where none listens) opens its socket at start.
rm -f "$WORK/trace" "$REPLAYS"/*.replay
use_board "http://127.0.0.1:9" Watched
start_game
W=$(game_window) || fail "no window under strace the second time"
wait_for 300 has_inet_socket || fail "with a board set no network socket was seen: $(grep -c socket "$WORK/trace") sockets"
end_traced_game
[ "$STATUS" = 0 ] || fail "exit status $STATUS with a board set"
exit 0
