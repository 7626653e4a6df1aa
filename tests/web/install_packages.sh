#!/usr/bin/env bash
# Installs the browser tests' pinned packages (package-lock.json) into
# DIR/node_modules, with npm's cache in DIR too, so that nothing lands in the
# source tree or the tester's home.
# Usage: tests/web/install_packages.sh DIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
mkdir -p "$dir/home"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
(cd "$dir" && HOME="$dir/home" npm_config_cache="$dir/npm-cache" npm_config_update_notifier=false \
  npm ci --no-audit --no-fund --loglevel=error >/dev/null)
