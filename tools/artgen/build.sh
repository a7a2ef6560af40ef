#!/bin/sh
# Regenerates art/screenN.ans from the drawings here; with -r also renders
# them to PNG in $PREVIEW (default /tmp/artgen) to look at.
set -e
here=$(dirname "$0")
art="$here/../../art"
for n in ${SCREENS:-1 2 3 4 5}; do
    python3 "$here/screen$n.py" "$art/screen$n.ans"
done
if [ "$1" = "-r" ]; then
    out=${PREVIEW:-/tmp/artgen}
    mkdir -p "$out"
    for n in ${SCREENS:-1 2 3 4 5}; do
        ansilove -q -b 9 -d -o "$out/screen$n.png" "$art/screen$n.ans" >/dev/null
        ansilove -q -b 9 -f 80x50 -o "$out/screen$n-50.png" "$art/screen$n.ans" >/dev/null
    done
fi
