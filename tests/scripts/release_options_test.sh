#!/usr/bin/env bash
# scripts/release.sh and scripts/package.sh refuse a bad command line, and a
# release with no maintainer, with exit status 2 and one line, before they
# install or build anything.
#   release_options_test.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")

fail() {
    echo "release options test FAILED: $*"
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Stand-ins that record being run: none of them may be.
for tool in apt-get cmake cpack emcmake sudo; do
    printf '#!/bin/bash\necho "%s $*" >>"%s/ran"\nexit 1\n' "$tool" "$work" >"$work/$tool"
    chmod +x "$work/$tool"
done

while IFS='|' read -r script pattern arguments; do
    read -ra words <<<"$arguments"
    status=0
    env -u DEBFULLNAME -u DEBEMAIL PATH="$work:$PATH" bash "$source/scripts/$script" "${words[@]}" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    shown="$script $arguments"
    [[ $status == 2 ]] || fail "$shown: exit status $status, expected 2"
    [[ ! -s $work/out && $(wc -l <"$work/err") == 1 ]] && grep -Eq -- "$pattern" "$work/err" ||
        fail "$shown: expected one line matching $pattern, got: $(cat "$work/out" "$work/err")"
    [[ ! -e $work/ran ]] || fail "$shown ran $(cat "$work/ran")"
    echo "release options test: $shown: $(cat "$work/err")"
done <<'CASES'
release.sh|^release: name the package's maintainer: --maintainer|
release.sh|^release: name the package's maintainer|--arch arm64 --homepage https://example.org
release.sh|^release: --arch takes arm64|--maintainer someone --arch sparc
release.sh|^usage: scripts/release.sh|--maintainer
release.sh|^usage: scripts/release.sh|--version 2
package.sh|^package: no cross build for sparc|--arch sparc build out
package.sh|^usage: scripts/package.sh|build
package.sh|^usage: scripts/package.sh|--page build out
CASES
