#!/usr/bin/env bash
# Runs one of the browser tests' node drivers against headless Chromium (in_browser.sh).
# Usage: tests/web/in_chromium.sh DRIVER.mjs [ARGUMENTS...]
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 DRIVER.mjs [ARGUMENTS...]" >&2
  exit 2
fi
exec "$(dirname "$0")/in_browser.sh" chromium "$@"
