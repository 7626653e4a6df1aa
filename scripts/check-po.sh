#!/bin/sh
# A translator's check of one catalogue: msgfmt's checks and its count of
# translated, fuzzy and untranslated messages; whether it holds every message of
# the template; then the build (which compiles the catalogues and their
# characters into the program) and the layout check: every text on the
# program's screen, in that language, where its English line stands.
#   scripts/check-po.sh po/LANG.po [BUILD_DIR]     (BUILD_DIR: build, made by cmake --preset everyday)
# Exit status 1 when a check fails, 2 for bad usage.
set -u
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: scripts/check-po.sh po/LANG.po [BUILD_DIR]" >&2; exit 2; }
po=$1
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build}
[ -f "$po" ] || { echo "check-po: $po: no such file" >&2; exit 2; }
status=0
echo "== msgfmt --check --statistics $po"
msgfmt --check --statistics -o /dev/null "$po" || status=1
echo "== every message of po/twin-paradox.pot in $po"
if ! msgcmp --use-untranslated --use-fuzzy "$po" "$root/po/twin-paradox.pot" 2>/dev/null; then
  echo "$po lacks messages of the template: msgmerge --update --no-wrap $po po/twin-paradox.pot"
  status=1
fi
echo "== building $build (the catalogues and their characters)"
[ -f "$build/CMakeCache.txt" ] || (cd "$root" && cmake --preset everyday >/dev/null) || exit 1
# The program and the screenshot tool too, so that --lang shows the catalogue as it is now.
cmake --build "$build" --target twin-paradox-layout-check twin-paradox twin-paradox-screenshot >/dev/null || exit 1
echo "== layout check"
"$build/twin-paradox-layout-check" "$po" || status=1
exit $status
