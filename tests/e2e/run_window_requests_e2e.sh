#!/usr/bin/env bash
# The window's requests test (tests/platform/sdl/window_requests_test.cpp) on
# a virtual X display with the server's shared memory, and on one without it
# (MIT-SHM disabled), where the window falls back to SDL's own framebuffer.
#   run_window_requests_e2e.sh WINDOW_REQUESTS_TESTS
set -euo pipefail

tests=$(realpath "$1")
command -v Xvfb >/dev/null || { echo "window requests: Xvfb is not installed (run scripts/setup.sh)"; exit 1; }

source "$(dirname "$0")/x_session.sh"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION
fail() {
    echo "window requests FAILED: $*"
    exit 1
}

x_window_manager=none
for shared in with without; do
    # Each test closes the server's only client, and a server that resets then
    # may refuse the next one for a moment.
    xvfb_options=(-noreset)
    [[ $shared == without ]] && xvfb_options+=(-extension MIT-SHM)
    start_x_session
    echo "== $shared the X server's shared memory"
    timeout 60 "$tests" || fail "$shared shared memory"
    for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null || true
    services=()
    rm -f "$work/display"
done
echo "window requests: all checks passed"
