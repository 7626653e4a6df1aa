#!/usr/bin/env bash
# Measures the page's CPU beside the full-canvas yardstick (bench/page_cpu.mjs):
# both at 1280 x 720 in two headless Chromium instances at once, over SECONDS of
# observation 1, ROUNDS rounds, which page starts first alternating.
#   scripts/measure-page.sh [PAGE.html [ROUNDS [SECONDS]]]   (default: build-web/index.html 3 25)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(realpath "${1:-$root/build-web/index.html}")
rounds=${2:-3}
seconds=${3:-25}
[[ -f $page ]] || { echo "measure-page: $page is missing (web/build.sh first)"; exit 1; }
chromium=$(command -v chromium || command -v chromium-browser || true)
[[ -n $chromium ]] || { echo "measure-page: no chromium on PATH (Debian package chromium)"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$root/tests/web/browser_support.mjs" \
  "$root/bench/page_cpu.mjs" "$scratch/"
(cd "$scratch" && npm_config_update_notifier=false npm ci --no-audit --no-fund --loglevel=error >/dev/null)
CHROMIUM="$chromium" USER_DATA_DIR="$scratch/profile" node "$scratch/page_cpu.mjs" "$page" \
  "$root/bench/full_canvas_page.html" "$rounds" "$seconds"
