# Shared by the end-to-end tests: each test sources this, calls start_desktop,
# starts the game with start_game and drives it with xdotool.
#
# Every test gets its own X server (Xvfb on a free display) with openbox, its
# own runtime directory (so parallel tests never see each other's instance)
# and its own working directory (for Best.dat). Everything started here is
# killed on exit, the game's process group with SIGKILL.
#
# Exit status 77 means the test was skipped because the X tools are missing.

# shellcheck disable=SC2034  # the variables here are for the tests that source it
set -u
TOBBLE=$(realpath "${1:?usage: $0 path/to/tobble}")
SKIP=77
WORK=$(mktemp -d /tmp/tobble-e2e-XXXXXX)
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The game's settings go here, never into the user's own configuration.
export XDG_CONFIG_HOME=$WORK/config
SETTINGS=$XDG_CONFIG_HOME/tobble/settings.ini
# And the kept games here, never into the user's own data folder.
export XDG_DATA_HOME=$WORK/data
REPLAYS=$XDG_DATA_HOME/tobble/replays
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
CAPTION='[ Tobble ] Lumovat'
CAPTION_PATTERN='^\[ Tobble \] Lumovat$'
XVFB_PID='' WM_PID='' GAME_PID=''
OTHER_PIDS=()  # other programs a test starts on the desktop

fail() {
    echo "FAIL: $*" >&2
    # What the game said, if it said anything: the reason a window never came.
    if [ -s "$WORK/game.err" ]; then
        echo "the game's standard error:" >&2
        tail -n 20 "$WORK/game.err" >&2
    fi
    # Whether the game still runs, and the windows by its name, mapped or not.
    if [ -n "$GAME_PID" ]; then
        kill -0 "$GAME_PID" 2>/dev/null && echo "the game still runs" >&2 || echo "the game has ended" >&2
        echo "windows named as the game's: $(xdotool search --name "$CAPTION_PATTERN" 2>/dev/null | tr '\n' ' ')" >&2
    fi
    if [ -n "$WM_PID" ]; then
        kill -0 "$WM_PID" 2>/dev/null && echo "openbox still runs" >&2 || echo "openbox has ended" >&2
        [ -s "$WORK/openbox.err" ] && cat "$WORK/openbox.err" >&2
    fi
    exit 1
}

cleanup() {
    local status=$?
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL -- "-$GAME_PID" 2>/dev/null
    fi
    for pid in "${OTHER_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    if [ $status -ne 0 ] && [ -s "$WORK/game.err" ]; then
        echo "--- the game's standard error:" >&2
        cat "$WORK/game.err" >&2
    fi
    rm -rf "$WORK"
    exit $status
}
trap cleanup EXIT

need_tools() {
    for tool in Xvfb openbox xdotool xwininfo xprop xmessage import identify compare convert setsid; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed" >&2
            exit $SKIP
        fi
    done
}

# Polls a command until it succeeds, for at least $1 tenths of a second and
# never less than PATIENCE seconds: a machine busy with other work can take
# many times the usual while, and a wait that is met ends at once.
PATIENCE=${TOBBLE_E2E_PATIENCE:-20}
wait_for() {
    local deadline=$(($(date +%s%N) / 100000000 + ($1 > PATIENCE * 10 ? $1 : PATIENCE * 10)))
    shift
    while ! "$@" >/dev/null 2>&1; do
        [ $(($(date +%s%N) / 100000000)) -ge $deadline ] && return 1
        sleep 0.1
    done
}

# For what must not happen: polls the command for $1 tenths of a second and
# fails (with $2) if it ever succeeds. A busy machine can only make this
# look for less, never fail it falsely; where a later wait shows that the
# game took the input, the check is made again after it.
never_within() {
    local deadline=$(($(date +%s%N) / 100000000 + $1))
    shift
    local what=$1
    shift
    while [ $(($(date +%s%N) / 100000000)) -lt $deadline ]; do
        "$@" >/dev/null 2>&1 && fail "$what"
        sleep 0.1
    done
    return 0
}

wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# openbox names itself the window manager before it has finished starting,
# and a window mapped in between is never shown (SDL then waits for it
# forever). The desktop is ready once a probe window really shows.
probe_visible() { xdotool search --onlyvisible --name '^tobble-wm-probe$' >/dev/null 2>&1; }
wm_maps_windows() {
    local tries probe shown
    for tries in 1 2 3 4 5; do
        xmessage -title tobble-wm-probe -timeout 20 probe >/dev/null 2>&1 &
        probe=$!
        wait_for 40 probe_visible && shown=yes || shown=no
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        [ $shown = yes ] && { wait_for 20 eval '! probe_visible'; return 0; }
    done
    return 1
}

# The desktop: a screen of $1 (1024x768 unless given) with openbox.
start_desktop() {
    need_tools
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$WORK/display" 2>/dev/null &
    XVFB_PID=$!
    wait_for 300 test -s "$WORK/display" || fail "Xvfb did not start"
    DISPLAY=:$(head -n1 "$WORK/display")
    export DISPLAY
    # openbox now and then gives up at once when many start together; it is
    # started again while the 30 s last.
    local tries
    for tries in 1 2 3; do
        openbox --sm-disable >/dev/null 2>"$WORK/openbox.err" &
        WM_PID=$!
        wait_for 100 wm_ready && wm_maps_windows && return 0
        kill -0 "$WM_PID" 2>/dev/null && { wait_for 200 wm_ready && wm_maps_windows && return 0; break; }
    done
    cat "$WORK/openbox.err" >&2
    fail "openbox did not start"
}

# Starts the game in its own process group, in the working directory, with
# the arguments given.
start_game() {
    (cd "$WORK" && exec setsid "$TOBBLE" "$@" >"$WORK/game.out" 2>"$WORK/game.err") &
    GAME_PID=$!
}

# The game's window id, waiting up to 60 seconds for it to be shown (a loaded
# machine running many of these at once can take a while to map it).
game_window() {
    local id deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$CAPTION_PATTERN" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

window_count() { xdotool search --name "$CAPTION_PATTERN" 2>/dev/null | wc -l; }

# Waits up to $1 seconds (never less than PATIENCE) for the game to end;
# sets STATUS to its exit status (or "timeout"). Not for $(...): only this
# shell can wait for its child.
wait_game_exit() {
    local deadline=$((SECONDS + ($1 > PATIENCE ? $1 : PATIENCE)))
    STATUS=timeout
    while kill -0 "$GAME_PID" 2>/dev/null; do
        [ $SECONDS -ge $deadline ] && return
        sleep 0.1
    done
    wait "$GAME_PID"
    STATUS=$?
    GAME_PID=
}

# The screen position of the window's client area (the top of our menu bar).
client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        END {print x, y}'
}

# Saves the playfield (640 x 480 below the menu bar) of window $1 as PPM $2.
shoot_playfield() {
    local x y
    read -r x y <<<"$(client_origin "$1")"
    import -window root -depth 8 -crop "640x480+$x+$((y + 20))" +repage "ppm:$2"
}

# Saves the menu bar and playfield (640 x 500) of window $1 as PPM $2.
shoot_client() {
    local x y
    read -r x y <<<"$(client_origin "$1")"
    import -window root -depth 8 -crop "640x500+$x+$y" +repage "ppm:$2"
}

# The client area's size of window $1 as "WxH".
client_size() {
    xwininfo -id "$1" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w "x" h}'
}

# True when window $1's client area is $2 ("WxH"); for wait_for, which runs it anew each time.
size_is() { [ "$(client_size "$1")" = "$2" ]; }
size_isnt() { ! size_is "$1" "$2"; }

# Saves the playfield of window $1 at scale $3 (640 x 480 times it, below the
# menu bar) as PPM $2.
shoot_scaled_playfield() {
    local x y s=$3
    read -r x y <<<"$(client_origin "$1")"
    import -window root -depth 8 -crop "$((640 * s))x$((480 * s))+$x+$((y + 20 * s))" +repage "ppm:$2"
}

# Saves the area w x h at (x, y) of the screen as PPM $5.
shoot_screen() {
    import -window root -depth 8 -crop "$3x$4+$1+$2" +repage "ppm:$5"
}

# The pictures tobble-shots ($1, or the tests' second argument) makes
# headless, into $WORK/shots, once: what the window must show, pixel for pixel.
SHOTS_TOOL=${2:-}
make_headless_shots() {
    [ -d "$WORK/shots" ] && return 0
    local tool=${1:-$SHOTS_TOOL}
    [ -n "$tool" ] || fail "no tobble-shots given to make the headless pictures with"
    mkdir "$WORK/shots"
    "$(realpath "$tool")" "$WORK/shots" >/dev/null || fail "tobble-shots failed"
}

# Pixels of two pictures that differ by more than a little (the frame
# counter, the blinking and swaying parts).
differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# The start-up logo in window $W: its first letter's face, in $WORK/logo.ppm.
logo_shown() {
    shoot_playfield "$W" "$WORK/logo.ppm"
    [ "$(pixel "$WORK/logo.ppm" 284 235)" = "240 240 240" ]
}

# The title is up in window $W (at scale $1, 1 unless given): the logo's
# second and the loading are over and the iris has opened on it, so it takes
# keys. TITLE_OFF is how far it was at the last look.
TITLE_OFF=
title_shown() {
    local s=${1:-1}
    make_headless_shots
    shoot_scaled_playfield "$W" "$WORK/title-now.ppm" "$s"
    [ "$s" = 1 ] || convert "$WORK/title-now.ppm" -sample "640x480!" "ppm:$WORK/title-now.ppm"
    TITLE_OFF=$(differing "$WORK/title-now.ppm" "$WORK/shots/title.bmp")
    [ "$TITLE_OFF" -lt 6000 ]
}
wait_title() {
    wait_for 300 title_shown "$@" || fail "no title after 30 s (the window was $TITLE_OFF pixels from it)"
}

# A round has begun in window $W after a space on the title: the iris is
# wide open (the playfield's bottom left pixel shows the background; the
# iris keeps it black until its last step, the one that gives the lanes
# their keys) and the picture is no longer the title's. ROUND_SEEN tells what the last look saw.
ROUND_SEEN=
round_in_play() {
    make_headless_shots
    shoot_playfield "$W" "$WORK/round-now.ppm"
    local corner off
    corner=$(pixel "$WORK/round-now.ppm" 0 479)
    off=$(differing "$WORK/round-now.ppm" "$WORK/shots/title.bmp")
    ROUND_SEEN="corner $corner, $off pixels from the title"
    [ "$corner" != "0 0 0" ] && [ "$off" -gt 20000 ]
}
wait_round() {
    wait_for 300 round_in_play || fail "no round in play after a space ($1; last look: $ROUND_SEEN)"
}

# The pause screen (for a build whose headless pictures are not at hand): its
# three lines at the top left on a playfield black everywhere else, which
# neither the iris nor a scene shows.
paused_look() {
    shoot_playfield "$W" "$WORK/after.ppm"
    convert "$WORK/after.ppm" -crop 640x440+0+40 +repage "ppm:$WORK/after-rest.ppm"
    convert "$WORK/after.ppm" -crop 80x24+8+8 +repage "ppm:$WORK/after-text.ppm"
    [ "$(identify -format %k "$WORK/after-rest.ppm")" = 1 ] &&
        [ "$(pixel "$WORK/after-rest.ppm" 0 0)" = "0 0 0" ] &&
        [ "$(identify -format %k "$WORK/after-text.ppm")" -gt 1 ]
}

# The pause screen at scale $1 (1 unless given), pixel for pixel the headless one.
pause_shown() {
    local s=${1:-1}
    make_headless_shots
    shoot_scaled_playfield "$W" "$WORK/pause-now.ppm" "$s"
    [ "$s" = 1 ] || convert "$WORK/pause-now.ppm" -sample "640x480!" "ppm:$WORK/pause-now.ppm"
    [ "$(pixels_apart "$WORK/pause-now.ppm" "$WORK/shots/pause.bmp")" = 0 ]
}

# How many pixels two pictures differ in, exactly (no fuzz).
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Enlarges picture $1 by the whole number $2, pixel for pixel, into PPM $3.
enlarge() { convert "$1" -scale "$(($2 * 100))%" "ppm:$3"; }

# The colour of pixel (x, y) of a PPM as "r g b".
pixel() {
    local file=$1 x=$2 y=$3 width header
    width=$(head -c 64 "$file" | tr -s ' \n' '  ' | cut -d' ' -f2)
    header=$(head -c 64 "$file" | head -n3 | wc -c)
    od -An -tu1 -j $((header + (y * width + x) * 3)) -N3 "$file" | xargs
}

# Asserts pixel (x, y) of PPM $1 is "r g b" $4.
expect_pixel() {
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "pixel ($2, $3) of $(basename "$1") is '$got', expected '$4' ($5)"
}

# Focuses the window and presses keys there as the player would.
press() {
    local window=$1
    shift
    xdotool windowfocus --sync "$window"
    xdotool key "$@"
}

# Moves the mouse to client point (x, y) of the window and clicks.
click_client() {
    local x0 y0
    read -r x0 y0 <<<"$(client_origin "$1")"
    xdotool mousemove --sync $((x0 + $2)) $((y0 + $3))
    # A player's click comes a moment after the move (pacing, not a wait).
    sleep 0.1
    xdotool click 1
}

# Holds a key down for a moment, across several frames, as a player does
# (a tap shorter than a frame is seen by the next frame only).
hold_key() {
    xdotool windowfocus --sync "$1"
    xdotool keydown "$2"
    sleep 0.15  # how long the key is held, not a wait for anything
    xdotool keyup "$2"
}

# Our menu and About box. Client points: the menu bar is y 0 to 20, the popup
# hangs below it at x 2, the About box is in the middle of the playfield.
TITLE="20 10"
RESET="30 32"
VOLUME="30 52"
ABOUT="30 72"
CLOSE="30 101"
HOT="48 120 208"
menu_is_open() {
    shoot_client "$W" "$WORK/menu.ppm"
    [ "$(pixel "$WORK/menu.ppm" 4 3)" = "$HOT" ] &&
        [ "$(pixel "$WORK/menu.ppm" 2 60)" = "128 128 128" ]
}
about_is_open() {
    shoot_client "$W" "$WORK/about.ppm"
    [ "$(pixel "$WORK/about.ppm" 255 185)" = "64 64 64" ] &&
        [ "$(pixel "$WORK/about.ppm" 270 297)" = "$HOT" ] &&
        [ "$(pixel "$WORK/about.ppm" 260 190)" = "240 240 240" ]
}
# A title of the menu bar is lit (its popup open) at scale $2 (1 unless
# given): client point ($1, 3) at 1x; Menu's is at 4, Options' at 41.
lit_at() {
    local x0 y0 s=${2:-1}
    read -r x0 y0 <<<"$(client_origin "$W")"
    shoot_screen $((x0 + $1 * s)) $((y0 + 3 * s)) 1 1 "$WORK/lit.ppm"
    [ "$(pixel "$WORK/lit.ppm" 0 0)" = "$HOT" ]
}
unlit_at() { ! lit_at "$@"; }
menu_closed() { ! menu_is_open; }
about_closed() { ! about_is_open; }
# The settings file holds a line matching $1.
settings_say() { grep -q "$1" "$SETTINGS" 2>/dev/null; }
# Opens the menu with a click on its title ($1 says when, for the failure).
open_menu() {
    click_client "$W" $TITLE
    wait_for 20 menu_is_open || fail "the menu did not open ($1)"
}

# Another program's window (xmessage, magenta, 150 x 100) at the screen's top
# left, away from the game; COVER is its window id. It takes the focus.
cover_id() { xdotool search --onlyvisible --name '^tobble-cover$' 2>/dev/null | head -n1; }
cover_shown() { [ -n "$(cover_id)" ]; }
start_cover() {
    xmessage -geometry 150x100+0+0 -bg magenta -fg magenta -title tobble-cover cover \
        >/dev/null 2>&1 &
    OTHER_PIDS+=($!)
    wait_for 100 cover_shown || true
    COVER=$(cover_id)
    [ -n "$COVER" ] || fail "the covering window did not appear"
    wait_for 100 screen_is 75 50 "255 0 255" || fail "the covering window shows no magenta"
}

# Screen pixel (x, y) is "r g b" $3.
screen_is() {
    shoot_screen "$1" "$2" 1 1 "$WORK/spot.ppm"
    [ "$(pixel "$WORK/spot.ppm" 0 0)" = "$3" ]
}

# Moves the covering window over client point (x, y) of window $1, on top,
# and waits until the screen shows it there.
cover_over() {
    local x0 y0
    read -r x0 y0 <<<"$(client_origin "$1")"
    xdotool windowraise "$COVER" windowmove --sync "$COVER" $((x0 + $2)) $((y0 + $3))
    wait_for 100 screen_is $((x0 + $2 + 75)) $((y0 + $3 + 50)) "255 0 255" ||
        fail "the covering window did not show over the game at $2,$3"
}

# Moves the covering window back to the screen's top left, and waits until
# it shows there.
uncover() {
    xdotool windowmove --sync "$COVER" 0 0
    wait_for 100 screen_is 75 50 "255 0 255" || fail "the covering window did not move back"
}

# How many pixels of the left lane (x 0 to 212 of the playfield) of window $1
# have the red of a dart's flights and a struck seal's drops.
lane_red() {
    shoot_playfield "$1" "$WORK/lane.ppm"
    convert "$WORK/lane.ppm" -crop 213x480+0+0 -fill black +opaque "rgb(214,40,52)" \
        -fill white -opaque "rgb(214,40,52)" -format "%[fx:round(mean*w*h)]" info:
}

# Whether a finished game's replay has been kept.
replay_kept() { ls "$REPLAYS"/*.replay >/dev/null 2>&1; }

# Plays the game in window $1 until its replay is kept: space starts it and
# each next round, a dart at the first lane now and then (the pauses are the
# player's pace; what is waited for is the kept replay).
play_one_game() {
    local deadline=$((SECONDS + 240))
    xdotool windowfocus --sync "$1"
    while ! replay_kept && [ $SECONDS -lt $deadline ]; do
        xdotool key space
        sleep 1.5
        xdotool key 1
        sleep 1.5
    done
    replay_kept || fail "no replay was kept after a whole game"
}
