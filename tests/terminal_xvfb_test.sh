#!/bin/sh
# The show in a real terminal emulator under Xvfb, run as a user would: at
# each key wait the terminal's window shows what the headless snapshot of
# that wait shows (each cell's mean colour near the picture's, in 80x50
# cells) and it stays there until a key; at the end the show's exit code is
# 0 and the credits stay readable above the prompt. Exits 77 (skipped) when
# the terminal or the X tools are missing.
#   terminal_xvfb_test.sh TERMINAL PRESENTATION WORKDIR [KEEP]
# TERMINAL is xterm, urxvt or st (in `make test`), or, tried by hand, konsole,
# kitty, alacritty, xfce4-terminal, or any of these with +tmux or +screen
# (the show inside tmux or GNU screen in that terminal); KEEP leaves the
# screenshots in WORKDIR. By hand, MATCH_SHARE lowers the share of cells that
# must match and KEEP_GOING goes on past a failed check.
set -u
terminal=$1
bin=$2
work=$3
keep=${4:-}
rm -rf "$work" && mkdir -p "$work" || exit 1

program=${terminal%%+*}
multiplexer=
case "$terminal" in *+*) multiplexer=${terminal#*+} ;; esac
for tool in "$program" $multiplexer; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
for tool in Xvfb xdotool xwininfo import convert python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
"$bin" --headless --snapshots "$work/headless" >/dev/null || { echo "headless run failed"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
term_pid=
# Xvfb is waited for, as in the window's test: one still going down could
# remove the socket of the next test's server on the same display number.
trap '[ -n "$term_pid" ] && kill $term_pid 2>/dev/null; kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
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
run="$work/inside.sh"
case "$multiplexer" in
    tmux) echo "set -g status off" >"$work/tmux.conf"
          run="tmux -L show-$$ -f $work/tmux.conf new-session $work/inside.sh" ;;
    screen) run="screen -S show-$$ $work/inside.sh" ;;
esac

# DejaVu Sans Mono (every code page 437 glyph) in 80x50 cells, the terminal's own colours otherwise.
# shellcheck disable=SC2086 # $run is a command line
case "$program" in
    xterm) xterm -fa "DejaVu Sans Mono" -fs 9 -geometry 80x50+0+0 -title show -e $run & ;;
    urxvt) urxvt +sb -fn "xft:DejaVu Sans Mono:pixelsize=12" -geometry 80x50+0+0 -title show -e $run & ;;
    st) st -f "DejaVu Sans Mono:pixelsize=12" -g 80x50+0+0 -t show -e $run & ;;
    konsole) export TEXT_TOP=33
             konsole --nofork --hide-menubar --hide-tabbar -p ScrollBarPosition=2 -p "TerminalColumns=80" \
                 -p "TerminalRows=50" -p "Font=DejaVu Sans Mono,9" -e $run >/dev/null 2>&1 & ;;
    kitty) kitty -o font_family="DejaVu Sans Mono" -o font_size=9 -o remember_window_size=no \
               -o initial_window_width=80c -o initial_window_height=50c -o window_padding_width=0 \
               -o placement_strategy=top-left $run >/dev/null 2>&1 & ;;
    alacritty) alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=50 -o font.size=9 \
                   -o 'font.normal.family="DejaVu Sans Mono"' -e $run >/dev/null 2>&1 & ;;
    xfce4-terminal) xfce4-terminal --disable-server --geometry 80x50+0+0 --hide-menubar --hide-toolbar \
                        --hide-scrollbar --font "DejaVu Sans Mono 9" -x $run >/dev/null 2>&1 & ;;
    *) echo "unknown terminal $terminal"; exit 2 ;;
esac
term_pid=$!
window=
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '.' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
sleep 0.5
[ -n "$window" ] || { echo "$terminal opened no window"; exit 1; }
xdotool windowfocus "$window" 2>/dev/null

# Measures a screenshot of the window's text area (80x50 cells, below a tool
# bar of TEXT_TOP pixels, the rest split evenly around it):
#   match SHOT PICTURE: the share of cells whose mean colour is near the
#       headless picture's, over the picture's rows
#   mean SHOT ROWS: the mean grey of the top ROWS rows
#   credits SHOT ROW: the mean grey of the first 18 cells of rows ROW and ROW + 1
cat >"$work/measure.py" <<'PY'
import json, os, subprocess, sys
def size(path):
    w, h = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True).stdout.split()
    return int(w), int(h)
def area(shot, columns, rows, first_row=0):
    w, h = size(shot)
    top = int(os.environ.get("TEXT_TOP", "0"))
    h -= top
    cw, ch = w // 80, h // 50
    bx, by = (w - 80 * cw) // 2, top + (h - 50 * ch) // 2
    return "%dx%d+%d+%d" % (columns * cw, rows * ch, bx, by + first_row * ch)
def scaled(path, crop, columns, rows, grey=False):
    command = ["convert", path, "-crop", crop, "+repage"] + (["-colorspace", "Gray"] if grey else [])
    raw = subprocess.run(command + ["-scale", "%dx%d!" % (columns, rows), "-depth", "8",
                                    "gray:-" if grey else "rgb:-"], capture_output=True).stdout
    return raw if grey else [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
what, shot = sys.argv[1:3]
if what == "match":
    picture = sys.argv[3]
    rows = json.load(open(picture[:-4] + ".json"))["rows"]
    got = scaled(shot, area(shot, 80, rows), 80, rows)
    pw, ph = size(picture)
    want = scaled(picture, "%dx%d+0+0" % (pw, ph), 80, rows)
    near = sum(1 for a, b in zip(got, want) if max(abs(x - y) for x, y in zip(a, b)) <= 40)
    print("%.3f" % (near / max(1, len(want))))
elif what == "mean":
    rows = int(sys.argv[3])
    raw = scaled(shot, area(shot, 80, rows), 1, 1, grey=True)
    print(raw[0] if raw else 0)
else:
    raw = scaled(shot, area(shot, 18, 2, int(sys.argv[3])), 1, 1, grey=True)
    print(raw[0] if raw else 255)
PY

compare() {
    import -window "$window" "$work/$1.png" 2>/dev/null || return 1
    python3 "$work/measure.py" match "$work/$1.png" "$2"
}

# The share of cells that must match; a trial of an 8-colour path, whose
# colours are the terminal's own, may ask for less.
need=${MATCH_SHARE:-0.95}
status=0
for wait in 1 2 3 4 5; do
    snap="$work/headless/wait-$wait.png"
    share=0
    for _ in $(seq 60); do
        share=$(compare "wait-$wait" "$snap")
        python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= $need else 1)" && break
        sleep 0.25
    done
    echo "$terminal key wait $wait: $share of the cells match"
    python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= $need else 1)" || {
        status=1; [ -n "${KEEP_GOING:-}" ] || break; }
    # The show waits for the key: a second later the screen is still this one.
    sleep 1
    share=$(compare "still-$wait" "$snap")
    python3 -c "import sys; sys.exit(0 if float('$share' or 0) >= $need else 1)" || {
        echo "$terminal did not wait at key wait $wait ($share)"; status=1; break; }
    xdotool key --clearmodifiers space
    # Halfway through the fade out the screen is neither as bright as at the
    # wait nor black.
    sleep 0.5
    import -window "$window" "$work/fade-$wait.png" 2>/dev/null
    rows=$(python3 -c "import json; print(json.load(open('$work/headless/wait-$wait.json'))['rows'])")
    before=$(python3 "$work/measure.py" mean "$work/still-$wait.png" "$rows")
    during=$(python3 "$work/measure.py" mean "$work/fade-$wait.png" "$rows")
    ratio=$(python3 -c "print('%.2f' % ($during / max(1, $before)))")
    echo "$terminal fade out $wait: $ratio of the wait's brightness halfway"
    python3 -c "import sys; sys.exit(0 if 0.03 < float('$ratio' or 0) < 0.95 else 1)" || {
        echo "$terminal did not fade after key wait $wait"; status=1; [ -n "${KEEP_GOING:-}" ] || break; }
done

if [ "$status" -eq 0 ] || [ -n "${KEEP_GOING:-}" ]; then
    for _ in $(seq 100); do [ -s "$work/rc" ] && break; sleep 0.1; done
    [ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || { echo "the show ended with $(cat "$work/rc" 2>/dev/null)"; status=1; }
    sleep 0.5
    # The credits on their own black whatever the terminal's background:
    # the two rows' first 18 cells dark.
    import -window "$window" "$work/end.png" 2>/dev/null
    # Below the command line; without an alternate screen (GNU screen) the
    # show cleared it away, and they stand at the top.
    first=1
    [ "$multiplexer" = screen ] && first=0
    luma=$(python3 "$work/measure.py" credits "$work/end.png" "$first")
    echo "$terminal end: the credits' mean grey $luma"
    [ "$luma" -lt 110 ] || { echo "$terminal: the credits are not on black"; status=1; }
fi
[ -z "$keep" ] && [ "$status" -eq 0 ] && rm -rf "$work/headless" "$work"/*.png
exit $status
