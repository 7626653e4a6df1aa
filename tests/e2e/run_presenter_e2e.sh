#!/usr/bin/env bash
# Presenter mode in the real window under a virtual X display: paused, the
# screen stays as it is and the program sleeps; Right steps, S saves the
# picture as a PNG, also with keys typed in one go or S held, and each saved
# file is the recorded picture its name says; Esc reaches the final prompt,
# SPACE there still ends.
#   run_presenter_e2e.sh TWIN_PARADOX XWD_PROBE RECORDED_PICTURE [OUTPUT_DIR]
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
recorded=$(realpath "$3")
output=${4:-}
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

saved_files() { compgen -G "$HOME/twin-paradox-*.png" | sort || true; }
file_count() { saved_files | wc -l; }
# Waits for the files saved since the list in $1 until there are $2 of them
# and no more come; they are left in the array added.
wait_for_new_files() {
    local before=$1 expected=$2 what=$3 deadline=$(( $(now_ms) + 5000 ))
    while :; do
        mapfile -t added < <(comm -13 <(echo "$before") <(saved_files))
        (( ${#added[@]} >= expected )) && break
        (( $(now_ms) < deadline )) || fail "$what saved ${#added[@]} pictures, not $expected"
        sleep 0.05
    done
    sleep 0.5
    mapfile -t added < <(comm -13 <(echo "$before") <(saved_files))
    (( ${#added[@]} == expected )) || fail "$what saved ${#added[@]} pictures, not $expected"
}
# Each file must hold the picture the run recorded under its name.
check_recorded() {
    local what=$1; shift
    "$recorded" 0.5 "$@" >"$work/recorded.txt" || { cp "$@" "$output/"; fail "$what: $(cat "$work/recorded.txt")"; }
    sed "s/^/presenter e2e: $what: /" "$work/recorded.txt"
}

# Typed with no delay, the keys after the first S arrive while it saves and
# are applied before the screen is redrawn.
xdotool key Home
sleep 0.5
for keys in "s End s" "s Right s" "s Next s"; do
    before=$(saved_files)
    # shellcheck disable=SC2086 # one key a word
    xdotool key --delay 0 $keys
    wait_for_new_files "$before" 2 "$keys"
    check_recorded "$keys" "${added[@]}"
    sleep 0.3
done

# Presses of S at 200 a second, then held with the X server's key repeat at
# 200 a second: the program keeps up, and is answering as the burst ends.
burst() {
    local what=$1; shift
    shoot "$work/before-burst.png"
    local before
    before=$(file_count)
    "$@"
    local at_end
    at_end=$(file_count)
    sleep 1
    local later
    later=$(file_count)
    (( later - at_end <= 1 )) || fail "$what: $(( at_end - before )) pictures at its end, $(( later - before )) a second later"
    xdotool key Right
    local deadline=$(( $(now_ms) + 1000 ))
    shoot "$work/after-burst.png"
    while cmp -s "$work/before-burst.png" "$work/after-burst.png"; do
        (( $(now_ms) < deadline )) || fail "$what: Right showed no other picture within a second"
        sleep 0.05
        shoot "$work/after-burst.png"
    done
    xdotool key Left
    expect_screen "Left after $what" matches "$work/before-burst.png"
    burst_files=$(( later - before ))
    echo "presenter e2e: $what saved $burst_files pictures, none after it; Right answered within a second"
}
hold_s() {
    xset r rate 100 200
    xdotool keydown s
    sleep 2
    xdotool keyup s
}
burst "400 presses of S in 2 s" xdotool key --delay 5 --repeat 400 s
burst "S held for 2 s" hold_s
(( burst_files == 1 )) || fail "S held for 2 s saved $burst_files pictures, not one"
mapfile -t all < <(saved_files)
check_recorded "every saved file" "${all[@]}" >/dev/null
echo "presenter e2e: all ${#all[@]} saved files are the recorded pictures of their names"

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
