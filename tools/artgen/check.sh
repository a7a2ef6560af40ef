#!/bin/sh
# Compiles the five sources with the project's artc (build/artc), lints the
# streams and prints their figures.
here=$(dirname "$0")
root="$here/../.."
artc=${ARTC:-$root/build/artc}
out=${PREVIEW:-/tmp/artgen}/streams
mkdir -p "$out"
"$artc" compile "$root"/art/screen1.ans "$root"/art/screen2.ans "$root"/art/screen3.ans "$root"/art/screen4.ans \
    --end-at-column-1 "$root"/art/screen5.ans -o "$out" || exit 1
"$artc" lint "$out"/screen*.stream || exit 1
for n in 1 2 3 4 5; do
    echo "== screen $n"
    "$artc" stats "$out/screen$n.stream"
done
