#!/usr/bin/env bash
# Installs the Debian packages a set needs, only those missing.
#   tools/install-packages.sh run    what building and running the presentation needs (`make run`)
#   tools/install-packages.sh test   that, and what the tests, benchmarks, sanitizer and fuzz
#                                    builds need besides (`make test`; the default)
# One line per purpose: a new need is a new line in its set.
set -euo pipefail

run_packages=(
  cmake g++ ninja-build pkg-config  # the toolchain
  libpng-dev zlib1g-dev             # PNG snapshots
  libsdl2-dev                       # the window host
  libfreetype-dev fonts-pc          # the PC's fonts, converted at build time
  libncurses-dev                    # terminfo: can the terminal address the cursor
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev  # the video encoders of --record
)

test_packages=(
  libgtest-dev libbenchmark-dev     # unit tests, benchmarks
  time                              # GNU time: the benchmarks' peak RSS of a run
  libvterm-dev                      # the terminal host's frames read back; the console bench
  libtsm-dev                        # the console bench's second terminal library
  tmux                              # the terminal host driven as a user would
  xterm rxvt-unicode stterm fonts-dejavu-core  # the show in real terminals under Xvfb
  xvfb xdotool x11-utils imagemagick  # the window host under a virtual X server
  clang libclang-rt-14-dev          # the fuzz harnesses
  emscripten node-acorn nodejs chromium python3  # the web page (make web) and its browser test
  asciinema                         # the recorded terminal cast read by its player
)
# The browser test installs its driver with npm, which some Node.js packages carry themselves.
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

set_name=${1:-test}
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  # A removed package can linger with its config files only: that is not installed.
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q ' installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run=(sudo -n)
else
  echo "missing packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -qq
"${run[@]}" apt-get install -y -qq "${missing[@]}" </dev/null
