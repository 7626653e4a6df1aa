#!/usr/bin/env bash
# The real program in a virtual X display with a window manager, put through
# what can happen to its window: focus lost and regained, moved, resized,
# toggled with Alt+Enter, closed. Keys are typed with xdotool, the screen is
# read back from root-window screenshots, and a preloaded library logs the
# time of every picture the program uploads.
#   run_window_events_e2e.sh TWIN_PARADOX XWD_PROBE PRESENT_LOG_LIBRARY [OUTPUT_DIR]
# OUTPUT_DIR receives the screen as a PNG when a check fails.
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
presentLog=$(realpath "$3")
output=${4:-}
[[ -n $output ]] || output=$(mktemp -d)
mkdir -p "$output"
data=$(realpath "$(dirname "$0")/../data")

for tool in Xvfb openbox xdotool xwd xlogo wmctrl; do
    command -v "$tool" >/dev/null || { echo "window events: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

title="SOLVARiMEX: the TWIN PARADOX"
prompt="           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : "
pressKey="              -> PRESS KEY..."
finalPrompt="-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)"
closeLimitMs=100

source "$(dirname "$0")/x_session.sh"

unset SDL_VIDEODRIVER SDL_AUDIODRIVER

fail() {
    echo "window events FAILED: $*"
    exit 1
}

start_x_session

# Another window to give the focus to.
xlogo -geometry 200x200+20+20 >/dev/null 2>&1 &
services+=($!)
other=$(timeout 10 xdotool search --sync --onlyvisible --class xlogo | head -n1) || fail "xlogo did not appear"

exited() { [[ ! -e /proc/$program ]] || [[ $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) == Z ]]; }

# Takes screenshots until the probe's checks hold, and says so; fails after wait_limit_ms (10 s unless set).
expect_screen() {
    local what=$1; shift
    local shot=$work/shot.xwd result=""
    local deadline=$(( $(now_ms) + ${wait_limit_ms:-10000} ))
    while :; do
        if [[ -n $program ]] && exited; then fail "$what: the program ended; stderr: $(cat "$work/stderr")"; fi
        xwd -root -silent >"$shot"
        if result=$("$probe" "$shot" "$@" 2>&1); then
            echo "window events: seen: $what"
            return 0
        fi
        (( $(now_ms) < deadline )) || break
        sleep 0.05
    done
    local name=${what// /_}
    "$probe" "$shot" --png "$output/$name.png" >/dev/null 2>&1 || cp "$shot" "$output/$name.xwd"
    fail "$what: $result (screen kept in $output)"
}

# Starts the program with the environment assignments given, logging its uploads, and gives it the keyboard.
start_program() {
    : >"$work/presents"
    env LD_PRELOAD="$presentLog" PRESENT_LOG="$work/presents" "$@" "$binary" >/dev/null 2>"$work/stderr" &
    program=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
        fail "no window titled \"$title\" appeared"
    timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"
}

page1=(text 3 15 11 "$title" text 6 65 2 "1/2" text 28 1 11 "$pressKey")
page2=(text 3 15 11 "$title" text 6 65 2 "2/2" text 28 1 11 "$pressKey")
titleScreen=(text 3 15 11 "$title" text 8 1 11 "$prompt" blank 9)

# Pages through the introduction to the speed prompt.
to_speed_prompt() {
    expect_screen "first introduction page" "${page1[@]}"
    xdotool key x
    expect_screen "second introduction page" "${page2[@]}"
    xdotool key x
    expect_screen "title screen" "${titleScreen[@]}"
}

# A new program at the speed prompt, 0.5 typed and ENTER pressed; enter_ms is when.
start_run_at_half() {
    start_program
    to_speed_prompt
    xdotool type 0.5
    expect_screen "typed speed" text 8 69 11 "0.5" blank 9
    enter_ms=$(now_ms)
    xdotool key Return
}

# Ends the program one of three ways and checks that it ends with status 0
# within closeLimitMs: alt+F4 (openbox closes the window on it), close (the
# window manager asked to close the window, as its close button does, with no
# key pressed) or quit (SIGTERM, the system's request to quit).
close_window() {
    local how=$1 what=$2 start took status=0
    close_ms=$(now_ms)
    start=$close_ms
    case $how in
        alt+F4) xdotool key alt+F4 ;;
        close) wmctrl -i -c "$window" ;;
        quit) kill -TERM "$program" ;;
    esac
    until exited; do
        (( $(now_ms) - start <= 2000 )) || fail "$what: still running 2 s after the close"
        sleep 0.005
    done
    took=$(( $(now_ms) - start ))
    wait "$program" || status=$?
    program=""
    [[ $status == 0 ]] || fail "$what: exit status $status; stderr: $(cat "$work/stderr")"
    [[ -s $work/stderr ]] && fail "$what: the program wrote on stderr: $(cat "$work/stderr")"
    (( took <= closeLimitMs )) || fail "$what: ended $took ms after the close, more than $closeLimitMs ms"
    echo "window events: $what: exit status 0, $took ms after the $how"
}

# Of the uploads logged between the given times (ms), those up to the first gap
# of 2.5 s or more (the pause between the observations): their count, the longest
# gap between two apart from the one-second wait at the turn-around, and the
# worst catch-up, how far some upload came ahead of the 60 Hz pace counted
# from the latest upload before it.
pace_report() {
    awk -v after="$1" -v before="$2" -v period=16666.7 '
        $1 / 1000 > after && $1 / 1000 < before {
            if (n > 0 && $1 - last >= 2500000) exit
            if (n > 0 && $1 - last > gap && $1 - last < 900000) gap = $1 - last
            offset = $1 - n * period
            if (n == 0 || offset > ahead) ahead = offset
            if (ahead - offset > rush) rush = ahead - offset
            last = $1; n++
        }
        END { printf "%d %.0f %.1f\n", n, gap / 1000, rush / 1000 }' "$work/presents"
}

# 1. No audio device: a refused key at the speed prompt rings a silent bell and
# the program goes on; then the window is closed during the animation.
start_program SDL_AUDIODRIVER=no-such-driver
to_speed_prompt
xdotool key F1
xdotool type 0.5
expect_screen "typed speed after a refused key without audio" text 8 69 11 "0.5" blank 9
xdotool key Return
expect_screen "observation 1 without audio" text 3 35 11 "(v = 0.50c)"
sleep 2
close_window alt+F4 "closed during the animation of observation 1"

# 2. Undisturbed up to the pause between the observations, closed there.
start_run_at_half
wait_limit_ms=60000 expect_screen "pause of the undisturbed run" text 1 1 11 "(Wait a sec...)" \
    matches "$data/pause-0.5.png"
close_window close "closed during the pause between the observations"
read -r quietUploads quietGap quietRush <<<"$(pace_report "$enter_ms" "$close_ms")"
cp "$work/presents" "$output/undisturbed-uploads.log"
echo "window events: undisturbed observation 1: $quietUploads pictures, longest gap between frames $quietGap ms," \
     "worst catch-up $quietRush ms"
(( quietUploads > 2000 )) || fail "only $quietUploads pictures were logged in observation 1; is the upload log working?"

# 3. During observation 1: focus away and back, Alt+Enter to a window, moved,
# resized, Alt+Enter back to full screen, focus away and back, with keys typed
# between them. Fourteen keys: "x" is polled at the pause, ENTER at the final
# prompt, and the twelve letters are then typed into the speed prompt.
start_run_at_half
expect_screen "observation 1 before the window events" text 3 35 11 "(v = 0.50c)"
xdotool key x
xdotool windowactivate --sync "$other"
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool key Return
xdotool key alt+Return
sleep 0.5
xdotool type ab
xdotool windowmove --sync "$window" 40 30
xdotool type cd
xdotool windowsize --sync "$window" 900 700
xdotool type ef
xdotool key alt+Return
sleep 0.5
xdotool type gh
xdotool windowactivate --sync "$other"
sleep 0.5
xdotool windowactivate --sync "$window"
xdotool type ijkl
events_done_ms=$(now_ms)
(( events_done_ms - enter_ms < 15000 )) ||
    fail "the window events took until $(( events_done_ms - enter_ms )) ms, past the out-trip"
wait_limit_ms=60000 expect_screen "pause after the window events" text 1 1 11 "(Wait a sec...)" \
    matches "$data/pause-0.5.png"
read -r busyUploads busyGap busyRush <<<"$(pace_report "$enter_ms" "$(now_ms)")"
cp "$work/presents" "$output/window-events-uploads.log"
echo "window events: observation 1 with window events: $busyUploads pictures, longest gap between frames" \
     "$busyGap ms, worst catch-up $busyRush ms"
(( busyUploads == quietUploads )) ||
    fail "observation 1 showed $busyUploads pictures with window events, $quietUploads without"
# Each frame is held from the one before, so a frame can come early by at most
# one period after a late one: more would be a rush to catch up.
awk -v rush="$busyRush" 'BEGIN { exit !(rush <= 16.7 + 8) }' ||
    fail "after the window events some picture came $busyRush ms ahead of the pace"
wait_limit_ms=60000 expect_screen "final prompt after the window events" text 1 1 11 "$finalPrompt" \
    matches "$data/final-0.5.png"
# Shift alone ends the wait; the answer is the oldest key still queued, ENTER.
xdotool key shift
expect_screen "speed prompt with the keys typed during observation 1" text 3 15 11 "$title" text 8 1 11 "$prompt" \
    text 8 69 11 "abcdefghijkl" blank 9
close_window quit "ended at the speed prompt"

echo "window events: all checks passed"
