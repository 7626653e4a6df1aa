#!/usr/bin/env bash
# End-to-end test of the browser build in headless Chromium.
# Usage: tests/web/run_web_e2e.sh PAGE.html REFERENCE.png [OUTPUT_DIR]
# On a mismatch the browser's picture is written to OUTPUT_DIR (default: beside the page).
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 PAGE.html REFERENCE.png [OUTPUT_DIR]" >&2
  exit 2
fi
page=$(realpath "$1")
reference=$(realpath "$2")
output=$(realpath -m "${3:-$(dirname "$page")/test-output}")
"$(dirname "$0")/in_chromium.sh" e2e.mjs "$page" "$reference" "$output"
