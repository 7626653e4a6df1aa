#!/usr/bin/env bash
# Measures the figures of the "Performance" section of docs/DEVELOPING.md (about 14 minutes):
#   scripts/measure-performance.sh [BUILD_DIR]
# 1. the drawing benchmark on a virtual clock (twin-paradox-bench);
# 2. the real flow in real time on a platform that draws nothing (twin-paradox-pace --no-display);
# 3. the real flow in an SDL window under Xvfb and openbox (twin-paradox-pace), and presenter
#    mode playing and paused there (twin-paradox-pace --presenter);
# 4. the program itself under Xvfb: time to its first picture, seen in screenshots;
# 5. at 1280 x 1024 and 1024 x 768, the CPU of observation 1 in the window beside
#    a bare SDL loop presenting a static texture with the software renderer
#    (twin-paradox-bare-loop), both at once, each on an X server of its own,
#    five rounds each (MEASURE_ROUNDS), with each side's X server counted as
#    well, and at the same time the floor under any such client: a bare Xlib
#    client that wakes and sends seven small image puts every 1/60 s
#    (twin-paradox-floor-client) (about 10 minutes; with --window-cpu before
#    BUILD_DIR, only this part);
# 6. at 1920 x 1080, the CPU of observation 1 in the window with the diagram
#    beside the picture (--diagram) and without, both at once, each on an X
#    server of its own, swapping servers each round (MEASURE_ROUNDS; about 3
#    minutes; with --diagram-cpu before BUILD_DIR, only this part);
# 7. at 1280 x 1024, presenter mode's CPU while playing beside the default
#    run's over observation 1, at the same time on X servers of their own:
#    three presenter runs during each default run (MEASURE_ROUNDS; about 3
#    minutes; with --presenter-cpu before BUILD_DIR, only this part).
# Exit status 1 when a figure misses its target.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
onlyWindowCpu=false
onlyDiagramCpu=false
onlyPresenterCpu=false
if [[ ${1:-} == --window-cpu ]]; then
    onlyWindowCpu=true
    shift
elif [[ ${1:-} == --diagram-cpu ]]; then
    onlyDiagramCpu=true
    shift
elif [[ ${1:-} == --presenter-cpu ]]; then
    onlyPresenterCpu=true
    shift
fi
build=$(realpath "${1:-$root/build}")
for binary in twin-paradox twin-paradox-bench twin-paradox-pace twin-paradox-bare-loop twin-paradox-floor-client xwd_probe; do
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

if [[ $onlyWindowCpu == false && $onlyDiagramCpu == false && $onlyPresenterCpu == false ]]; then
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

echo "== Presenter mode in the SDL window: 2 s played, 5 s paused: twin-paradox-pace --presenter"
"$build/twin-paradox-pace" --presenter || missed=1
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
echo
fi

stop_x_session() {
    for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null || true
    services=()
}

# Starts another X session beside those running and sets $display and $server to its display and Xvfb.
start_another_x_session() {
    rm -f "$work/display"
    start_x_session
    display=$DISPLAY
    # Xvfb, then openbox.
    server=${services[-2]}
}

# CPU seconds per second of the program over observation 1, and with its X
# server, beside the bare loop's. The two run at the same time, so that both
# meet the same load from the rest of the machine (in turns the loop's CPU
# moved by a factor of two between rounds); each has its own X server, so that
# each server's CPU is its client's.
rounds=${MEASURE_ROUNDS:-5}
window_cpu_beside_bare_loop() {
    local screen=$1 programLimit=$2 serverLimit=$3
    stop_x_session
    local display server programDisplay programServer loopDisplay loopServer floorDisplay floorServer
    x_screen=$screen start_another_x_session
    programDisplay=$display programServer=$server
    x_screen=$screen start_another_x_session
    loopDisplay=$display loopServer=$server
    x_screen=$screen start_another_x_session
    floorDisplay=$display floorServer=$server
    local ratios=() withServer=() floors=() floorsWithServer=() round line pace loop floor
    echo "== CPU over observation 1 at $screen full screen, beside the bare SDL loop at the same time ($rounds rounds)"
    echo "   (and the floor: a bare Xlib client waking and sending seven small image puts every 1/60 s, at the same time)"
    for (( round = 1; round <= rounds; ++round )); do
        DISPLAY=$programDisplay "$build/twin-paradox-pace" --skip-second --x-server-pid "$programServer" \
            >"$work/pace.out" &
        pace=$!
        DISPLAY=$loopDisplay "$build/twin-paradox-bare-loop" --x-server-pid "$loopServer" >"$work/loop.out" &
        loop=$!
        DISPLAY=$floorDisplay "$build/twin-paradox-floor-client" --x-server-pid "$floorServer" >"$work/floor.out" &
        floor=$!
        wait "$pace" || true
        wait "$loop"
        wait "$floor"
        line=$(awk '
            FILENAME == ARGV[1] && /whole observation/ { wall = $3 }
            FILENAME == ARGV[1] && /CPU .* of one core; / { cpu = $2 }
            FILENAME == ARGV[1] && /X server meanwhile/ { server = $5 }
            FILENAME == ARGV[2] && /bare SDL loop/ { loopWall = $7; loopCpu = $10 }
            FILENAME == ARGV[2] && /X server meanwhile/ { loopServer = $5 }
            FILENAME == ARGV[3] && /floor client/ { floorWall = $10; floorCpu = $13 }
            FILENAME == ARGV[3] && /X server meanwhile/ { floorServer = $5 }
            END { loopRate = loopCpu / loopWall; bothRate = (loopCpu + loopServer) / loopWall
                  printf "%.4f %.4f %.4f %.4f", (cpu / wall) / loopRate, ((cpu + server) / wall) / bothRate,
                         (floorCpu / floorWall) / loopRate, ((floorCpu + floorServer) / floorWall) / bothRate }' \
            "$work/pace.out" "$work/loop.out" "$work/floor.out")
        read -r ratio ratioWithServer floorRatio floorWithServer <<<"$line"
        echo "round $round: $(grep -m1 'CPU .* of one core; ' "$work/pace.out" | sed 's/^ *//'); $(grep -m1 'X server' "$work/pace.out" | sed 's/^ *//')"
        echo "         $(head -n1 "$work/loop.out"); $(grep 'X server' "$work/loop.out" | sed 's/^ *//')"
        echo "         $(head -n1 "$work/floor.out"); $(grep 'X server' "$work/floor.out" | sed 's/^ *//')"
        echo "         program / loop $ratio, with each side's X server $ratioWithServer; floor / loop $floorRatio, with the X servers $floorWithServer"
        ratios+=("$ratio")
        withServer+=("$ratioWithServer")
        floors+=("$floorRatio")
        floorsWithServer+=("$floorWithServer")
    done
    range_of() { printf '%s\n' "$@" | sort -g | sed -n '1p;$p' | paste -sd' '; }
    local range serverRange floorRange floorServerRange
    range=$(range_of "${ratios[@]}")
    serverRange=$(range_of "${withServer[@]}")
    floorRange=$(range_of "${floors[@]}")
    floorServerRange=$(range_of "${floorsWithServer[@]}")
    verdict() { awk -v high="$2" -v limit="$1" 'BEGIN { print (high <= limit) ? "met" : "MISSED" }'; }
    local v1 v2
    v1=$(verdict "$programLimit" "${range##* }")
    echo "program / bare loop: ${range% *} to ${range##* }: $v1 (at most $programLimit)"
    [[ $v1 == met ]] || missed=1
    if [[ -n $serverLimit ]]; then
        v2=$(verdict "$serverLimit" "${serverRange##* }")
        echo "with each side's X server: ${serverRange% *} to ${serverRange##* }: $v2 (at most $serverLimit)"
        [[ $v2 == met ]] || missed=1
    else
        echo "with each side's X server: ${serverRange% *} to ${serverRange##* }"
    fi
    echo "floor / bare loop: ${floorRange% *} to ${floorRange##* }; with the X servers: ${floorServerRange% *} to ${floorServerRange##* }"
    echo
}
# The program's CPU over observation 1 with the diagram beside the picture, over
# its CPU without, both running at once; each round swaps their X servers.
window_cpu_with_diagram() {
    local screen=$1 limit=$2
    stop_x_session
    local display server displays=() servers=()
    x_screen=$screen start_another_x_session
    displays+=("$display") servers+=("$server")
    x_screen=$screen start_another_x_session
    displays+=("$display") servers+=("$server")
    local ratios=() withServer=() round plain shown p d line
    echo "== CPU over observation 1 at $screen full screen, with the diagram beside the picture and without ($rounds rounds)"
    for (( round = 1; round <= rounds; ++round )); do
        p=$(( round % 2 )) d=$(( 1 - round % 2 ))
        DISPLAY=${displays[$p]} "$build/twin-paradox-pace" --skip-second --x-server-pid "${servers[$p]}" \
            >"$work/plain.out" &
        plain=$!
        DISPLAY=${displays[$d]} "$build/twin-paradox-pace" --skip-second --diagram --x-server-pid "${servers[$d]}" \
            >"$work/diagram.out" &
        shown=$!
        wait "$plain" || true
        wait "$shown" || true
        line=$(awk '
            /whole observation/ { wall[FILENAME] = $3 }
            /CPU .* of one core; / { cpu[FILENAME] = $2 }
            /X server meanwhile/ { server[FILENAME] = $5 }
            END { d = ARGV[1]; p = ARGV[2]
                  printf "%.4f %.4f", (cpu[d] / wall[d]) / (cpu[p] / wall[p]),
                         ((cpu[d] + server[d]) / wall[d]) / ((cpu[p] + server[p]) / wall[p]) }' \
            "$work/diagram.out" "$work/plain.out")
        read -r ratio ratioWithServer <<<"$line"
        echo "round $round: without: $(grep -m1 'CPU .* of one core; ' "$work/plain.out" | sed 's/^ *//')"
        echo "         with:    $(grep -m1 'CPU .* of one core; ' "$work/diagram.out" | sed 's/^ *//')"
        echo "         with / without $ratio, with each side's X server $ratioWithServer"
        ratios+=("$ratio")
        withServer+=("$ratioWithServer")
    done
    local range serverRange verdict
    range=$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n '1p;$p' | paste -sd' ')
    serverRange=$(printf '%s\n' "${withServer[@]}" | sort -g | sed -n '1p;$p' | paste -sd' ')
    verdict=$(awk -v high="${range##* }" -v limit="$limit" 'BEGIN { print (high <= limit) ? "met" : "MISSED" }')
    echo "with the diagram / without: ${range% *} to ${range##* }: $verdict (at most $limit)"
    echo "with each side's X server: ${serverRange% *} to ${serverRange##* }"
    [[ $verdict == met ]] || missed=1
    echo
}

# Presenter mode's CPU while it plays, over the default run's over observation 1,
# at the same time: each presenter run plays 2 s of observation 1 from its start.
presenter_cpu_beside_default_run() {
    local limit=$1
    stop_x_session
    local display server defaultDisplay presenterDisplay
    start_another_x_session
    defaultDisplay=$display
    start_another_x_session
    presenterDisplay=$display
    local ratios=() round default run plays line
    echo "== Presenter mode playing beside the default run at 1280x1024x24, at the same time ($rounds rounds of three)"
    for (( round = 1; round <= rounds; ++round )); do
        DISPLAY=$defaultDisplay "$build/twin-paradox-pace" --skip-second >"$work/default.out" &
        default=$!
        # Past the introduction and the prompt of the default run.
        sleep 3
        plays=()
        for run in 1 2 3; do
            DISPLAY=$presenterDisplay "$build/twin-paradox-pace" --presenter >"$work/presenter.out" || true
            plays+=("$(awk '/^presenter, playing/ { for (i = 1; i <= NF; ++i) if ($i == "CPU") print $(i + 1) }' "$work/presenter.out")")
        done
        wait "$default" || true
        line=$(awk '/CPU .* of one core; / { print $4 }' "$work/default.out" | head -n1)
        echo "round $round: default run $line % of one core; presenter playing ${plays[*]} %"
        for run in "${plays[@]}"; do ratios+=("$(awk -v p="$run" -v d="$line" 'BEGIN { printf "%.4f", p / d }')"); done
    done
    local range verdict
    range=$(printf '%s\n' "${ratios[@]}" | sort -g | sed -n '1p;$p' | paste -sd' ')
    verdict=$(awk -v high="${range##* }" -v limit="$limit" 'BEGIN { print (high <= limit) ? "met" : "MISSED" }')
    echo "presenter playing / default run: ${range% *} to ${range##* }: $verdict (at most $limit)"
    [[ $verdict == met ]] || missed=1
    echo
}

if [[ $onlyPresenterCpu == true ]]; then
    presenter_cpu_beside_default_run 1.2
    exit "$missed"
fi
if [[ $onlyDiagramCpu == false ]]; then
window_cpu_beside_bare_loop 1280x1024x24 0.08 0.12
window_cpu_beside_bare_loop 1024x768x24 0.25 ""
fi
window_cpu_with_diagram 1920x1080x24 1.5
[[ $onlyWindowCpu == true || $onlyDiagramCpu == true ]] || presenter_cpu_beside_default_run 1.2

exit "$missed"
