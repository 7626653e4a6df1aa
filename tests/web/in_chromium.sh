#!/usr/bin/env bash
# Runs one of the browser tests' node drivers against headless Chromium, with
# its pinned packages installed in a scratch folder (no node_modules lands in
# the source tree) and HOME and XDG_* pointing there too.
# Usage: tests/web/in_chromium.sh DRIVER.mjs [ARGUMENTS...]
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 DRIVER.mjs [ARGUMENTS...]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
driver=$(basename "$1")
shift

chromium=$(command -v chromium || command -v chromium-browser || true)
if [[ -z "$chromium" ]]; then
  echo "in_chromium: no chromium on PATH (Debian package chromium)" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"

cp "$here/package.json" "$here/package-lock.json" "$here"/*.mjs "$scratch/"
(cd "$scratch" && npm_config_update_notifier=false npm ci --no-audit --no-fund --loglevel=error >/dev/null)

CHROMIUM="$chromium" USER_DATA_DIR="$scratch/profile" node "$scratch/$driver" "$@"
