#!/usr/bin/env bash
# Presenter mode in the real window under a virtual X display: paused, the
# screen stays as it is and the program sleeps; Right steps, S saves the
# picture as a PNG, Esc reaches the final prompt, SPACE there still ends.
#   run_presenter_e2e.sh TWIN_PARADOX XWD_PROBE [OUTPUT_DIR]
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
output=${3:-}
[[ -n $output ]] || output=$(mktemp -d)
mkdir -p "$output"
data=$(realpath "$(dirname "$0")/../data")

for tool in Xvfb openbox xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "presenter e2e: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

source "$(dirname "$0")/x_session.sh"
unset SDL_VIDEODRIVER

fail() {
    echo "presenter e2e FAILED: $*"
    exit 1
}

start_x_session

# The picture on the screen as a PNG of colour indices; the status line lies in the band below it.
shoot() {
    xwd -root -silent >"$work/shot.xwd"
    "$probe" "$work/shot.xwd" --status-below --png "$1" >/dev/null || fail "no picture on the screen for $1"
}
expect_screen() {
    local what=$1; shift
    local deadline=$(( $(now_ms) + ${wait_limit_ms:-10000} )) result=""
    while :; do
        xwd -root -silent >"$work/shot.xwd"
        result=$("$probe" "$work/shot.xwd" --status-below "$@" 2>&1) && return 0
        (( $(now_ms) < deadline )) || break
        sleep 0.05
    done
    "$probe" "$work/shot.xwd" --status-below --png "$output/${what// /_}.png" >/dev/null 2>&1 || true
    fail "$what: $result (screen kept in $output)"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }

title="SOLVARiMEX: the TWIN PARADOX"
"$binary" --presenter --speed 0.5 >/dev/null 2>"$work/stderr" &
program=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || fail "no window appeared"
timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"
expect_screen "observation 1" text 3 35 11 "(v = 0.50c)"
sleep 2
xdotool key space
sleep 0.5
shoot "$work/paused.png"
before=$(cpu_ticks)
sleep 3
after=$(cpu_ticks)
shoot "$work/paused-later.png"
cmp -s "$work/paused.png" "$work/paused-later.png" || { cp "$work"/paused*.png "$output/"; fail "the picture changed while paused"; }
ticks_per_second=$(getconf CLK_TCK)
# Under 1 % of a core: fewer than 3 hundredths of a second in 3 s.
(( (after - before) * 100 < 3 * ticks_per_second )) ||
    fail "paused for 3 s the program used $(( after - before )) clock ticks of CPU"
echo "presenter e2e: paused 3 s, picture unchanged, $(( after - before )) ticks of CPU ($ticks_per_second a second)"

xdotool key Right
sleep 0.5
shoot "$work/stepped.png"
cmp -s "$work/paused.png" "$work/stepped.png" && fail "Right did not show another picture"
xdotool key Left
expect_screen "Left back to the paused picture" matches "$work/paused.png"
xdotool key Right
expect_screen "Right again to the same next picture" matches "$work/stepped.png"
echo "presenter e2e: Right shows the next picture, Left the one before"

# The help panel lies over the picture on the screen only; once gone, the picture under it is back.
xdotool key h
sleep 0.5
shoot "$work/help.png"
cmp -s "$work/stepped.png" "$work/help.png" && fail "H showed no help panel"
xdotool key h
expect_screen "the picture again once the help is gone" matches "$work/stepped.png"
echo "presenter e2e: H shows the help over the picture and takes it away again"

xdotool key s
deadline=$(( $(now_ms) + 5000 ))
until compgen -G "$HOME/twin-paradox-*.png" >/dev/null; do
    (( $(now_ms) < deadline )) || fail "S saved no picture in $HOME"
    sleep 0.05
done
saved=$(compgen -G "$HOME/twin-paradox-*.png" | head -n1)
sleep 0.2
expect_screen "the saved picture is the raster shown" matches "$saved"
"$probe" "$work/shot.xwd" --png "$work/raster.png" --status-below >/dev/null
cmp -s "$work/stepped.png" "$work/raster.png" || fail "the screen changed when saving"
echo "presenter e2e: S wrote $(basename "$saved"), equal to the picture shown"

xdotool key Escape
expect_screen "final prompt after Esc" \
    text 1 1 11 "-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)" matches "$data/final-0.5.png"
xdotool key space
deadline=$(( $(now_ms) + 2000 ))
while [[ -e /proc/$program ]] && [[ $(cut -d' ' -f3 "/proc/$program/stat") != Z ]]; do
    (( $(now_ms) < deadline )) || fail "SPACE at the final prompt did not end the program"
    sleep 0.02
done
status=0
wait "$program" || status=$?
program=""
[[ $status == 0 ]] || fail "exit status $status; stderr: $(cat "$work/stderr")"
echo "presenter e2e: Esc reached the final prompt; SPACE there ended the program"
