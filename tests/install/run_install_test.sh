#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a desktop gets:
# exactly the listed files (and the web page when the build has one), a valid
# desktop entry and AppStream metadata naming only the addresses given, icons
# at their sizes, man pages that render, and every option's output and exit
# status of the installed programs in a virtual X display.
#   run_install_test.sh BUILD_DIR XWD_PROBE VERSION [OUTPUT_DIR]
set -euo pipefail

build=$(realpath "$1")
probe=$(realpath "$2")
version=$3
output=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/build_settings.sh"
app_id=org.solvarimex.TwinParadox

for tool in desktop-file-validate appstreamcli man Xvfb openbox xdotool xwd wmctrl; do
    command -v "$tool" >/dev/null || { echo "install test: $tool is not installed (run scripts/setup.sh)"; exit 1; }
done

fail() {
    echo "install test FAILED: $*"
    exit 1
}
step() { echo "install test: $*"; }

# Xvfb's audit log names every client that connects, so a refused option can be
# shown to have opened no window.
xvfb_options=(-audit 4)
source "$here/../e2e/x_session.sh"
[[ -n $output ]] || output=$work/output
mkdir -p "$output"
root=$work/root

step "cmake --install into a scratch DESTDIR"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
expected_files >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" || fail "the installed files differ from tests/install/installed_files.txt"
page=$(built_page)
if [[ -n $page ]]; then
    cmp "$page" "$root/$page_path" || fail "the installed $page_path is not $page"
    step "the web page: $page"
fi
[[ -x $root/usr/bin/twin-paradox && -x $root/usr/bin/twin-paradox-gif ]] || fail "the programs are not executable"

step "desktop-file-validate, appstreamcli validate --no-net"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
# Only the addresses the build was given: no homepage or screenshot is assumed.
for setting in "TWIN_HOMEPAGE url" "TWIN_SCREENSHOT_URL image"; do
    read -r name element <<<"$setting"
    value=$(build_setting "$name")
    named=$(sed -n "s|.*<$element[^>]*>\(.*\)</$element>.*|\1|p" "$metainfo")
    [[ $named == "$value" ]] || fail "the metadata names \"$named\" as its $element, $name is \"$value\""
done

step "icon sizes"
for size in 16 22 24 32 48 64 128 256; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
    # The PNG header: width and height as 32-bit big-endian numbers from byte 16.
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg
head -c 4 "$svg" | grep -q '^<svg' && tail -n1 "$svg" | grep -q '^</svg>$' || fail "$svg is not an SVG picture"

step "man -l"
for page in twin-paradox twin-paradox-gif; do
    rendered=$work/$page.txt
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >"$rendered" 2>"$work/man.err" ||
        fail "man -l $page: $(cat "$work/man.err")"
    [[ ! -s $work/man.err ]] || fail "man -l $page warns: $(cat "$work/man.err")"
    grep -q "^NAME" "$rendered" && grep -Eq "^ *$page +- " "$rendered" && grep -q "$version" "$rendered" ||
        fail "man -l $page: no NAME line or version in: $(head -n 12 "$rendered")"
done

start_x_session
program_binary=$root/usr/bin/twin-paradox

# Runs a command line and checks its exit status, its standard output (exactly,
# or "" for none) and its standard error (a pattern for one line, or "" for none).
check_command() {
    local status=$1 expected_out=$2 error_pattern=$3; shift 3
    local shown actual=0 deadline=$(( $(now_ms) + 10000 ))
    shown="$(basename "$1") ${*:2}"
    # Started straight from the shell, so that $! is the program's own pid.
    "$@" >"$work/out" 2>"$work/err" </dev/null &
    local pid=$!
    while [[ -e /proc/$pid && $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) != Z ]]; do
        (( $(now_ms) < deadline )) || { kill "$pid"; fail "$shown: still running after 10 s"; }
        sleep 0.01
    done
    wait "$pid" || actual=$?
    [[ $actual == "$status" ]] || fail "$shown: exit status $actual, expected $status; stderr: $(cat "$work/err")"
    [[ "$(cat "$work/out")" == "$expected_out" ]] || fail "$shown: stdout is: $(cat "$work/out")"
    if [[ -z $error_pattern ]]; then
        [[ ! -s $work/err ]] || fail "$shown: stderr is: $(cat "$work/err")"
    else
        [[ $(wc -l <"$work/err") == 1 ]] && grep -Eq -- "$error_pattern" "$work/err" ||
            fail "$shown: stderr should be one line matching $error_pattern, is: $(cat "$work/err")"
    fi
    # The audit line reads "client N connected from local host ( uid=... pid=PID )".
    ! grep -q "connected from .* pid=$pid )" "$work/xvfb.log" || fail "$shown: connected to the X display"
    echo "install test: $shown: exit status $actual, no window"
}

step "options of the installed programs"
help_text=$("$program_binary" --help)
for shown in "Usage: twin-paradox [OPTIONS]" "-h,--help" "--version" "--window" "--speed BETA"; do
    grep -qF -- "$shown" <<<"$help_text" || fail "--help does not show \"$shown\": $help_text"
done
check_command 0 "$help_text" "" "$program_binary" --help
check_command 0 "$help_text" "" "$program_binary" -h
check_command 0 "twin-paradox $version" "" "$program_binary" --version
check_command 2 "" '^twin-paradox: .*--fullscreen' "$program_binary" --fullscreen
check_command 2 "" '^twin-paradox: .*-x' "$program_binary" -x
check_command 2 "" '^twin-paradox: --speed: "2" lies outside 0\.1 to 0\.9999' "$program_binary" --speed 2
check_command 2 "" '^twin-paradox: --speed: "half" is not a number' "$program_binary" --window --speed half
check_command 2 "" '^twin-paradox: --speed: .*missing' "$program_binary" --speed
check_command 2 "" '^twin-paradox: .*0\.5' "$program_binary" 0.5
for flag in --window=no --window=1 --window=false --presenter=0; do
    check_command 2 "" "^twin-paradox: ${flag%%=*} takes no value \\(see --help\\)\$" "$program_binary" "$flag"
done
check_command 2 "" '^twin-paradox: --speed is given more than once' "$program_binary" --speed 0.5 --speed=0.6
check_command 2 "" '^twin-paradox: --window is given more than once' "$program_binary" --window --window
check_command 2 "" '^twin-paradox: "--window" follows "--", but the program takes only options' "$program_binary" -- --window
check_command 2 "" '^twin-paradox: --speed: no number was given' "$program_binary" --speed ""
# The language: --lang, else the locale's (this script runs in LC_ALL=C, English).
check_command 2 "" '^twin-paradox: --lang: "xx" is not a language of the program \(en, .*de.*\) \(see --help\)$' \
    "$program_binary" --lang xx
german_help=$(LC_ALL= LANG=de_DE.UTF-8 "$program_binary" --help)
grep -q '^Aufruf: twin-paradox \[OPTIONEN\]' <<<"$german_help" || fail "LANG=de_DE.UTF-8 --help: $german_help"
[[ $("$program_binary" --lang de --help) == "$german_help" ]] || fail "--lang de --help differs from LANG=de_DE.UTF-8 --help"
[[ $(LC_ALL= LANG=de_DE.UTF-8 "$program_binary" --lang en --help) == "$help_text" ]] ||
    fail "--lang en --help in a German locale is not the English help"
check_command 2 "" '^twin-paradox: --speed: "2" liegt nicht zwischen 0,1 und 0,9999 \(siehe --help\)$' \
    "$program_binary" --lang de --speed 2
check_command 2 "" '^twin-paradox: --speed: "2" lies outside 0\.1 to 0\.9999' env LC_ALL=C LANGUAGE=de "$program_binary" --speed 2

gif=$root/usr/bin/twin-paradox-gif
gif_help=$("$gif" --help)
grep -q '^usage: twin-paradox-gif ' <<<"$gif_help" || fail "twin-paradox-gif --help: $gif_help"
check_command 0 "$gif_help" "" "$gif" --help
check_command 0 "twin-paradox-gif $version" "" "$gif" --version
check_command 2 "" '^twin-paradox-gif: unknown option --fps' "$gif" --fps 10 0.5 out.gif
check_command 2 "" '^twin-paradox-gif: speed "2" ' "$gif" 2 "$work/out.gif"
check_command 0 "$gif_help" "" "$gif" --scale=2 0.5 "$work/out.gif" --help
check_command 2 "" '^twin-paradox-gif: --scale is given more than once$' "$gif" --scale 2 --scale 3 0.5 "$work/out.gif"
check_command 2 "" '^twin-paradox-gif: --from is given more than once$' "$gif" --from 1 --from 2 0.5 "$work/out.gif"
check_command 2 "" '^twin-paradox-gif: the clip .* is shorter than one frame' "$gif" --to 1e-300 0.5 "$work/out.gif"
check_command 2 "" '^twin-paradox-gif: the clip .* is shorter than one frame' "$gif" --from 1e-10 --to 2e-10 0.5 "$work/out.gif"
[[ ! -e $work/out.gif ]] || fail "a refused twin-paradox-gif wrote $work/out.gif"

# Help and the version on a full disk: status 1 and one line, as coreutils give.
for command in "$program_binary --help" "$program_binary --version" "$gif --help" "$gif --version"; do
    status=0
    $command >/dev/full 2>"$work/err" || status=$?
    [[ $status == 1 && $(wc -l <"$work/err") == 1 ]] &&
        grep -Eq "^twin-paradox(-gif)?: write error: No space left on device\$" "$work/err" ||
        fail "$(basename "$command") >/dev/full: exit status $status, stderr: $(cat "$work/err")"
    echo "install test: $(basename "$command") >/dev/full: exit status 1, one line"
done

# The window: observation 1 at once with --speed, in a window with --window.
title="SOLVARiMEX: the TWIN PARADOX"
header=(text 3 35 11 "(v = 0.50c)")
expect_header() {
    local what=$1 shot=$work/shot.xwd result="" deadline=$(( $(now_ms) + 10000 )) area=()
    while :; do
        [[ -e /proc/$program ]] || fail "$what: the program ended; stderr: $(cat "$work/stderr")"
        eval "$(xdotool getwindowgeometry --shell "$window")"
        area=(--window "$X" "$Y" "$WIDTH" "$HEIGHT")
        xwd -root -silent >"$shot"
        result=$("$probe" "$shot" "${area[@]}" "${header[@]}" 2>&1) && return 0
        (( $(now_ms) < deadline )) || break
        sleep 0.05
    done
    "$probe" "$shot" "${area[@]}" --png "$output/${what// /_}.png" >/dev/null 2>&1 || true
    fail "$what: $result (screen kept in $output)"
}
run_window() {
    local what=$1; shift
    step "$what"
    "$program_binary" "$@" >/dev/null 2>"$work/stderr" &
    program=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) ||
        fail "$what: no window titled \"$title\" appeared"
    expect_header "$what"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    echo "install test: $what: observation 1 shown at once in ${WIDTH}x$HEIGHT"
}
close_window() {
    local what=$1 actual=0
    wmctrl -i -c "$window"
    local deadline=$(( $(now_ms) + 3000 ))
    while [[ -e /proc/$program && $(cut -d' ' -f3 "/proc/$program/stat" 2>/dev/null) != Z ]]; do
        (( $(now_ms) < deadline )) || fail "$what: still running 3 s after its window was closed"
        sleep 0.02
    done
    wait "$program" || actual=$?
    program=""
    [[ $actual == 0 ]] || fail "$what: exit status $actual after closing the window; stderr: $(cat "$work/stderr")"
}

run_window "--speed 0.5" --speed 0.5
(( WIDTH == 1280 && HEIGHT == 1024 )) || fail "--speed 0.5: the window is ${WIDTH}x$HEIGHT, not the full screen"
close_window "--speed 0.5"
run_window "--window --speed 0.5" --window --speed 0.5
(( WIDTH % 640 == 0 && HEIGHT % 480 == 0 && WIDTH / 640 == HEIGHT / 480 && WIDTH < 1280 )) ||
    fail "--window: the window is ${WIDTH}x$HEIGHT, not a whole-number multiple of 640x480 smaller than the screen"
close_window "--window --speed 0.5"

step "all checks passed"
