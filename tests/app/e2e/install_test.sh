#!/bin/bash
# cmake --install puts the game, its desktop entry and its 32 x 32 icon where
# a desktop finds them.
set -u
BUILD=${1:?usage: $0 build-dir}
if ! command -v identify >/dev/null; then
    echo "SKIP: identify (imagemagick) is not installed" >&2
    exit 77
fi
PREFIX=$(mktemp -d /tmp/tobble-install-XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install failed"
[ -x "$PREFIX/bin/tobble" ] || fail "no bin/tobble"
entry=$PREFIX/share/applications/tobble.desktop
[ -f "$entry" ] || fail "no desktop entry"
for line in "Type=Application" "Name=Tobble" "Exec=tobble" "Icon=tobble" "Terminal=false"; do
    grep -qx "$line" "$entry" || fail "the desktop entry lacks $line"
done
icon=$PREFIX/share/icons/hicolor/32x32/apps/tobble.png
[ -f "$icon" ] || fail "no icon"
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 32x32" ] || fail "the icon is not a 32 x 32 PNG"
colours=$(identify -format %k "$icon")
[ "$colours" -ge 4 ] || fail "the icon has only $colours colours"
exit 0
