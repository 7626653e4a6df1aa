#!/usr/bin/env bash
# The shared X-session start-up survives a server or window manager that fails
# once: it starts the session again, and the session then works. One that never
# comes up ends the script with the reason and a non-zero status. Xvfb and
# openbox are wrapped by stubs that misbehave on their first call.
#   x_session_test.sh
set -euo pipefail

for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "x_session: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done
here=$(realpath "$(dirname "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Writes a stub for TOOL that runs FIRST (shell code) on its first call and the real tool after.
stub() {
    local tool=$1 first=$2 real
    real=$(command -v "$tool")
    cat >"$stubs/$tool" <<STUB
#!/usr/bin/env bash
if [[ ! -e $stubs/$tool.called ]]; then touch $stubs/$tool.called; $first; fi
exec $real "\$@"
STUB
    chmod +x "$stubs/$tool"
}

# Runs a script that starts a session and checks that it has a desktop; prints its status.
session_status() {
    PATH="$stubs:$PATH" bash -c '
        source "$1/x_session.sh"
        fail() { echo "FAILED: $*"; exit 1; }
        start_x_session
        xdotool get_desktop >/dev/null || { echo "no desktop on $DISPLAY"; exit 1; }
        (( ${#services[@]} == 2 )) || { echo "services: ${services[*]}"; exit 1; }
    ' x_session "$here" >"$stubs/out" 2>&1 && echo 0 || echo $?
}

failures=0
check() {
    local name=$1 expected=$2 expectedText=$3 status
    status=$(session_status)
    if [[ $status != "$expected" ]] || ! grep -q "$expectedText" "$stubs/out"; then
        echo "x_session $name: status $status, expected $expected with \"$expectedText\"; output:"
        cat "$stubs/out"
        failures=$((failures + 1))
    fi
}

# name | Xvfb's first call | openbox's first call | status | text in the output
cases=(
    "openbox gives up once|:|echo cannot open display >&2; exit 1|0|attempt 1 failed: openbox did not start"
    "Xvfb dies once|exit 1|:|0|attempt 1 failed: Xvfb did not start"
    "Xvfb names a display and never answers|echo 987 >&3; exec sleep 60|:|0|attempt 1 failed: Xvfb on :987 took no connection"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name xvfbFirst openboxFirst expected text <<<"$case"
    stubs=$(mktemp -d -p "$scratch")
    stub Xvfb "$xvfbFirst"
    stub openbox "$openboxFirst"
    check "$name" "$expected" "$text"
done

# A window manager that never starts: three attempts, then the reason and status 1.
stubs=$(mktemp -d -p "$scratch")
printf '#!/bin/sh\nexit 1\n' >"$stubs/openbox"
chmod +x "$stubs/openbox"
check "openbox never starts" 1 "FAILED: openbox did not start"
grep -q "attempt 3 failed" "$stubs/out" || { echo "x_session: fewer than three attempts"; cat "$stubs/out"; failures=$((failures + 1)); }

(( failures == 0 )) && echo "x_session: all cases passed"
(( failures == 0 ))
