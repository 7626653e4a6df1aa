#!/usr/bin/env bash
# The real program on one screen size, under Xvfb: the picture placed and
# scaled by the default rule (crisp at a whole-number scale that fills most of
# the height, else the sharp fit), through the first pages, and during
# observation 1 through Alt+Enter to a window, a resize to an odd size, Alt+Enter
# back, and another window covering it and leaving; at the pause the screen
# must equal the golden picture under the rule. With --no-window-manager the
# screen has none, and the window must still cover it. With --pace the run is
# left undisturbed and the uploads logged by a preloaded library must keep the
# pace of observation 1: 2002 frames and the one-second wait within 1 %. With
# --renderer the program is asked for SDL's renderer (SDL_RENDER_DRIVER), the
# path taken where the window has no framebuffer, and the run is left undisturbed.
# At the pause the window's own pixels (xwd -id) must equal the golden picture
# as well, in exactly the palette's colours.
#   run_screens_e2e.sh TWIN_PARADOX XWD_PROBE PRESENT_LOG_LIBRARY OUTPUT_DIR WIDTHxHEIGHTxDEPTH
#                      [--no-window-manager] [--pace] [--renderer]
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
presentLog=$(realpath "$3")
output=$4
x_screen=$5
shift 5
x_window_manager=openbox
pace=false
renderer=()
for option in "$@"; do
    case $option in
        --no-window-manager) x_window_manager=none ;;
        --pace) pace=true ;;
        --renderer) renderer=(SDL_RENDER_DRIVER=software) ;;
        *) echo "screens: unknown option $option"; exit 2 ;;
    esac
done
mkdir -p "$output"
data=$(realpath "$(dirname "$0")/../data")
IFS=x read -r screenWidth screenHeight _ <<<"$x_screen"

for tool in Xvfb openbox xdotool xwd xwininfo xlogo; do
    command -v "$tool" >/dev/null || { echo "screens: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

title="SOLVARiMEX: the TWIN PARADOX"
prompt="           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : "
pressKey="              -> PRESS KEY..."
tag="screens $x_screen${x_window_manager/openbox/}"

source "$(dirname "$0")/x_session.sh"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

fail() {
    echo "$tag FAILED: $*"
    exit 1
}

start_x_session

# A scale mode the program does not know: one line on stderr, status 2, no window.
status=0
timeout 10 "$binary" --scale 2 2>"$work/stderr" || status=$?
[[ $status == 2 && $(wc -l <"$work/stderr") == 1 ]] ||
    fail "--scale 2: exit status $status, expected 2 with one line on stderr: $(cat "$work/stderr")"
xdotool search --name "^$title\$" >/dev/null 2>&1 && fail "--scale 2 opened a window"

exited() { [[ ! -e /proc/$program ]] || [[ $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) == Z ]]; }

# Takes screenshots until the probe's checks hold, the picture placed by the
# default rule in the whole screen or, with --window-of WINDOW first, in that
# window; fails after wait_limit_ms (10 s unless set). Sets took_ms.
expect_screen() {
    local what=$1; shift
    local in_window=""
    if [[ $1 == --window-of ]]; then in_window=$2; shift 2; fi
    local shot=$work/shot.xwd result="" area=() start
    start=$(now_ms)
    local deadline=$(( start + ${wait_limit_ms:-10000} ))
    while :; do
        if [[ -n $program ]] && exited; then fail "$what: the program ended; stderr: $(cat "$work/stderr")"; fi
        if [[ -n $in_window ]]; then
            area=(--area $(xwininfo -id "$in_window" | awk '
                /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'))
        fi
        xwd -root -silent >"$shot"
        if result=$("$probe" "$shot" "${area[@]}" --scale auto "$@" 2>&1); then
            took_ms=$(( $(now_ms) - start ))
            return 0
        fi
        (( $(now_ms) < deadline )) || break
        sleep 0.02
    done
    local name=${what// /_}
    "$probe" "$shot" --png "$output/$name.png" >/dev/null 2>&1 || cp "$shot" "$output/$name.xwd"
    fail "$what: $result (screen kept in $output${area[*]:+, picture looked for in ${area[*]}})"
}

: >"$work/presents"
env LD_PRELOAD="$presentLog" PRESENT_LOG="$work/presents" "${renderer[@]}" "$binary" >/dev/null 2>"$work/stderr" &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
    fail "no window titled \"$title\" appeared"
if [[ $x_window_manager == none ]]; then
    timeout 10 xdotool windowfocus --sync "$window" || fail "the window could not be given the keyboard"
else
    timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"
fi

header=(text 3 35 11 "(v = 0.50c)")
expect_screen "first introduction page" text 3 15 11 "$title" text 6 65 2 "1/2" text 28 1 11 "$pressKey"
eval "$(xdotool getwindowgeometry --shell "$window")"
(( WIDTH == screenWidth && HEIGHT == screenHeight )) ||
    fail "the full-screen window is ${WIDTH}x$HEIGHT, not the screen's ${screenWidth}x$screenHeight"
xdotool key x
expect_screen "second introduction page" text 6 65 2 "2/2"
xdotool key x
expect_screen "title screen" text 3 15 11 "$title" text 8 1 11 "$prompt" blank 9
xdotool type 0.5
expect_screen "typed speed" text 8 69 11 "0.5"
enter_ms=$(now_ms)
xdotool key Return
expect_screen "observation 1" "${header[@]}"

if [[ $pace == false && $x_window_manager != none && ${#renderer[@]} == 0 ]]; then
    # Each change is checked by the first screenshots after it; what they took is reported.
    report=()
    wait_limit_ms=2000
    xdotool key alt+Return
    sleep 0.3
    expect_screen "observation 1 in a window" --window-of "$window" "${header[@]}"
    report+=("window ${took_ms} ms")
    xdotool windowsize --sync "$window" 1001 723
    sleep 0.3
    expect_screen "observation 1 in a window of 1001x723" --window-of "$window" "${header[@]}"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    (( WIDTH == 1001 && HEIGHT == 723 )) || fail "the window is ${WIDTH}x$HEIGHT after the resize to 1001x723"
    report+=("1001x723 ${took_ms} ms")
    xdotool key alt+Return
    sleep 0.3
    expect_screen "observation 1 back in full screen" "${header[@]}"
    report+=("full screen ${took_ms} ms")
    xlogo -geometry 400x300+100+100 >/dev/null 2>&1 &
    cover=$!
    services+=($cover)
    timeout 10 xdotool search --sync --onlyvisible --class xlogo >/dev/null || fail "xlogo did not appear"
    sleep 0.3
    kill "$cover"
    expect_screen "observation 1 uncovered" "${header[@]}"
    report+=("uncovered ${took_ms} ms")
    echo "$tag: right again after each change, first good screenshot after: ${report[*]}"
    wait_limit_ms=10000
fi

wait_limit_ms=60000 expect_screen "pause after observation 1" text 1 1 11 "(Wait a sec...)" matches "$data/pause-0.5.png"
pause_ms=$(now_ms)
# The window's own pixels too, read through its colormap where it has a
# DirectColor visual: a screenshot of the root shows the pixel values as
# TrueColor, and so would hide colours the window's colormap shows wrong.
xwd -id "$window" -silent >"$work/window.xwd" || fail "xwd could not read the window"
result=$("$probe" "$work/window.xwd" --scale auto matches "$data/pause-0.5.png" 2>&1) || {
    cp "$work/window.xwd" "$output/window-at-the-pause.xwd"
    fail "the window's own pixels at the pause: $result (kept in $output)"
}
xdotool key space
until exited; do sleep 0.01; done
status=0
wait "$program" || status=$?
program=""
[[ $status == 0 ]] || fail "SPACE at the pause: exit status $status; stderr: $(cat "$work/stderr")"

if [[ $pace == true ]]; then
    # From the first upload after ENTER to the last before the pause: 2001 frame
    # periods and the one-second wait (18 ticks of 18.2065 Hz).
    read -r uploads span <<<"$(awk -v after="$enter_ms" -v before="$pause_ms" '
        $1 / 1000 > after && $1 / 1000 < before {
            if (n > 0 && $1 - last >= 2500000) exit
            if (n == 0) first = $1
            last = $1; n++
        }
        END { printf "%d %.4f\n", n, (last - first) / 1e6 }' "$work/presents")"
    expected=$(awk 'BEGIN { printf "%.4f", 2001 / 60 + 18 / 18.2065 }')
    echo "$tag: observation 1: $uploads pictures in $span s (expected $expected s)"
    (( uploads >= 2000 )) || fail "only $uploads pictures in observation 1"
    awk -v s="$span" -v e="$expected" 'BEGIN { exit !(s / e - 1 <= 0.01 && 1 - s / e <= 0.01) }' ||
        fail "observation 1 took $span s, not within 1 % of $expected s"
fi
echo "$tag: all checks passed"
