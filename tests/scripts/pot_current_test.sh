#!/usr/bin/env bash
# po/twin-paradox.pot holds exactly the messages marked in the sources today
# (scripts/update-pot.sh extracts it again), and every catalogue po/*.po is named in po/LINGUAS.
#   pot_current_test.sh SOURCE_DIR
set -euo pipefail
root=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "catalogue test FAILED: $*"
    exit 1
}

sh "$root/scripts/update-pot.sh" "$work/fresh.pot"
undated() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(undated "$root/po/twin-paradox.pot") <(undated "$work/fresh.pot") > "$work/diff"; then
    head -40 "$work/diff"
    fail "po/twin-paradox.pot is stale: run scripts/update-pot.sh (or cmake --build build --target pot) and commit it"
fi
for po in "$root"/po/*.po; do
    [[ -e $po ]] || continue
    language=$(basename "$po" .po)
    grep -qx -- "$language" "$root/po/LINGUAS" || fail "po/$language.po is not named in po/LINGUAS"
done
echo "catalogue test: po/twin-paradox.pot is current ($(grep -c '^msgid ' "$work/fresh.pot") messages)"
