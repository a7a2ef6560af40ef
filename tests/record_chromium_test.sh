#!/bin/sh
# Runs record_chromium_test.cjs; exits 77 (skipped) without Node.js or Chromium.
#   record_chromium_test.sh PRESENTATION WORK_DIR
set -u
command -v node >/dev/null 2>&1 || { echo "skipped: node is not installed"; exit 77; }
chromium=$(command -v chromium || command -v chromium-browser) || { echo "skipped: chromium is not installed"; exit 77; }
exec node "$(dirname "$0")/record_chromium_test.cjs" "$1" "$chromium" "$2"
