#!/bin/bash
# The Debian package as a player gets it: unpacked into a scratch root, its
# files and fields checked, then the game started under Xvfb by the desktop
# entry's own command with a scratch home. A round played there leaves
# Best.dat in the player's data folder, and nowhere else.
#
#   tests/packaging/package_test.sh dist/tobble_<version>_amd64.deb
set -u
DEB=$(realpath "${1:?usage: $0 tobble_<version>_amd64.deb}")
VERSION=$(basename "$DEB" | sed -n 's/^tobble_\(.*\)_amd64\.deb$/\1/p')
[ -n "$VERSION" ] || { echo "FAIL: $DEB is not named tobble_<version>_amd64.deb" >&2; exit 1; }
UNPACKED=$(mktemp -d /tmp/tobble-package-XXXXXX)
dpkg-deb -x "$DEB" "$UNPACKED" || { rm -rf "$UNPACKED"; echo "FAIL: dpkg-deb -x" >&2; exit 1; }
# lib.sh gives the scratch folder, the X server and the clean-up.
# shellcheck source=tests/app/e2e/lib.sh
. "$(dirname "$0")/../app/e2e/lib.sh" "$UNPACKED/usr/games/tobble"
mv "$UNPACKED" "$WORK/root"
ROOT=$WORK/root
for tool in dpkg-deb readelf convert compare zcat; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit "$SKIP"; }
done

# Every file, and nothing else.
expected="./usr/
./usr/games/
./usr/games/tobble
./usr/games/tobble-desktop
./usr/share/
./usr/share/applications/
./usr/share/applications/tobble.desktop
./usr/share/doc/
./usr/share/doc/tobble/
./usr/share/doc/tobble/changelog.gz
./usr/share/doc/tobble/copyright
./usr/share/icons/
./usr/share/icons/hicolor/
./usr/share/icons/hicolor/128x128/
./usr/share/icons/hicolor/128x128/apps/
./usr/share/icons/hicolor/128x128/apps/tobble.png
./usr/share/icons/hicolor/256x256/
./usr/share/icons/hicolor/256x256/apps/
./usr/share/icons/hicolor/256x256/apps/tobble.png
./usr/share/icons/hicolor/32x32/
./usr/share/icons/hicolor/32x32/apps/
./usr/share/icons/hicolor/32x32/apps/tobble.png
./usr/share/icons/hicolor/64x64/
./usr/share/icons/hicolor/64x64/apps/
./usr/share/icons/hicolor/64x64/apps/tobble.png
./usr/share/man/
./usr/share/man/man6/
./usr/share/man/man6/tobble-desktop.6.gz
./usr/share/man/man6/tobble.6.gz
./usr/share/metainfo/
./usr/share/metainfo/org.example.tobble.metainfo.xml"
listed=$(dpkg-deb --fsys-tarfile "$DEB" | tar -t | grep -vx "\./" | LC_ALL=C sort)
[ "$listed" = "$(LC_ALL=C sort <<<"$expected")" ] ||
    fail "the package's files differ from the list:$(diff <(LC_ALL=C sort <<<"$expected") - <<<"$listed")"
[ "$(readlink "$ROOT/usr/share/man/man6/tobble-desktop.6.gz")" = tobble.6.gz ] ||
    fail "the launcher's manual page is not a link to the game's"

# The fields, and the dependencies found from the binary.
field() { dpkg-deb -f "$DEB" "$1"; }
fields="$(field Package) $(field Version) $(field Architecture) $(field Section)"
[ "$fields" = "tobble $VERSION amd64 games" ] || fail "the control fields are '$fields'"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libc6 libstdc++6; do
    grep -q "\(^\|, \)$lib (>= [0-9]" <<<"$depends" || fail "Depends lacks a versioned $lib: $depends"
done
readelf -S "$ROOT/usr/games/tobble" | grep -q '\.symtab\|\.debug_' && fail "the game is not stripped"

# One version everywhere: the game itself, the metadata, the manual page, the
# changelog.
said=$(HOME=$WORK "$ROOT/usr/games/tobble" --version) || fail "tobble --version failed"
[ "$said" = "tobble $VERSION" ] || fail "tobble --version says '$said'"
grep -q "<release version=\"$VERSION\" date=\"[0-9-]*\"/>" \
    "$ROOT/usr/share/metainfo/org.example.tobble.metainfo.xml" || fail "the metadata's release is not $VERSION"
zcat "$ROOT/usr/share/man/man6/tobble.6.gz" | grep -q "^\.TH TOBBLE 6 .* \"Tobble $VERSION\"" ||
    fail "the manual page is not of $VERSION"
[ "$(zcat "$ROOT/usr/share/doc/tobble/changelog.gz" | head -n1)" = \
    "tobble ($VERSION) unstable; urgency=medium" ] || fail "the changelog's last entry is not $VERSION"

# The icons: 32 x 32, and the same pixels 2, 4 and 8 times as large.
icons=$ROOT/usr/share/icons/hicolor
for size in 32 64 128 256; do
    [ "$(identify -format '%m %wx%h' "$icons/${size}x$size/apps/tobble.png")" = "PNG ${size}x$size" ] ||
        fail "the ${size}x$size icon is not a PNG of that size"
    convert "$icons/32x32/apps/tobble.png" -scale "$((size * 100 / 32))%" "$WORK/scaled.png"
    differ=$(compare -metric AE "$WORK/scaled.png" "$icons/${size}x$size/apps/tobble.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "the ${size}x$size icon is not the 32 x 32 one scaled ($differ pixels differ)"
done
[ "$(identify -format %k "$icons/32x32/apps/tobble.png")" -ge 4 ] || fail "the icon is nearly blank"

# The desktop entry's command, run as the desktop runs it, from a folder that
# is neither the home nor the data folder.
entry=$ROOT/usr/share/applications/tobble.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = /usr/games/tobble-desktop ] || fail "the desktop entry runs '$exec_line'"
export HOME=$WORK/home XDG_DATA_HOME="$WORK/data home"
mkdir -p "$HOME" "$WORK/elsewhere"
start_desktop 1024x768
(cd "$WORK/elsewhere" && exec setsid "$ROOT$exec_line" >"$WORK/game.out" 2>"$WORK/game.err") &
GAME_PID=$! # lib.sh kills its group on the way out
W=$(game_window) || fail "no window from the desktop entry's command"

# Start a game, throw all three darts at once and end the round: the round's
# end writes the best score, even a score of 0 (an equal total is a new best).
best="$XDG_DATA_HOME/tobble/Best.dat"
deadline=$((SECONDS + 120))
while [ $SECONDS -lt $deadline ]; do
    [ -f "$best" ] && break
    [ -e "$WORK/elsewhere/Best.dat" ] && fail "Best.dat landed in the folder the command ran in"
    for key in space 1 2 3; do hold_key "$W" "$key"; done
done
[ -f "$best" ] || fail "no Best.dat in the data folder after two minutes of play"
[ "$(stat -c %s "$best")" = 12 ] || fail "Best.dat is not 12 bytes"
[ "$(stat -c %a "$XDG_DATA_HOME/tobble")" = 700 ] || fail "the data folder is not the player's alone"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote into the folder it was started from"
[ -z "$(find "$HOME" -name 'Best.dat*')" ] || fail "the game wrote Best.dat into the home folder"

hold_key "$W" Escape
wait_for 50 paused_look || fail "Escape showed no pause screen"
hold_key "$W" Escape
wait_game_exit 5
[ "$STATUS" = 0 ] || fail "Escape, Escape: exit status $STATUS"
exit 0
