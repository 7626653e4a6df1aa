# Sourced by the scripts that run the program in a virtual X display.
# Gives them a scratch folder ($work) that is removed at exit with every
# process listed in $services and the program in $program, a home folder
# inside it for the caches of SDL and the X tools, now_ms, and
# start_x_session, which starts Xvfb (1280 x 1024 x 24, or the screen in
# $x_screen, as WIDTHxHEIGHTxDEPTH) and openbox (none when $x_window_manager is
# "none") and exports DISPLAY. The sourcing script defines fail MESSAGE before
# calling it, and may list more options for Xvfb in the array xvfb_options.

work=$(mktemp -d)
services=()
program=""
cleanup() {
    set +e
    if [[ -n $program ]]; then kill "$program" 2>/dev/null; fi
    for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME"
unset WAYLAND_DISPLAY
# The program speaks the locale's language: the tests read its English pictures and messages.
export LC_ALL=C
unset LANGUAGE

# Milliseconds since the epoch, for deadlines.
now_ms() { date +%s%3N; }

start_x_session() {
    Xvfb -displayfd 3 -screen 0 "${x_screen:-1280x1024x24}" -nolisten tcp ${xvfb_options[@]+"${xvfb_options[@]}"} \
        3>"$work/display" >"$work/xvfb.log" 2>&1 &
    services+=($!)
    local deadline=$(( $(now_ms) + 10000 ))
    until [[ -s $work/display ]]; do
        (( $(now_ms) < deadline )) || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$work/display")"
    [[ ${x_window_manager:-openbox} == none ]] && return
    # Desktop full screen needs a window manager.
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    services+=($!)
    deadline=$(( $(now_ms) + 10000 ))
    until xdotool get_desktop >/dev/null 2>&1; do
        (( $(now_ms) < deadline )) || { cat "$work/openbox.log"; fail "openbox did not start"; }
        sleep 0.05
    done
}
