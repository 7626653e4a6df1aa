#!/usr/bin/env bash
# Measures the figures of the "Performance" section of docs/DEVELOPING.md (about 3.5 minutes):
#   scripts/measure-performance.sh [BUILD_DIR]
# 1. the drawing benchmark on a virtual clock (twin-paradox-bench);
# 2. the real flow in real time on a platform that draws nothing (twin-paradox-pace --no-display);
# 3. the real flow in an SDL window under Xvfb and openbox (twin-paradox-pace);
# 4. the program itself under Xvfb: time to its first picture, seen in screenshots.
# Exit status 1 when a figure misses its target.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
for binary in twin-paradox twin-paradox-bench twin-paradox-pace xwd_probe; do
    [[ -x $build/$binary ]] || { echo "measure: $build/$binary is missing (build first)"; exit 1; }
done
for tool in Xvfb openbox xdotool xwd; do
    command -v "$tool" >/dev/null || { echo "measure: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

source "$root/tests/e2e/x_session.sh"
fail() {
    echo "measure: $*"
    exit 1
}

unset SDL_VIDEODRIVER SDL_RENDER_DRIVER SDL_FRAMEBUFFER_ACCELERATION

missed=0

echo "== Drawing cost on a virtual clock: twin-paradox-bench"
"$build/twin-paradox-bench"
echo

echo "== The program's own work, nothing drawn, real time: twin-paradox-pace --no-display"
"$build/twin-paradox-pace" --no-display || missed=1
echo

start_x_session

echo "== In the SDL window under Xvfb (1280 x 1024) and openbox: twin-paradox-pace"
# The launch time is taken just before the tool is started, so the start-up figure includes loading it.
"$build/twin-paradox-pace" --launched-at "$(date +%s%N)" || missed=1
echo

echo "== Start-up of twin-paradox under Xvfb, seen in screenshots"
title="SOLVARiMEX: the TWIN PARADOX"
firstPage=(text 3 15 11 "$title" text 6 65 2 "1/2" text 28 1 11 "              -> PRESS KEY...")
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
launched=$(date +%s%N)
"$build/twin-paradox" >/dev/null 2>"$work/stderr" &
program=$!
# The page was not yet shown when the last screenshot without it began, and
# was shown when the first one with it was complete.
notYet=0
while :; do
    shotStart=$(ms_since "$launched")
    xwd -root -silent >"$work/shot.xwd"
    shotEnd=$(ms_since "$launched")
    "$build/xwd_probe" "$work/shot.xwd" "${firstPage[@]}" >/dev/null 2>&1 && break
    notYet=$shotStart
    (( shotEnd < 10000 )) || { echo "measure: no first page after 10 s: $(cat "$work/stderr")"; exit 1; }
done
if (( shotEnd < 300 )); then verdict=met; elif (( notYet >= 300 )); then verdict=MISSED; missed=1; else verdict="not settled by the screenshots"; fi
echo "first introduction page on screen between $notYet and $shotEnd ms after launch: $verdict (< 300 ms)"
peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$program/status")
echo "peak resident set of twin-paradox then: $peak MB"
kill "$program"
wait "$program" 2>/dev/null || true
program=""

exit "$missed"
