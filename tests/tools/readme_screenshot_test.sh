#!/bin/sh
# The README's picture is what tobble-shots draws today: docs/screenshot.png
# against a fresh "play-saved-and-struck", pixel for pixel.
#
#   tests/tools/readme_screenshot_test.sh <tobble-shots> <docs/screenshot.png>
# 77: ImageMagick is missing.
set -u
shots=${1:?usage: $0 tobble-shots screenshot.png}
committed=${2:?usage: $0 tobble-shots screenshot.png}
command -v compare >/dev/null || { echo "SKIP: ImageMagick's compare is not installed" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$shots" "$scratch" >/dev/null ||
    { echo "FAIL: tobble-shots failed" >&2; exit 1; }
fresh=$scratch/play-saved-and-struck.bmp
[ -s "$fresh" ] || { echo "FAIL: tobble-shots made no play-saved-and-struck.bmp" >&2; exit 1; }
size=$(identify -format '%wx%h' "$committed" 2>&1)
[ "$size" = 640x480 ] || { echo "FAIL: $committed is '$size', not a 640x480 picture" >&2; exit 1; }
apart=$(compare -metric AE "$committed" "$fresh" null: 2>&1)
if [ "$apart" != 0 ]; then
    echo "FAIL: $committed differs from what tobble-shots draws today in $apart pixels;" >&2
    echo "      tools/shots/readme-shot makes it again" >&2
    exit 1
fi
echo "$committed: the same $size pixels as tobble-shots' play-saved-and-struck"
