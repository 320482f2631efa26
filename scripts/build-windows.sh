#!/usr/bin/env bash
# Configures and builds the Windows version in build-windows/ with mingw-w64
# (the windows preset), then packs the zip and the installer with CPack:
# build-windows/stickgame.exe (beside stick.bmp), stickgame-<v>-win64.zip
# and stickgame-<v>-win64.exe. Extra arguments go to the configure step
# (-DSTICKGAME_TESTS=OFF leaves the tests out). Prints a line for the
# configure and for the packing and the build's progress lines (nothing with
# STICKGAME_QUIET=1); the whole output goes to build-windows/build.log, and
# the compiler's or CPack's messages are shown on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
build=build-windows
log=$build/build.log
mkdir -p "$build"
: >"$log"

# CPack packs from inside the build folder.
pack() {
    (cd "$build" && cpack)
}

build_note "$log" "configuring the Windows build in $build/ (mingw-w64)"
if ! build_step "$log" cmake --preset windows "$@"; then
    echo "windows: cmake could not configure $build/ (whole log in $log)" >&2
    exit 1
fi
build_note "$log" "building the Windows version"
if ! build_step "$log" cmake --build "$build" -j 6; then
    echo "windows: the build failed (whole log in $log)" >&2
    exit 1
fi
build_note "$log" "packing the zip and the installer (cpack)"
if ! build_step "$log" pack; then
    echo "windows: cpack could not pack the zip and the installer (whole log in $log)" >&2
    exit 1
fi
