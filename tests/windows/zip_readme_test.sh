#!/bin/sh
# The zip's README.txt is the README's player notes as tobble-readme-txt
# makes them today, with Windows' line ends, and carries the version.
#
#   tests/windows/zip_readme_test.sh <zip> <tobble-readme-txt> <README.md> <README.txt.in> <version>
set -u
zip=$1 tool=$2 readme=$3 template=$4 version=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -p "$zip" README.txt >"$scratch/shipped.txt" || { echo "FAIL: no README.txt in $zip" >&2; exit 1; }
"$tool" "$readme" "$template" "$version" "$scratch/fresh.txt" || { echo "FAIL: $tool failed" >&2; exit 1; }
if ! cmp -s "$scratch/shipped.txt" "$scratch/fresh.txt"; then
    echo "FAIL: the zip's README.txt is not the README's player notes of today:" >&2
    diff "$scratch/fresh.txt" "$scratch/shipped.txt" | head -n 20 >&2
    exit 1
fi
lines=$(wc -l <"$scratch/shipped.txt")
crlf=$(grep -c "$(printf '\r')\$" "$scratch/shipped.txt")
[ "$lines" -gt 40 ] && [ "$crlf" = "$lines" ] ||
    { echo "FAIL: README.txt has $lines lines, $crlf of them ending in CR LF" >&2; exit 1; }
head -n 1 "$scratch/shipped.txt" | grep -q "^Tobble $version for Windows" ||
    { echo "FAIL: README.txt begins '$(head -n 1 "$scratch/shipped.txt")'" >&2; exit 1; }
for needle in "Options > Controls..." "Alt+Enter, F11" "Gamepad" "--replay FILE" "%APPDATA%"; do
    grep -qF -- "$needle" "$scratch/shipped.txt" || { echo "FAIL: README.txt says nothing of $needle" >&2; exit 1; }
done
echo "README.txt: $lines lines, the README's player notes of today"
