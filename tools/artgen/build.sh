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
        ansilove -q -b 9 -d -f 80x50 -o "$out/screen$n-50.png" "$art/screen$n.ans" >/dev/null
    done
fi
if [ "$1" = "-r" ]; then
    # What the 50-row screen shows at the end: the last 50 picture rows.
    for n in ${SCREENS:-1 2 3 4 5}; do
        h=$(identify -format %h "$out/screen$n-50.png")
        rows=$(( h * 100 / 1080 ))
        convert "$out/screen$n-50.png" -gravity south -crop 720x540+0+0 +repage "$out/screen$n-end.png"
    done
fi
