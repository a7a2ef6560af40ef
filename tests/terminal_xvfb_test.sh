#!/bin/sh
# The show in a real terminal emulator under Xvfb, run as a user would: at
# each key wait the terminal's window shows what the headless snapshot of
# that wait shows (each cell's mean colour near the picture's, in 80x50
# cells) and it stays there until a key; at the end the show's exit code is
# 0 and the credits stay readable above the prompt. Exits 77 (skipped) when
# the terminal or the X tools are missing.
#   terminal_xvfb_test.sh TERMINAL PRESENTATION WORKDIR [KEEP]
# TERMINAL is xterm, urxvt or st; KEEP leaves the screenshots in WORKDIR.
set -u
terminal=$1
bin=$2
work=$3
keep=${4:-}
rm -rf "$work" && mkdir -p "$work" || exit 1

command -v "$terminal" >/dev/null 2>&1 || { echo "skipped: $terminal is not installed"; exit 77; }
for tool in Xvfb xdotool xwininfo import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
"$bin" --headless --snapshots "$work/headless" >/dev/null || { echo "headless run failed"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
term_pid=
trap 'kill $xvfb 2>/dev/null; [ -n "$term_pid" ] && kill $term_pid 2>/dev/null' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "skipped: Xvfb did not start"; cat "$work/xvfb.log"; exit 77; }
DISPLAY=:$(cat "$work/display")
export DISPLAY

# The shell in the terminal: the show, its exit code, then a prompt-like line.
cat >"$work/inside.sh" <<INSIDE
#!/bin/sh
printf '\$ presentation\r\n'
"$bin"
echo \$? >"$work/rc"
printf 'prompt\$ '
sleep 60
INSIDE
chmod +x "$work/inside.sh"

# DejaVu Sans Mono (every code page 437 glyph) in 80x50 cells, the terminal's own colours otherwise.
case "$terminal" in
    xterm) xterm -fa "DejaVu Sans Mono" -fs 9 -geometry 80x50+0+0 -title show -e "$work/inside.sh" & ;;
    urxvt) urxvt +sb -fn "xft:DejaVu Sans Mono:pixelsize=12" -geometry 80x50+0+0 -title show -e "$work/inside.sh" & ;;
    st) st -f "DejaVu Sans Mono:pixelsize=12" -g 80x50+0+0 -t show -e "$work/inside.sh" & ;;
    *) echo "unknown terminal $terminal"; exit 2 ;;
esac
term_pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --name '^show$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "$terminal opened no window"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null

# The window's text area as 80x50 mean colours beside the snapshot's.
# Prints the share of cells whose colour is near the picture's, and writes
# the two 80x50 pictures.
compare() {
    import -window "$window" "$work/$1.png" 2>/dev/null || return 1
    python3 - "$work/$1.png" "$2" "$work/$1" <<'PY'
import subprocess, sys
shot, picture, out = sys.argv[1:4]
def size(path):
    w, h = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout.split()
    return int(w), int(h)
import json
rows = json.load(open(picture[:-4] + ".json"))["rows"]
def cells(path, crop):
    raw = subprocess.run(["convert", path, "-crop", crop, "+repage", "-scale", "80x%d!" % rows, "-depth", "8",
                          "rgb:-"], capture_output=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
w, h = size(shot)
cw, ch = w // 80, h // 50
bx, by = (w - 80 * cw) // 2, (h - 50 * ch) // 2
got = cells(shot, "%dx%d+%d+%d" % (80 * cw, rows * ch, bx, by))
pw, ph = size(picture)
want = cells(picture, "%dx%d+0+0" % (pw, ph))
near = sum(1 for a, b in zip(got, want) if max(abs(x - y) for x, y in zip(a, b)) <= 40)
print("%.3f" % (near / max(1, len(want))))
PY
}

status=0
for wait in 1 2 3 4 5; do
    snap="$work/headless/wait-$wait.png"
    share=0
    for _ in $(seq 60); do
        share=$(compare "wait-$wait" "$snap")
        python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= 0.95 else 1)" && break
        sleep 0.25
    done
    echo "$terminal key wait $wait: $share of the cells match"
    python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= 0.95 else 1)" || { status=1; break; }
    # The show waits for the key: a second later the screen is still this one.
    sleep 1
    share=$(compare "still-$wait" "$snap")
    python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= 0.95 else 1)" || {
        echo "$terminal did not wait at key wait $wait ($share)"; status=1; break; }
    xdotool key --clearmodifiers space
done

if [ "$status" -eq 0 ]; then
    for _ in $(seq 100); do [ -s "$work/rc" ] && break; sleep 0.1; done
    [ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || { echo "the show ended with $(cat "$work/rc" 2>/dev/null)"; status=1; }
    sleep 0.5
    # The credits, printed below the command line, on their own black
    # whatever the terminal's background: the two rows' first 18 cells dark.
    import -window "$window" "$work/end.png" 2>/dev/null
    luma=$(python3 - "$work/end.png" <<'PY'
import subprocess, sys
w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", sys.argv[1]], capture_output=True,
                                       text=True).stdout.split())
cw, ch = w // 80, h // 50
bx, by = (w - 80 * cw) // 2, (h - 50 * ch) // 2
raw = subprocess.run(["convert", sys.argv[1], "-crop", "%dx%d+%d+%d" % (18 * cw, 2 * ch, bx, by + ch), "+repage",
                      "-colorspace", "Gray", "-scale", "1x1!", "-depth", "8", "gray:-"], capture_output=True).stdout
print(raw[0] if raw else 255)
PY
)
    echo "$terminal end: the credits' mean grey $luma"
    [ "$luma" -lt 110 ] || { echo "$terminal: the credits are not on black"; status=1; }
fi
[ -z "$keep" ] && [ "$status" -eq 0 ] && rm -rf "$work/headless" "$work"/*.png
exit $status
