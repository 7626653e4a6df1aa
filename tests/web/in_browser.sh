#!/usr/bin/env bash
# Runs one of the browser tests' node drivers against a headless browser engine,
# with its pinned packages installed in a scratch folder (no node_modules lands
# in the source tree), HOME and XDG_* pointing there too, and a fresh profile.
# The engine's name and program reach the driver as BROWSER and BROWSER_PATH
# (Chromium's also as CHROMIUM).
# Usage: tests/web/in_browser.sh chromium|firefox DRIVER.mjs [ARGUMENTS...]
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 chromium|firefox DRIVER.mjs [ARGUMENTS...]" >&2
  exit 2
fi
engine=$1
here=$(cd "$(dirname "$0")" && pwd)
driver=$(basename "$2")
shift 2

case $engine in
  chromium) executable=$(command -v chromium || command -v chromium-browser || true) package=chromium ;;
  firefox) executable=$(command -v firefox-esr || command -v firefox || true) package=firefox-esr ;;
  *)
    echo "usage: $0 chromium|firefox DRIVER.mjs [ARGUMENTS...]" >&2
    exit 2
    ;;
esac
if [[ -z "$executable" ]]; then
  echo "in_browser: no $engine on PATH (Debian package $package)" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"

cp "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$scratch/"
(cd "$scratch" && npm_config_update_notifier=false npm ci --no-audit --no-fund --loglevel=error >/dev/null)

export BROWSER="$engine" BROWSER_PATH="$executable" USER_DATA_DIR="$scratch/profile"
if [[ $engine == chromium ]]; then export CHROMIUM="$executable"; fi
node "$scratch/$driver" "$@"
