#!/usr/bin/env bash
# Builds the Debian package as a distribution would, in a tree of its own configured without
# tests and benchmarks (so without GoogleTest; default build-package/), and checks it: the
# files it installs, the icon sizes, stripped binaries without a run path, its dependencies,
# that the versions in the changelog and the AppStream metadata are the package's, then
# lintian (no error allowed; warnings are shown) and appstreamcli validate, each when
# installed.
#
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-package}
jobs=$(nproc 2>/dev/null || echo 2)

fail() { echo "check-package: $*" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCUREDIT_BUILD_TESTS=OFF \
    -DCUREDIT_BUILD_BENCH=OFF >/dev/null
build=$(cd "$build" && pwd)
! grep -q '^GTest_DIR:' "$build/CMakeCache.txt" || fail "the package's build looked for GoogleTest"
cmake --build "$build" -j "$jobs" >/dev/null

rm -f "$build"/curedit_*.deb
if ! log=$(cd "$build" && cpack -G DEB 2>&1); then
    echo "$log" >&2
    exit 1
fi
debs=("$build"/curedit_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "check-package: no package built" >&2; exit 1; }
deb=${debs[0]}

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "curedit_${version}_${arch}.deb" ] || fail "unexpected name $(basename "$deb")"

id=org.curedit.curedit
expected=(
    usr/bin/curedit
    usr/libexec/curedit/curedit-editor
    usr/share/applications/$id.desktop
    usr/share/metainfo/$id.metainfo.xml
    usr/share/man/man1/curedit.1.gz
    usr/share/doc/curedit/copyright
    usr/share/doc/curedit/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's#^\./##')
for file in "${expected[@]}"; do
    grep -qx "$file" <<<"$listing" || fail "$file is missing from the package"
done
echo "check-package: $(basename "$deb") holds the ${#expected[@]} expected files"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"

for binary in usr/bin/curedit usr/libexec/curedit/curedit-editor; do
    file "$work/$binary" | grep -q ', stripped' || fail "$binary is not stripped"
    ! readelf -d "$work/$binary" | grep -qE '\((RUNPATH|RPATH)\)' || fail "$binary has a run path"
done
for size in 16 32 48 64 128 256; do
    file "$work/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon has another size"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in qt6-qpa-plugins qt6-translations-l10n libxcursor1 libqt6widgets6 libpng16-16 libc6; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
grep -qx 'Exec=curedit %f' "$work/usr/share/applications/$id.desktop" ||
    fail "the desktop entry does not pass the file to curedit"
# Both languages: English, and today's Russian beside it.
for key in Name GenericName Comment; do
    grep -q "^$key=[A-Za-z]" "$work/usr/share/applications/$id.desktop" ||
        fail "the desktop entry has no English $key"
    grep -q "^$key\[ru\]=" "$work/usr/share/applications/$id.desktop" ||
        fail "the desktop entry has no Russian $key"
done
for element in name summary p; do
    grep -q "<$element xml:lang=\"ru\">" "$work/usr/share/metainfo/$id.metainfo.xml" ||
        fail "the AppStream metadata has no Russian $element"
done

gzip -dc "$work/usr/share/doc/curedit/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$changelog_version" = "$version" ] || fail "changelog is at $changelog_version, the package at $version"
grep -q "<release version=\"$version\"" "$work/usr/share/metainfo/$id.metainfo.xml" ||
    fail "the AppStream metadata has no release $version"

if command -v lintian >/dev/null; then
    status=0
    report=$(lintian --pedantic "$deb" 2>&1) || status=$?
    # lintian warns when run as root, as the set-up runs; that line is not about the package.
    report=$(grep -v '^running with root privileges' <<<"$report" || true)
    [ -z "$report" ] || echo "$report"
    [ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
    echo "check-package: lintian reports no error"
else
    echo "check-package: lintian is not installed; skipped"
fi

if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$work/usr/share/metainfo/$id.metainfo.xml"
else
    echo "check-package: appstreamcli is not installed; skipped"
fi
