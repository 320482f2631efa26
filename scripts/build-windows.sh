#!/usr/bin/env bash
# Configures and builds the Windows version in build-windows/ with mingw-w64
# (the windows preset), then packs the zip and the installer with CPack:
# build-windows/stickgame.exe (beside stick.bmp), stickgame-<v>-win64.zip
# and stickgame-<v>-win64.exe. Extra arguments go to the configure step
# (-DSTICKGAME_TESTS=OFF leaves the tests out). The build's output goes to
# build-windows/build.log and is shown only on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-windows
mkdir -p "$build"
if ! { cmake --preset windows "$@" && cmake --build "$build" -j 6 &&
       (cd "$build" && cpack); } >"$build/build.log" 2>&1; then
    grep -E "error|Error" "$build/build.log" | head -40 >&2
    echo "windows: the build failed (whole log in $build/build.log)" >&2
    exit 1
fi
