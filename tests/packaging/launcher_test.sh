#!/bin/bash
# The desktop launcher starts the game beside it in $XDG_DATA_HOME/tobble,
# made when missing and private to the player, whatever characters the
# folder names hold; without a usable XDG_DATA_HOME it uses
# ~/.local/share/tobble. Started through a link it finds the game beside the
# linked file; an existing folder that is another's or that others may write
# to is refused. A stand-in game records where it started and with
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

# Started through symbolic links (one by a full path, one relative, a link to
# a link), the launcher still finds the game beside the file itself.
mkdir -p "$WORK/links/deeper"
ln -s "$WORK/bin/tobble-desktop" "$WORK/links/full"
ln -s ../bin/tobble-desktop "$WORK/links/relative"
ln -s ../relative "$WORK/links/deeper/chained"
for link in full relative deeper/chained; do
    XDG_DATA_HOME=$WORK/shared launch "$WORK/links/$link" || fail "through the link $link: failed"
    [ "$STARTED_IN" = "$WORK/shared/tobble" ] || fail "through the link $link: started in '$STARTED_IN'"
done
(PATH=$WORK/links:$PATH XDG_DATA_HOME=$WORK/shared launch full) || fail "a link found in PATH failed"

# A data folder that another may write to, or another's, is refused with a
# message and the game is not started: its best would land where others
# reach it. The same through a link to such a folder.
refused() {
    rm -f "$RECORD"
    (cd "$WORK/elsewhere" && XDG_DATA_HOME=$1 "$WORK/bin/tobble-desktop") 2>"$WORK/said" &&
        fail "$2: the launcher went on"
    [ ! -e "$RECORD" ] || fail "$2: the game was started"
    grep -q "tobble-desktop: .*$3" "$WORK/said" || fail "$2: it said '$(cat "$WORK/said")'"
}
for mode in 777 775 757 1777; do
    mkdir -p "$WORK/open$mode/tobble" && chmod $mode "$WORK/open$mode/tobble"
    refused "$WORK/open$mode" "a folder of mode $mode" "open$mode/tobble"
    [ "$(stat -c %a "$WORK/open$mode/tobble")" = $mode ] || fail "mode $mode: the folder was changed"
done
mkdir -p "$WORK/linked"
ln -s "$WORK/open777/tobble" "$WORK/linked/tobble"
refused "$WORK/linked" "a link to a folder open to all" "linked/tobble"
if [ "$(id -u)" = 0 ]; then  # only root can give a folder away
    mkdir -p "$WORK/theirs/tobble" && chmod 755 "$WORK/theirs/tobble"
    chown 54321 "$WORK/theirs/tobble"
    refused "$WORK/theirs" "another user's folder" "theirs/tobble"
fi

# A data folder that cannot be made stops the launcher before the game.
touch "$WORK/blocked"
rm -f "$RECORD"
(cd "$WORK/elsewhere" && XDG_DATA_HOME=$WORK/blocked "$WORK/bin/tobble-desktop") 2>/dev/null &&
    fail "the launcher succeeded without a data folder"
[ ! -e "$RECORD" ] || fail "the game was started without a data folder"
exit 0
