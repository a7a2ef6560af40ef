#!/usr/bin/env bash
# Records the default show in every format and prints, for each, the file's
# size and the real time the recording took against the show time it holds.
# Usage: tools/record-figures.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-$build/recordings}
mkdir -p "$out"
printf '%-6s %10s %10s %10s %8s\n' format bytes "real s" "show s" share
for ext in webm mp4 gif mkv cast; do
  start=$(date +%s.%N)
  "$build/presentation" --record "$out/show.$ext" --trace "$out/show.$ext.trace" </dev/null
  end=$(date +%s.%N)
  # The show time: the last trace line's, the exit after the end's hold.
  show=$(tail -1 "$out/show.$ext.trace" | awk '{printf "%.1f", $1 / 1000}')
  awk -v e="$ext" -v b="$(stat -c %s "$out/show.$ext")" -v s="$start" -v f="$end" -v t="$show" \
    'BEGIN { printf "%-6s %10d %10.2f %10.1f %7.1f%%\n", e, b, f - s, t, 100 * (f - s) / t }'
done
