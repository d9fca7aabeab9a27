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

# Polls a command (up to $1 tenths of a second) until it succeeds.
wait_for() {
    local tenths=$1
    shift
    while ! "$@" >/dev/null 2>&1; do
        tenths=$((tenths - 1))
        [ $tenths -le 0 ] && return 1
        sleep 0.1
    done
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

# The game's window id, waiting up to 30 seconds for it to be shown (a loaded
# machine running many of these at once can take a while to map it).
game_window() {
    local id deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --onlyvisible --name "$CAPTION_PATTERN" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

window_count() { xdotool search --name "$CAPTION_PATTERN" 2>/dev/null | wc -l; }

# Waits up to $1 seconds for the game to end; sets STATUS to its exit status
# (or "timeout"). Not for $(...): only this shell can wait for its child.
wait_game_exit() {
    local tenths=$(($1 * 10))
    STATUS=timeout
    while kill -0 "$GAME_PID" 2>/dev/null; do
        tenths=$((tenths - 1))
        [ $tenths -le 0 ] && return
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

# The pictures tobble-shots ($1) makes headless, into $WORK/shots: what the
# window must show, pixel for pixel.
make_headless_shots() {
    mkdir "$WORK/shots"
    "$(realpath "$1")" "$WORK/shots" >/dev/null || fail "tobble-shots failed"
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
    sleep 0.1
    xdotool click 1
}

# Holds a key down for a moment, across several frames, as a player does
# (a tap shorter than a frame is seen by the next frame only).
hold_key() {
    xdotool windowfocus --sync "$1"
    xdotool keydown "$2"
    sleep 0.15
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
# Opens the menu with a click on its title ($1 says when, for the failure).
open_menu() {
    click_client "$W" $TITLE
    wait_for 20 menu_is_open || fail "the menu did not open ($1)"
}

# Another program's window (xmessage, magenta, 150 x 100) at the screen's top
# left, away from the game; COVER is its window id. It takes the focus.
start_cover() {
    xmessage -geometry 150x100+0+0 -bg magenta -fg magenta -title tobble-cover cover \
        >/dev/null 2>&1 &
    OTHER_PIDS+=($!)
    local tenths=100
    COVER=''
    while [ -z "$COVER" ] && [ $tenths -gt 0 ]; do
        COVER=$(xdotool search --onlyvisible --name '^tobble-cover$' 2>/dev/null | head -n1)
        tenths=$((tenths - 1))
        sleep 0.1
    done
    [ -n "$COVER" ] || fail "the covering window did not appear"
}

# Moves the covering window over client point (x, y) of window $1, on top.
cover_over() {
    local x0 y0
    read -r x0 y0 <<<"$(client_origin "$1")"
    xdotool windowraise "$COVER" windowmove --sync "$COVER" $((x0 + $2)) $((y0 + $3))
    sleep 0.3
}

# Moves the covering window back to the screen's top left.
uncover() {
    xdotool windowmove --sync "$COVER" 0 0
    sleep 0.3
}

# How many pixels of the left lane (x 0 to 212 of the playfield) of window $1
# have the red of a dart's flights and a struck seal's drops.
lane_red() {
    shoot_playfield "$1" "$WORK/lane.ppm"
    convert "$WORK/lane.ppm" -crop 213x480+0+0 -fill black +opaque "rgb(214,40,52)" \
        -fill white -opaque "rgb(214,40,52)" -format "%[fx:round(mean*w*h)]" info:
}
