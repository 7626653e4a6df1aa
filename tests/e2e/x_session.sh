# Sourced by the scripts that run the program in a virtual X display.
# Gives them a scratch folder ($work) that is removed at exit with every
# process listed in $services and the program in $program, a home folder
# inside it for the caches of SDL and the X tools, now_ms, and
# start_x_session, which starts Xvfb (1280 x 1024 x 24, or the screen in
# $x_screen, as WIDTHxHEIGHTxDEPTH) and openbox (none when $x_window_manager is
# "none") and exports DISPLAY. The sourcing script defines fail MESSAGE before
# calling it, and may list more options for Xvfb in the array xvfb_options.
# A session that does not come up is started again, up to three times in all.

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

# An X session that fails to come up is started again from scratch, twice
# at most: on a loaded machine a server now and then takes no connection, or
# openbox gives up on one. Each failed attempt leaves its logs on stderr.
start_x_session() {
    local attempt
    for attempt in 1 2 3; do
        local kept=${#services[@]}
        if try_x_server && try_window_manager; then return; fi
        echo "X session, attempt $attempt failed: $x_session_trouble" >&2
        cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null
        for pid in "${services[@]:kept}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
        services=("${services[@]:0:kept}")
    done
    fail "$x_session_trouble"
}

# Waits up to 10 s for COMMAND to succeed while process PID lives.
wait_while_alive() {
    local pid=$1; shift
    local deadline=$(( $(now_ms) + 10000 ))
    until "$@" >/dev/null 2>&1; do
        [[ -e /proc/$pid && $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null) != Z ]] || return 1
        (( $(now_ms) < deadline )) || return 1
        sleep 0.05
    done
}

# Starts Xvfb and exports DISPLAY once the server answers a client.
try_x_server() {
    local displayFile=$work/display
    rm -f "$displayFile" "$work/openbox.log"
    Xvfb -displayfd 3 -screen 0 "${x_screen:-1280x1024x24}" -nolisten tcp ${xvfb_options[@]+"${xvfb_options[@]}"} \
        3>"$displayFile" >"$work/xvfb.log" 2>&1 &
    services+=($!)
    x_session_trouble="Xvfb did not start"
    wait_while_alive "${services[-1]}" grep -q '^[0-9][0-9]*$' "$displayFile" || return 1
    export DISPLAY=":$(head -n1 "$displayFile")"
    x_session_trouble="Xvfb on $DISPLAY took no connection"
    wait_while_alive "${services[-1]}" xdotool getmouselocation
}

# Starts openbox, unless $x_window_manager is "none"; desktop full screen needs a window manager.
try_window_manager() {
    [[ ${x_window_manager:-openbox} == none ]] && return
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    services+=($!)
    x_session_trouble="openbox did not start"
    wait_while_alive "${services[-1]}" xdotool get_desktop
}
