#!/usr/bin/env bash
# Presenter mode in windows far smaller than the picture, under a virtual X
# display: at each size H shows the help panel (larger than the window) with
# the status over the picture, the program keeps running and drawing, and H
# again gives back the window as it was. At the end, in a window of 640 x 480,
# the picture is still right. With --renderer the program is asked for SDL's
# renderer (SDL_RENDER_DRIVER) instead of the window's framebuffer.
#   run_small_window_e2e.sh TWIN_PARADOX XWD_PROBE OUTPUT_DIR [--renderer]
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
output=$3
renderer=()
tag="small windows"
case ${4:-} in
    "") ;;
    --renderer) renderer=(SDL_RENDER_DRIVER=software); tag="small windows, renderer" ;;
    *) echo "small windows: unknown option $4"; exit 2 ;;
esac
mkdir -p "$output"

for tool in Xvfb openbox xdotool xwd xwininfo; do
    command -v "$tool" >/dev/null || { echo "$tag: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

source "$(dirname "$0")/x_session.sh"
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

fail() {
    echo "$tag FAILED: $*"
    exit 1
}

start_x_session

title="SOLVARiMEX: the TWIN PARADOX"
env "${renderer[@]}" "$binary" --window --presenter --speed 0.5 >/dev/null 2>"$work/stderr" &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || fail "no window appeared"
timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"

running() { [[ -e /proc/$program ]] && [[ $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) != Z ]]; }
expect_running() {
    running || { wait "$program" || true; program=""; fail "$1: the program ended; stderr: $(cat "$work/stderr")"; }
}
# The window's own pixels, without the header (which names the window's place).
shoot() {
    xwd -id "$window" -silent >"$work/shot.xwd" || fail "xwd could not read the window"
    local header
    header=$(od -An -N4 -tu4 --endian=big "$work/shot.xwd" | tr -d ' ')
    tail -c +$(( header + 1 )) "$work/shot.xwd" >"$1"
}
# Takes the window's pixels until they equal (or differ from) a shot; fails after 5 s.
expect_shot() {
    local what=$1 relation=$2 reference=$3 deadline=$(( $(now_ms) + 5000 ))
    while :; do
        expect_running "$what"
        shoot "$work/now"
        if [[ $relation == equal ]] && cmp -s "$work/now" "$reference"; then return 0; fi
        if [[ $relation == differ ]] && ! cmp -s "$work/now" "$reference"; then return 0; fi
        (( $(now_ms) < deadline )) || break
        sleep 0.1
    done
    cp "$work/shot.xwd" "$output/${what//[ x]/_}.xwd"
    fail "$what: the window's pixels do not $relation as expected (kept in $output)"
}

header=(text 3 35 11 "(v = 0.50c)")
wait_for_picture() {
    local deadline=$(( $(now_ms) + 10000 )) result=""
    while :; do
        expect_running "$1"
        xwd -id "$window" -silent >"$work/shot.xwd"
        result=$("$probe" "$work/shot.xwd" --scale auto --status-below "${header[@]}" 2>&1) && return 0
        (( $(now_ms) < deadline )) || break
        sleep 0.1
    done
    cp "$work/shot.xwd" "$output/${1// /_}.xwd"
    fail "$1: $result (window kept in $output)"
}

wait_for_picture "observation 1"
xdotool key space
# Paused, the status stays: from here the window changes only with its size and H.
sleep 0.5
report=()
for size in 1x1 200x150 400x300 900x150 600x180 460x200 3x700 1x1; do
    IFS=x read -r width height <<<"$size"
    xdotool windowsize --sync "$window" "$width" "$height" || fail "the window could not be made $size"
    eval "$(xwininfo -id "$window" |
        awk '/^ *Width:/ { print "shown_width=" $NF } /^ *Height:/ { print "shown_height=" $NF }')"
    sleep 0.5
    expect_running "$size"
    shoot "$work/before"
    xdotool key h
    expect_shot "help at $size" differ "$work/before"
    sleep 0.3
    xdotool key h
    # Without the help the window is as before, the status still there.
    expect_shot "picture back at $size" equal "$work/before"
    report+=("${shown_width}x$shown_height")
done
xdotool windowsize --sync "$window" 640 480
wait_for_picture "picture at 640x480 after the small sizes"
echo "$tag: H and the status at ${report[*]}: the program kept running and drawing"
