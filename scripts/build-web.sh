#!/usr/bin/env bash
# Configures and builds the browser version in build-web/ with Emscripten;
# the site (index.html, its scripts, the atlas) lands in build-web/site/.
# Extra arguments go to the configure step (-DSTICKGAME_TESTS=ON for the
# unit tests under node and the browser tests). The build's output goes to
# build-web/build.log and is shown only on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-web
mkdir -p "$build"
# Emscripten's JavaScript optimiser finds its acorn modules only here.
export NODE_PATH=/usr/share/nodejs
if ! { emcmake cmake -S . -B "$build" -DSTICKGAME_WEB=ON -DCMAKE_BUILD_TYPE=Release "$@" &&
       cmake --build "$build" -j "$(nproc)"; } >"$build/build.log" 2>&1; then
    grep -E "error|Error" "$build/build.log" | head -40 >&2
    echo "web: the build failed (whole log in $build/build.log)" >&2
    exit 1
fi
