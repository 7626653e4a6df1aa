#!/bin/sh
# Extracts the marked messages of the program (tr, trc, N_), of its desktop
# entry and of its AppStream metadata into the catalogues' template, and merges
# it into each catalogue po/LANG.po (msgmerge keeps their translations).
#   scripts/update-pot.sh [OUT.pot]     (default po/twin-paradox.pot; with OUT, the catalogues stay as they are)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
find src web -name '*.cpp' -o -name '*.h' | LC_ALL=C sort > "$work/files"
xgettext --from-code=UTF-8 --language=C++ --keyword=tr --keyword=N_ --keyword=trc:1c,2 \
  --add-comments=Translators: --add-location=file --no-wrap --package-name=twin-paradox \
  --msgid-bugs-address=https://solvarimex.org/twin-paradox --copyright-holder=SOLVARiMEX \
  --files-from="$work/files" --output="$work/program.pot"
xgettext --language=Desktop --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords \
  --add-location=file --no-wrap --output="$work/desktop.pot" data/desktop-entry.desktop.in
xgettext --its=/usr/share/gettext/its/metainfo.its --add-location=file --no-wrap --output="$work/metainfo.pot" \
  data/metainfo.xml.in
msgcat --use-first --no-wrap "$work/program.pot" "$work/desktop.pot" "$work/metainfo.pot" --output="$work/all.pot"
# The header as xgettext writes it; charset UTF-8 so that msginit takes it as it stands.
sed -e 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot" > "$work/twin-paradox.pot"
grep -v '^"POT-Creation-Date:' "$work/twin-paradox.pot" > "$work/undated"
if [ -n "$out" ]; then
  cp "$work/twin-paradox.pot" "$out"
  exit 0
fi
# The creation date alone changes nothing.
undated() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! [ -f po/twin-paradox.pot ] || ! undated po/twin-paradox.pot | cmp -s - "$work/undated" 2>/dev/null; then
  cp "$work/twin-paradox.pot" po/twin-paradox.pot
fi
for language in $(grep -v '^#' po/LINGUAS); do
  if [ -f "po/$language.po" ]; then
    msgmerge --quiet --update --backup=none --no-wrap "po/$language.po" po/twin-paradox.pot
  fi
done
