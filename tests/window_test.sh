#!/bin/sh
# The window host under Xvfb: at each key wait the window shows what the
# headless host's snapshot of the same wait shows; Ctrl-C is the break key and
# the system's break signal ends the show at once. Exits 77 (skipped) when
# the X tools are missing.
#   window_test.sh PRESENTATION WORKDIR
set -u
bin=$1
work=$2
for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" || exit 1
"$bin" --headless --snapshots "$work/headless" >/dev/null || { echo "headless run failed"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
show=
trap 'kill $xvfb 2>/dev/null; [ -n "$show" ] && kill $show 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

# The exit code of the show, which must end within 20 seconds.
end_of_show() {
    for _ in $(seq 200); do
        kill -0 "$show" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$show" 2>/dev/null; then
        echo "the show did not end: $1"
        exit 1
    fi
    wait "$show"
    code=$?
    show=
}

start_show() {
    "$bin" --window 2>"$work/window-stderr.txt" &
    show=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$show" --name '^presentation$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        sleep 0.1
    done
    echo "no window appeared"; cat "$work/window-stderr.txt"; exit 1
}

# The window scaled back to the display's own size, against the snapshot:
# root-mean-square difference (0 to 1) under 0.08. The fades and the drawing
# differ far more; a wrong screen differs by about 0.45.
matches() {
    import -window "$window" "$work/window.png" 2>/dev/null || return 1
    convert "$work/window.png" -filter box -resize '720x400!' "$work/window-720.png" || return 1
    rmse=$(compare -metric RMSE "$work/window-720.png" "$1" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }'
}

wait_for_picture() {
    for _ in $(seq 300); do
        matches "$1" && return 0
        sleep 0.1
    done
    echo "the window never showed $1 (last difference $rmse)"
    cp "$work/window.png" "$work/mismatch.png"
    exit 1
}

start_show
for n in 1 2 3 4 5; do
    wait_for_picture "$work/headless/wait-$n.png"
    echo "wait $n: difference $rmse"
    xdotool key --window "$window" space
done
end_of_show "after the last key"
[ "$code" -eq 0 ] || { echo "the show ended with $code, not 0"; exit 1; }

# Ctrl-C at the first wait: the break key, exit code 255.
start_show
wait_for_picture "$work/headless/wait-1.png"
xdotool key --window "$window" ctrl+c
end_of_show "after Ctrl-C"
[ "$code" -eq 255 ] || { echo "Ctrl-C ended the show with $code, not 255"; exit 1; }

# The window's quit event, which closing it sends (here raised by a
# termination signal, which SDL turns into the same event): 255 at once.
start_show
sleep 0.5
kill -TERM "$show"
end_of_show "after the break signal"
[ "$code" -eq 255 ] || { echo "the break signal ended the show with $code, not 255"; exit 1; }
echo "window host: all waits match, break key and break signal end with 255"
