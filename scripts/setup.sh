#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into build/. Run by ./run, ./test, ./bench and ./fuzz; with --packages it only
# installs.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-dejavu-core
    qt6-l10n-tools qt6-tools-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick openbox x11-utils
    weston qt6-wayland wl-clipboard
    clang libclang-rt-14-dev clang-format
    libpng-dev zlib1g-dev libxcursor-dev adwaita-icon-theme dmz-cursor-theme
    dpkg-dev file lintian appstream
    python3
    qt6-wayland
    # The desktops' cursor theme settings, tested in a scratch session.
    dbus dbus-daemon dconf-gsettings-backend libglib2.0-bin gsettings-desktop-schemas
    cinnamon-desktop-data mate-settings-daemon-common xfconf libkf5config-bin x11-xserver-utils
    # Windows' setup API and user32, for what a built scheme becomes there, and the compiler
    # of the Windows probe that asks them.
    wine wine64 gcc-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

[ "${1:-}" = "--packages" ] && exit 0

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$jobs"
