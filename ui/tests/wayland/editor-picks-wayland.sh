#!/usr/bin/env bash
# The editor itself, started as a Wayland desktop starts it (QT_QPA_PLATFORM unset, and an X
# display beside it where there is one, as XWayland gives), takes Qt's Wayland platform, not
# xcb, and maps its window: run by weston-session.sh, as
#   editor-picks-wayland.sh EDITOR
set -euo pipefail

editor=$1
scratch=$(mktemp -d)
pid=
finish() {
    [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap finish EXIT

unset QT_QPA_PLATFORM
HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" \
    WAYLAND_DEBUG=client "$editor" 2>"$scratch/protocol.log" &
pid=$!

# A window of a title, and a picture committed to its surface: mapped.
mapped() {
    grep -q 'xdg_toplevel@[0-9]*\.set_title("' "$scratch/protocol.log" &&
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$scratch/protocol.log"
}
for _ in $(seq 100); do
    mapped && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if ! mapped; then
    echo "FAIL: the editor mapped no window within ten seconds"
    tail -20 "$scratch/protocol.log"
    exit 1
fi
platforms=$(grep -o 'platforms/libq[a-z-]*\.so' "/proc/$pid/maps" | sort -u)
if [ "$platforms" != "platforms/libqwayland-generic.so" ]; then
    echo "FAIL: the editor's platform plugins: ${platforms:-none}"
    exit 1
fi
echo "PASS: the editor took Qt's Wayland platform${DISPLAY:+ beside the X display $DISPLAY} and mapped its window"
