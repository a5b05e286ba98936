# A desktop of a test's own, sourced by the desktop tests: a scratch prefix and
# XDG folders, an Xvfb on a free display, a window manager (openbox, xfwm4, or sway
# with XWayland), and the helpers that read and drive windows as a person would
# (xdotool, xprop, xwininfo, import).
# Everything started is ended on exit, whatever way the test ends.
#
# Before sourcing: build (the build folder) and out (the output folder).

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
export T98_PREFIX=$work/prefix
# The menus and types the install makes go to a desktop of the run, not the user's.
export XDG_DATA_HOME=$work/desktop/data XDG_CONFIG_HOME=$work/desktop/config
unset T98_DISPLAY T98_SNAPSHOTS T98_FAULTS T98_SCREEN T98_SCALE DISPLAY
export T98_TIME_SCALE=0

pids=()
finish() {
    local status=$?
    # Each in turn, the server last and waited for: a display number is free again only once it is gone.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
    exit $status
}
trap finish EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Waits up to 30 s for a visible window whose name is exactly $1; prints its id.
window_named() {
    for _ in $(seq 300); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window named '$1'" >&2
    return 1
}
gone() {  # gone NAME: no visible window of that name within 10 s
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
geometry() {  # geometry ID: "x y width height" on the screen
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
has_state() { xprop -id "$1" _NET_WM_STATE | grep -q "$2"; }
eventually() {  # eventually COMMAND...: true within 10 s (the program answers a click when it gets to it)
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
placed_at() { [ "$(geometry "$1" | cut -d' ' -f1-2)" = "$2 $3" ]; }
transient_for() { [ "$(xprop -id "$1" WM_TRANSIENT_FOR | awk '{print $NF}')" = "$(printf '0x%x' "$2")" ]; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
shot() { import -window root "$out/$1"; }
same_pixels() {  # same_pixels PNG X1 Y1 X2 Y2 ...: every point shows the same colour
    local png=$1 first
    shift
    first=$(pixel "$png" "$1" "$2")
    while [ $# -ge 2 ]; do
        [ "$(pixel "$png" "$1" "$2")" = "$first" ] || return 1
        shift 2
    done
}
click() {  # click WINDOW X Y: a real press and release at a point of the window
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# start_xvfb SCREEN [XVFB_ARGS...]: an Xvfb with one screen (e.g. 1024x768x24) on a free
# display from 100 up (low numbers are a desktop's own); the server writes its number to
# fd 3 once it accepts clients, and exits when the number is taken.
start_xvfb() {
    local screen=$1 n
    shift
    for n in $(seq 100 299); do
        [ -e "/tmp/.X$n-lock" ] && continue
        rm -f "$work/ready"
        Xvfb ":$n" -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$work/ready" >"$out/xvfb.log" 2>&1 &
        local xvfb=$!
        while kill -0 "$xvfb" 2>/dev/null && [ ! -s "$work/ready" ]; do sleep 0.1; done
        if [ -s "$work/ready" ]; then
            pids+=($xvfb)
            export DISPLAY=:$n
            return 0
        fi
    done
    echo "no free display for Xvfb" >&2
    exit 1
}

# start_window_manager WM: openbox, or xfwm4 with its compositor (on a D-Bus session of its
# own), on $DISPLAY; or sway, headless, whose XWayland becomes $DISPLAY. Waited for until it
# manages a window: a map request sent while it starts up can be lost, so a probe window is
# mapped until one is managed.
start_window_manager() {
    case $1 in
    openbox)
        openbox --sm-disable >"$out/openbox.log" 2>&1 &
        pids+=($!) ;;
    xfwm4)
        start_session_bus
        # No accessibility bus for the window manager's own toolkit: nothing it would start outlives the test.
        NO_AT_BRIDGE=1 xfwm4 --compositor=on --sm-client-disable >"$out/xfwm4.log" 2>&1 &
        pids+=($!) ;;
    sway) start_sway ;;
    *) echo "unknown window manager '$1'" >&2; exit 1 ;;
    esac
    local wm_ready="" probe id
    for _ in $(seq 20); do
        xmessage -name t98-probe probe >/dev/null 2>&1 &
        probe=$!
        for _ in $(seq 20); do
            id=$(xdotool search --onlyvisible --classname '^t98-probe$' 2>/dev/null | head -1) || true
            [ -n "$id" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q Normal && wm_ready=1 && break
            sleep 0.1
        done
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
        [ -n "$wm_ready" ] && break
    done
    [ -n "$wm_ready" ] || { echo "the window manager did not start" >&2; exit 1; }
}

start_session_bus() {
    dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
    pids+=($(cat "$work/bus.pid"))
    export DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
}

# sway with no screen or input devices of its own; its XWayland lets the test's X clients in.
# sway refuses to run as root: root runs it as nobody.
start_sway() {
    local sway=$work/sway as=()
    mkdir -p "$sway/runtime"
    if [ "$(id -u)" -eq 0 ]; then
        chmod o+x "$work"
        chown -R nobody "$sway"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    printf '%s\n' 'xwayland enable' 'output HEADLESS-1 resolution 1024x768 position 0 0' \
        "exec sh -c 'xhost +si:localuser:$(id -un) && echo \"\$DISPLAY\" > $sway/display'" >"$sway/config"
    "${as[@]}" env HOME="$sway" XDG_RUNTIME_DIR="$sway/runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway -c "$sway/config" >"$out/sway.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$sway/display" ] && break; sleep 0.1; done
    [ -s "$sway/display" ] || { echo "sway started no XWayland" >&2; exit 1; }
    export DISPLAY=$(cat "$sway/display")
}

# start_progman: the Program Manager server of the test's prefix, ended with the test.
start_progman() {
    "$build/tools/progman/progman" --with-parent >"$out/progman.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do grep -q serving "$out/progman.log" && break; sleep 0.1; done
}
