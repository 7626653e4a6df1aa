#!/usr/bin/env bash
# The real program in a virtual X display with a window manager: keys typed
# with xdotool, the screen read back from root-window screenshots.
#   run_e2e.sh TWIN_PARADOX XWD_PROBE [OUTPUT_DIR]
# OUTPUT_DIR receives the screen as a PNG when a check fails.
set -euo pipefail

binary=$(realpath "$1")
probe=$(realpath "$2")
output=${3:-}
[[ -n $output ]] || output=$(mktemp -d)
mkdir -p "$output"

for tool in Xvfb openbox xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

title="SOLVARiMEX: the TWIN PARADOX"
prompt="           -> velocity beta (=v/c, between +.1 and +.9999, 0=END) : "
pressKey="              -> PRESS KEY..."

source "$(dirname "$0")/x_session.sh"

unset SDL_VIDEODRIVER

fail() {
    echo "e2e FAILED: $*"
    exit 1
}


start_x_session

# Takes screenshots until the probe's checks hold, and says so; fails after wait_limit_ms (10 seconds unless set).
# With --window-of WINDOW first, the picture is looked for in that window, as it
# is at each try and once it no longer fills the screen.
expect_screen() {
    local what=$1; shift
    local in_window=""
    if [[ $1 == --window-of ]]; then in_window=$2; shift 2; fi
    local shot=$work/shot.xwd result="" area=()
    local deadline=$(( $(now_ms) + ${wait_limit_ms:-10000} ))
    while :; do
        if [[ -n $program ]] && exited; then fail "$what: the program ended; stderr: $(cat "$work/stderr")"; fi
        if [[ -n $in_window ]]; then
            eval "$(xdotool getwindowgeometry --shell "$in_window")"
            area=(--window "$X" "$Y" "$WIDTH" "$HEIGHT")
        fi
        xwd -root -silent >"$shot"
        if [[ -n $in_window ]] && (( WIDTH >= 1280 && HEIGHT >= 1024 )); then
            result="the window still fills the screen"
        elif result=$("$probe" "$shot" "${area[@]}" "$@" 2>&1); then
            echo "e2e: seen: $what"
            return 0
        fi
        (( $(now_ms) < deadline )) || break
        sleep 0.05
    done
    local name=${what// /_}
    "$probe" "$shot" "${area[@]}" --png "$output/$name.png" >/dev/null 2>&1 || cp "$shot" "$output/$name.xwd"
    fail "$what: $result (screen kept in $output)"
}

# Starts the program, with the environment assignments given, and gives its window the keyboard.
start_program() {
    env "$@" "$binary" >/dev/null 2>"$work/stderr" &
    program=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
        fail "no window titled \"$title\" appeared"
    timeout 10 xdotool windowactivate --sync "$window" || fail "the window could not be given the keyboard"
}

exited() { [[ ! -e /proc/$program ]] || [[ $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) == Z ]]; }

# Waits for the program to end within the given milliseconds and checks its exit status.
expect_exit() {
    local what=$1 limit_ms=$2 status=$3
    local start
    start=$(now_ms)
    until exited; do
        (( $(now_ms) - start <= limit_ms )) || fail "$what: still running after $limit_ms ms"
        sleep 0.01
    done
    local took=$(( $(now_ms) - start ))
    local actual=0
    wait "$program" || actual=$?
    program=""
    [[ $actual == "$status" ]] || fail "$what: exit status $actual, expected $status; stderr: $(cat "$work/stderr")"
    echo "e2e: $what: exit status $actual after $took ms"
}

page1=(text 3 15 11 "$title" text 6 65 2 "1/2" text 28 1 11 "$pressKey")
page2=(text 3 15 11 "$title" text 6 65 2 "2/2" text 28 1 11 "$pressKey")
titleScreen=(text 3 15 11 "$title" painted 5 14 blank 6 blank 7 text 8 1 11 "$prompt" blank 9 absent 2)

started=$(now_ms)
start_program
expect_screen "first introduction page" "${page1[@]}"
echo "e2e: first page shown $(( $(now_ms) - started )) ms after start"
xdotool key x
expect_screen "second introduction page" "${page2[@]}"
xdotool key x
expect_screen "title screen with the speed prompt" "${titleScreen[@]}"

# Alt+Enter: a window at a whole-number scale, then full screen again, queueing no key.
xdotool key alt+Return
expect_screen "title screen in a window" --window-of "$window" "${titleScreen[@]}"
eval "$(xdotool getwindowgeometry --shell "$window")"
(( WIDTH % 640 == 0 && HEIGHT % 480 == 0 && WIDTH / 640 == HEIGHT / 480 && WIDTH < 1280 )) ||
    fail "Alt+Enter: the window is ${WIDTH}x$HEIGHT, not a whole-number multiple of 640x480 smaller than the screen"
xdotool key alt+Return
expect_screen "title screen back in full screen" "${titleScreen[@]}"

xdotool type abc
xdotool key Return
expect_screen "redo dialogue" text 8 69 11 "abc" blank 9 text 10 1 11 "Redo from start" painted 10 11 \
    text 11 1 11 "$prompt"
# A leading blank is echoed too, and still reads as 0, which ends the program.
xdotool type " 0"
expect_screen "typed line" text 11 69 11 " 0"
xdotool key Return
expect_exit "speed 0" 1000 0
[[ -s $work/stderr ]] && echo "e2e: the program wrote on stderr: $(cat "$work/stderr")"

# SDL's disk audio driver records what the program plays.
bell_samples() { od -An -v -td2 -w2 "$work/audio.raw" 2>/dev/null | grep -c '^ *4000$' || true; }

# The bell for a refused key, then closing the window through the window
# manager (openbox closes on Alt+F4).
start_program SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
expect_screen "first introduction page again" "${page1[@]}"
xdotool key x
expect_screen "second introduction page again" "${page2[@]}"
xdotool key x
expect_screen "title screen again" "${titleScreen[@]}"
(( $(bell_samples) == 0 )) || fail "the bell sounded before any key was refused"
xdotool key F1
deadline=$(( $(now_ms) + 3000 ))
# A tenth of a second of the square wave is about 1100 samples at its positive level.
until (( $(bell_samples) >= 1000 )); do
    (( $(now_ms) < deadline )) || fail "no bell tone after a refused key ($(bell_samples) samples)"
    sleep 0.05
done
echo "e2e: bell: $(bell_samples) samples of the tone's positive half"
xdotool key alt+F4
expect_exit "window closed" 2000 0

# A whole run at 0.5: both observations play in real time, and the pictures at
# the pause and at the final prompt are the ones the unit tests keep.
data=$(realpath "$(dirname "$0")/../data")
# Along the way, the shortcuts of the window system are no key press: Alt+Enter
# on each introduction page, at the pause and at the final prompt, and Alt+Tab
# at the final prompt, change only the window.
# Alt+Enter to a window and back; the screen shows what the checks say throughout.
alt_enter_twice() {
    local what=$1; shift
    xdotool key alt+Return
    expect_screen "$what in a window after Alt+Enter" --window-of "$window" "$@"
    xdotool key alt+Return
    expect_screen "$what back in full screen after Alt+Enter" "$@"
}
# The screen still holds after a while: no key press ended the wait.
expect_still() {
    sleep 0.5
    expect_screen "$@"
}
finalPrompt="-> PRESS KEY (SPACE=End, ENTER=New velocity, Else=Repeat)"
start_program
expect_screen "first introduction page for the run" "${page1[@]}"
alt_enter_twice "first introduction page" "${page1[@]}"
expect_still "first introduction page after Alt+Enter" "${page1[@]}"
# A tap of Alt alone still pages on.
xdotool key alt
expect_screen "second introduction page after a tap of Alt" "${page2[@]}"
alt_enter_twice "second introduction page" "${page2[@]}"
expect_still "second introduction page after Alt+Enter" "${page2[@]}"
xdotool key x
expect_screen "title screen for the run" "${titleScreen[@]}"
# Forty letters at once, as a paste tool types them: every one reaches the line.
letters=abcdefghijklmnopqrstuvwxyzabcdefghijklmn
xdotool type --delay 0 "$letters"
expect_screen "forty letters typed at once" text 8 69 11 "${letters:0:12}" text 9 1 11 "${letters:12}" blank 10
xdotool key Escape
xdotool type 0.5
xdotool key Return
run_started=$(now_ms)
wait_limit_ms=60000 expect_screen "pause after observation 1" text 1 1 11 "(Wait a sec...)" matches "$data/pause-0.5.png"
pause_started=$(now_ms)
echo "e2e: the pause began $(( pause_started - run_started )) ms after ENTER"
alt_enter_twice "pause" text 1 1 11 "(Wait a sec...)"
# The three-second pause is not cut short: still there two seconds in.
sleep "$(awk -v left=$(( pause_started + 2000 - $(now_ms) )) 'BEGIN { print (left > 0 ? left / 1000 : 0) }')"
wait_limit_ms=0 expect_screen "pause two seconds in, after Alt+Enter" text 1 1 11 "(Wait a sec...)"
wait_limit_ms=60000 expect_screen "final prompt after observation 2" \
    text 1 1 11 "$finalPrompt" matches "$data/final-0.5.png"
echo "e2e: the final prompt came $(( $(now_ms) - run_started )) ms after ENTER"
alt_enter_twice "final prompt" text 1 1 11 "$finalPrompt"
expect_still "final prompt after Alt+Enter" matches "$data/final-0.5.png"
xdotool key alt+Tab
expect_still "final prompt after Alt+Tab" matches "$data/final-0.5.png"
xdotool key space
expect_exit "SPACE at the final prompt" 1000 0

# No display: one line naming the problem, exit status 1.
status=0
env -u DISPLAY -u XDG_RUNTIME_DIR timeout 10 "$binary" 2>"$work/stderr" || status=$?
[[ $status == 1 ]] || fail "without a display: exit status $status, expected 1"
lines=$(wc -l <"$work/stderr")
[[ $lines == 1 ]] && grep -q '^twin-paradox: ' "$work/stderr" ||
    fail "without a display: stderr should be one line \"twin-paradox: ...\", got: $(cat "$work/stderr")"
echo "e2e: without a display: $(cat "$work/stderr")"

# An invisible driver that the user asks for by name is used, not refused.
status=0
env -u DISPLAY -u XDG_RUNTIME_DIR SDL_VIDEODRIVER=offscreen timeout 1 "$binary" 2>"$work/stderr" || status=$?
[[ $status == 124 ]] || fail "with SDL_VIDEODRIVER=offscreen the program should run, but it ended with $status: $(cat "$work/stderr")"

echo "e2e: all checks passed in $(( $(now_ms) - started )) ms"
