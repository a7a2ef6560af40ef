#!/bin/sh
# The window host under Xvfb: at each key wait the window shows what the
# headless host's snapshot of the same wait shows, and it burns no CPU there;
# Alt+Enter twice gives back the same picture; at the end the last screen
# stays until a key or a click; Ctrl-C is the break key, which ends the
# program once "^C" is drawn, and the system's break signal ends the show at once. Without a display --window says so.
# Exits 77 (skipped) when the X tools are missing.
#   window_test.sh PRESENTATION WORKDIR
set -u
bin=$1
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1

# No display at all: one line and exit 1 at once, no invisible window.
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    timeout 20 "$bin" --window >"$work/no-display.txt" 2>&1
code=$?
[ "$code" -eq 1 ] || { echo "--window without a display ended with $code, not 1"; cat "$work/no-display.txt"; exit 1; }
[ "$(wc -l <"$work/no-display.txt")" -eq 1 ] || { echo "not one line:"; cat "$work/no-display.txt"; exit 1; }
echo "no display: $(cat "$work/no-display.txt")"

# The invisible drivers only when asked for.
SDL_VIDEODRIVER=dummy "$bin" --window 2>"$work/dummy-stderr.txt" &
show=$!
sleep 1
kill -0 "$show" 2>/dev/null || { echo "SDL_VIDEODRIVER=dummy: no window"; cat "$work/dummy-stderr.txt"; exit 1; }
kill -TERM "$show"
wait "$show"
code=$?
show=
[ "$code" -eq 255 ] || { echo "SDL_VIDEODRIVER=dummy: the break signal ended it with $code, not 255"; exit 1; }

for tool in Xvfb xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
"$bin" --headless --snapshots "$work/headless" >/dev/null || { echo "headless run failed"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
show=
# Xvfb is waited for: one still going down could remove the socket of the
# next test's server on the same display number.
trap '[ -n "$show" ] && kill $show 2>/dev/null; kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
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
# root-mean-square difference (0 to 1) under 0.08 (or $2). The fades and the
# drawing differ far more; a wrong screen differs by about 0.45.
matches() {
    import -window "$window" "$work/window.png" 2>/dev/null || return 1
    convert "$work/window.png" -filter box -resize '720x400!' "$work/window-720.png" || return 1
    rmse=$(compare -metric RMSE "$work/window-720.png" "$1" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$rmse" -v limit="${2:-0.08}" 'BEGIN { exit !(e < limit) }'
}

wait_for_picture() {
    for _ in $(seq 300); do
        matches "$1" "${2:-0.08}" && return 0
        sleep 0.1
    done
    echo "the window never showed $1 (last difference $rmse)"
    cp "$work/window.png" "$work/mismatch.png"
    exit 1
}

# CPU seconds the show has used.
cpu_seconds() {
    awk -v ticks="$(getconf CLK_TCK)" '{ sub(/.*\) /, ""); print ($12 + $13) / ticks }' "/proc/$show/stat"
}

still_running() {
    sleep "$1"
    kill -0 "$show" 2>/dev/null || { echo "the window closed by itself: $2"; exit 1; }
}

start_show
wait_for_picture "$work/headless/wait-1.png"
# A key wait shows a still picture: nothing to do until a key (it was 100 %).
before=$(cpu_seconds)
sleep 2
used=$(awk -v a="$before" -v b="$(cpu_seconds)" 'BEGIN { print b - a }')
echo "CPU at the first key wait: $used s in 2 s"
awk -v u="$used" 'BEGIN { exit !(u < 0.3) }' || { echo "the key wait is busy"; exit 1; }
# Full screen and back, without a window manager: the whole screen, then the
# same window and the same picture again.
import -window "$window" "$work/windowed.png"
geometry=$(xwininfo -id "$window" | grep -E 'Absolute|Width|Height')
xdotool key --window "$window" alt+Return
sleep 1
# Full screen: the window covers the screen, the picture at 4:3 in its middle.
full=$(xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | awk '{ printf "%s ", $NF }')
[ "$full" = "0 0 1280 1024 " ] || { echo "full screen without a window manager: the window is at $full"; exit 1; }
import -window root "$work/fullscreen.png"
convert "$work/fullscreen.png" -crop 1066x800+107+112 +repage -filter box -resize '720x400!' "$work/fullscreen-720.png"
rmse=$(compare -metric RMSE "$work/fullscreen-720.png" "$work/headless/wait-1.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v e="$rmse" 'BEGIN { exit !(e < 0.08) }' || { echo "the full screen picture differs by $rmse"; exit 1; }
echo "full screen: the picture in the middle of the screen (difference $rmse)"
xdotool key --window "$window" alt+Return
for _ in $(seq 30); do
    sleep 0.1
    import -window "$window" "$work/windowed-again.png" 2>/dev/null || continue
    back=$(compare -metric RMSE "$work/windowed-again.png" "$work/windowed.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk -v e="$back" 'BEGIN { exit !(e < 0.01) }' && break
done
[ "$(xwininfo -id "$window" | grep -E 'Absolute|Width|Height')" = "$geometry" ] ||
    { echo "after Alt+Enter twice the window is not where it was"; xwininfo -id "$window"; exit 1; }
awk -v e="$back" 'BEGIN { exit !(e < 0.01) }' ||
    { echo "after Alt+Enter twice the picture differs by $back"; exit 1; }
echo "Alt+Enter twice: the same picture (difference $back)"
for n in 1 2 3 4 5; do
    [ "$n" -gt 1 ] && wait_for_picture "$work/headless/wait-$n.png"
    echo "wait $n: difference $rmse"
    xdotool key --window "$window" space
done
# The end: the credits stay, cursor blinking, until a key. A key pressed
# while they fade in belongs to the show, so the test waits for the fade.
wait_for_picture "$work/headless/end.png" 0.01
still_running 3 "the credits must stay until a key"
xdotool key --window "$window" space 2>/dev/null
end_of_show "after the key at the end"
[ "$code" -eq 0 ] || { echo "the show ended with $code, not 0"; exit 1; }
echo "the end: the credits stayed until a key, exit code 0"

# Ctrl-C at the first wait: the break key; "^C" is drawn and the program
# ends at once with exit code 255, as in a terminal.
start_show
wait_for_picture "$work/headless/wait-1.png"
xdotool key --window "$window" ctrl+c
end_of_show "after Ctrl-C"
[ "$code" -eq 255 ] || { echo "Ctrl-C ended the show with $code, not 255"; exit 1; }
echo "Ctrl-C: the program ended by itself with 255"

# The window's quit event, which closing it sends (here raised by a
# termination signal, which SDL turns into the same event): 255 at once.
start_show
sleep 0.5
kill -TERM "$show"
end_of_show "after the break signal"
[ "$code" -eq 255 ] || { echo "the break signal ended the show with $code, not 255"; exit 1; }
echo "window host: all waits match, break key and break signal end with 255"
