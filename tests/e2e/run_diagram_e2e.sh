#!/usr/bin/env bash
# The real program with --diagram on a 1920 x 1080 screen, under Xvfb: the
# picture and the diagram beside it are placed as one 960 x 480 picture at
# scale 2. At the pause after observation 1 the picture must equal the golden
# picture and the diagram the Diagram's own raster at that picture, on the
# screen and in the window's own pixels.
#   run_diagram_e2e.sh TWIN_PARADOX XWD_PROBE DIAGRAM_PICTURE OUTPUT_DIR
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
diagramPicture=$(realpath "$3")
output=$4
mkdir -p "$output"
data=$(realpath "$(dirname "$0")/../data")
x_screen=1920x1080x24
title="SOLVARiMEX: the TWIN PARADOX"

for tool in Xvfb openbox xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "diagram: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

source "$(dirname "$0")/x_session.sh"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

fail() {
    echo "diagram FAILED: $*"
    exit 1
}

exited() { [[ ! -e /proc/$program ]] || [[ $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) == Z ]]; }

"$diagramPicture" 0.5 "$work/diagram-at-the-pause.png" || fail "the diagram's own picture could not be made"
start_x_session

# Takes screenshots until the probe's checks hold for the picture and the diagram beside it; fails after 60 s.
expect_screen() {
    local what=$1; shift
    local shot=$work/shot.xwd result="" deadline=$(( $(now_ms) + 60000 ))
    while :; do
        if exited; then fail "$what: the program ended; stderr: $(cat "$work/stderr")"; fi
        xwd -root -silent >"$shot"
        result=$("$probe" "$shot" --scale auto --side 320 "$@" 2>&1) && return 0
        (( $(now_ms) < deadline )) || break
        sleep 0.02
    done
    cp "$shot" "$output/${what// /_}.xwd"
    fail "$what: $result (screen kept in $output)"
}

"$binary" --diagram >/dev/null 2>"$work/stderr" &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
    fail "no window titled \"$title\" appeared"
timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"
xdotool key x
sleep 0.3
xdotool key x
sleep 0.3
xdotool type 0.5
xdotool key Return
expect_screen "observation 1" text 3 35 11 "(v = 0.50c)"
expect_screen "pause after observation 1" text 1 1 11 "(Wait a sec...)" matches "$data/pause-0.5.png" \
    side-matches "$work/diagram-at-the-pause.png"
xwd -id "$window" -silent >"$work/window.xwd" || fail "xwd could not read the window"
result=$("$probe" "$work/window.xwd" --scale auto --side 320 matches "$data/pause-0.5.png" \
    side-matches "$work/diagram-at-the-pause.png" 2>&1) || {
    cp "$work/window.xwd" "$output/window-at-the-pause.xwd"
    fail "the window's own pixels at the pause: $result (kept in $output)"
}
xdotool key space
until exited; do sleep 0.01; done
status=0
wait "$program" || status=$?
program=""
[[ $status == 0 ]] || fail "SPACE at the pause: exit status $status; stderr: $(cat "$work/stderr")"
echo "diagram: picture and diagram side by side at scale 2, both as drawn, at the pause"
