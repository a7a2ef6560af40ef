#!/bin/sh
# Runs the browser test (web_test.cjs); exits 77 (skipped) when Node.js,
# Chromium, the built page or its driver are missing.
#   web_test.sh SITE PRESENTATION DRIVER_DIR WORK_DIR
set -u
site=$1 presentation=$2 driver=$3 work=$4
command -v node >/dev/null 2>&1 || { echo "skipped: node is not installed"; exit 77; }
chromium=$(command -v chromium || command -v chromium-browser) || { echo "skipped: chromium is not installed"; exit 77; }
for file in index.html presentation.js presentation.wasm; do
    [ -f "$site/$file" ] || { echo "skipped: $site/$file is not built (make web)"; exit 77; }
done
[ -d "$driver/node_modules/puppeteer-core" ] || { echo "skipped: no browser driver in $driver (make web-driver)"; exit 77; }
mkdir -p "$work" || exit 1
exec node "$(dirname "$0")/web_test.cjs" "$(cd "$site" && pwd)" "$presentation" "$(cd "$driver" && pwd)" "$chromium" "$work"
