#!/bin/bash
# The desktop launcher starts the game beside it in $XDG_DATA_HOME/tobble,
# made when missing and private to the player, whatever characters the
# folder names hold; without a usable XDG_DATA_HOME it uses
# ~/.local/share/tobble. A stand-in game records where it started and with
# which arguments.
set -u
LAUNCHER=$(realpath "${1:?usage: $0 path/to/tobble-desktop}")
WORK=$(mktemp -d /tmp/tobble-launcher-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$WORK/bin" "$WORK/elsewhere"
cp "$LAUNCHER" "$WORK/bin/tobble-desktop"
cat >"$WORK/bin/tobble" <<'GAME'
#!/bin/sh
printf '%s\0' "$PWD" "$@" >"$RECORD"
GAME
chmod +x "$WORK/bin/tobble"
export RECORD=$WORK/record

# Runs the launcher ($1, as it is to be named) from $WORK/elsewhere with the
# rest as arguments; sets STARTED_IN and ARGS from the record.
launch() {
    local how=$1
    shift
    rm -f "$RECORD"
    (cd "$WORK/elsewhere" && "$how" "$@") || return 1
    [ -f "$RECORD" ] || fail "the game was not started ($how)"
    local fields=()
    mapfile -d '' fields <"$RECORD"
    STARTED_IN=${fields[0]}
    ARGS=("${fields[@]:1}")
}

# Folder names a shell could misread: spaces, a newline, a leading dash,
# wildcards, quotes, a command substitution and a backslash.
# shellcheck disable=SC2016 # the command substitution is meant to stay text
odd=$WORK/'da ta'/$'new\nline'/'-x'/'*'/"it's \"q\""/'$(touch PWNED)'/'back\slash'
export HOME=$WORK/home
XDG_DATA_HOME=$odd launch "$WORK/bin/tobble-desktop" "two words" '' '-v' ||
    fail "the launcher failed with an odd XDG_DATA_HOME"
[ "$STARTED_IN" = "$odd/tobble" ] || fail "started in '$STARTED_IN', not the data folder"
if [ ${#ARGS[@]} != 3 ] || [ "${ARGS[0]}" != "two words" ] || [ -n "${ARGS[1]}" ] ||
    [ "${ARGS[2]}" != -v ]; then
    fail "the arguments were not passed on as they were"
fi
[ "$(stat -c %a "$odd/tobble")" = 700 ] || fail "the new data folder is not private"
[ -z "$(find "$WORK" -name PWNED)" ] || fail "a folder name ran as a command"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the launcher left something where it was started"

# An existing folder is used as it is, its mode untouched.
mkdir -p "$WORK/shared/tobble" && chmod 755 "$WORK/shared/tobble"
XDG_DATA_HOME=$WORK/shared launch "$WORK/bin/tobble-desktop" || fail "an existing folder failed"
[ "$STARTED_IN" = "$WORK/shared/tobble" ] || fail "started in '$STARTED_IN' with an existing folder"
[ "$(stat -c %a "$WORK/shared/tobble")" = 755 ] || fail "the existing folder's mode changed"

# Unset, empty or relative XDG_DATA_HOME: ~/.local/share/tobble.
for value in unset '' 'relative/data'; do
    if [ "$value" = unset ]; then
        (unset XDG_DATA_HOME && launch "$WORK/bin/tobble-desktop" && echo "$STARTED_IN" >"$WORK/where")
    else
        (XDG_DATA_HOME=$value launch "$WORK/bin/tobble-desktop" && echo "$STARTED_IN" >"$WORK/where")
    fi || fail "XDG_DATA_HOME $value: the launcher failed"
    [ "$(cat "$WORK/where")" = "$HOME/.local/share/tobble" ] ||
        fail "XDG_DATA_HOME $value: started in '$(cat "$WORK/where")'"
done
[ ! -e "$WORK/elsewhere/relative" ] || fail "a relative XDG_DATA_HOME was made"

# Found by a relative path and through PATH, the launcher still finds the game.
XDG_DATA_HOME=$WORK/shared launch ../bin/tobble-desktop || fail "a relative path failed"
[ "$STARTED_IN" = "$WORK/shared/tobble" ] || fail "started in '$STARTED_IN' by a relative path"
(PATH=$WORK/bin:$PATH XDG_DATA_HOME=$WORK/shared launch tobble-desktop) || fail "PATH failed"

# A data folder that cannot be made stops the launcher before the game.
touch "$WORK/blocked"
rm -f "$RECORD"
(cd "$WORK/elsewhere" && XDG_DATA_HOME=$WORK/blocked "$WORK/bin/tobble-desktop") 2>/dev/null &&
    fail "the launcher succeeded without a data folder"
[ ! -e "$RECORD" ] || fail "the game was started without a data folder"
exit 0
