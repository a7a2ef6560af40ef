#!/usr/bin/env bash
# Runs every fuzz harness of a fuzzing build for a set time, one after the
# other, each on its own corpus (grown from the seeds) in the build folder.
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS
# Exits non-zero at the first harness that finds a fault; its input is left
# in BUILD_DIR/fuzz/findings/.
set -euo pipefail
build=$1
seconds=$2
# harness  longest input (bytes)
harnesses=(
  "console 4096"
  "pipe_writer 1024"
  "art_source 20000"
  "key_decoder 512"
  "terminal_frame 4096"
)
mkdir -p "$build/fuzz/findings"
for entry in "${harnesses[@]}"; do
  read -r name maxLength <<<"$entry"
  corpus="$build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  if ! "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$maxLength" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/findings/${name}-" "$corpus" "$build/fuzz/seeds/$name" \
      >"$build/fuzz/$name.log" 2>&1; then
    tail -n 60 "$build/fuzz/$name.log"
    echo "fuzz: $name found a fault; the input is in $build/fuzz/findings/" >&2
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|Done' "$build/fuzz/$name.log" | tail -n 2
done
