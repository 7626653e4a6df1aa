#!/usr/bin/env bash
# Runs one of the browser tests' node drivers against a headless browser engine,
# with its pinned packages installed in a scratch folder (no node_modules lands
# in the source tree), or those of TWIN_WEB_PACKAGES, HOME and XDG_* pointing to
# the scratch folder too, and a fresh profile.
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

cp "$here"/*.mjs "$scratch/"
# The packages a whole browser test installed once (TWIN_WEB_PACKAGES, see build_and_test.sh), else this run's own.
if [[ -n "${TWIN_WEB_PACKAGES:-}" ]]; then
  ln -s "$TWIN_WEB_PACKAGES/node_modules" "$scratch/node_modules"
else
  "$here/install_packages.sh" "$scratch"
fi

export BROWSER="$engine" BROWSER_PATH="$executable" USER_DATA_DIR="$scratch/profile"
if [[ $engine == chromium ]]; then export CHROMIUM="$executable"; fi
node "$scratch/$driver" "$@"
