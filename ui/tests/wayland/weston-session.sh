#!/usr/bin/env bash
# Runs a command as a client of a Weston of its own, started for it and ended after it:
#   weston-session.sh headless|seat PLUGIN_DIR COMMAND...
# headless: Weston's headless backend, as the desktops' own tests use it; it has no seat, so
# no keyboard, pointer or clipboard. seat: Weston's X11 backend in a private Xvfb, whose seat
# has a keyboard and a pointer, for the clipboard and the pointer. Either way no display of the
# machine is used. Exits 77 (skipped) with a line saying why where Weston, the X server or Qt's
# Wayland platform plugin is absent. Every wait is bounded.
set -euo pipefail

mode=$1 plugins=$2
shift 2

skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
[ -e "$plugins/platforms/libqwayland-generic.so" ] ||
    skip "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)"
[ "$mode" != seat ] || command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$runtime"
}
trap finish EXIT

# Waits up to five seconds for a file to appear; false if it does not.
appears() {
    for _ in $(seq 50); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

export XDG_RUNTIME_DIR=$runtime
socket=wayland-curedit
backend=(--backend=headless-backend.so)
if [ "$mode" = seat ]; then
    # The first free display number from 140 up, claimed by Xvfb itself.
    display=140
    while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
    pids+=($!)
    appears "/tmp/.X11-unix/X$display" || { cat "$runtime/xvfb.log"; exit 1; }
    export DISPLAY=":$display"
    backend=(--backend=x11-backend.so)
    export CUREDIT_WESTON_SEAT=1
fi
weston "${backend[@]}" --use-pixman --width=1280 --height=720 --socket="$socket" --idle-time=0 \
    --no-config --log="$runtime/weston.log" &
pids+=($!)
appears "$runtime/$socket" || { cat "$runtime/weston.log"; exit 1; }

# Under the sanitizers, addresses and undefined behaviour are checked here, leaks not: Qt's
# Wayland platform keeps objects (a copy given to its clipboard among them) until exit, held
# from a plugin unloaded by then, so no suppression can tell them from the program's. The same
# windows' leaks are checked on the offscreen platform by the other tests.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"

export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=wayland
unset QT_QPA_PLATFORMTHEME
status=0
timeout --kill-after=5 300 "$@" || status=$?
[ "$status" -eq 0 ] || { echo "== Weston's log"; cat "$runtime/weston.log"; }
exit "$status"
