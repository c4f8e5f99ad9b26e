#!/usr/bin/env bash
# Runs a test program on a fresh Xvfb screen of 1280 x 720 under openbox, as a desktop would
# show the windows. Skips (exit 77) with a line saying why where either is missing.
set -uo pipefail
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
        exit 77
    fi
done

scratch=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display and tells its number.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
if [ ! -s "$scratch/display" ]; then
    echo "Xvfb did not start:"; cat "$scratch/xvfb.log"
    exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"

HOME="$scratch" openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
# openbox has taken the screen once it names itself on the root window; a loaded machine may
# take a while.
managed=""
for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && managed=1 && break
    sleep 0.1
done
if [ -z "$managed" ]; then
    echo "openbox did not take the screen:"; cat "$scratch/openbox.log"
    exit 1
fi

# Qt's xcb platform reads the keymap through libxkbcommon-x11, which hands strndup a string
# that is not terminated within its buffer: the sanitizer's strict string checks would stop
# there, in the system's library, before the test starts. Everything else stays checked.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
QT_QPA_PLATFORM=xcb "$@"
