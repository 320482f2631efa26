#!/usr/bin/env bash
# Configures and builds the browser version in build-web/ with Emscripten;
# the site (index.html, its scripts, the atlas) lands in build-web/site/.
# Extra arguments go to the configure step (-DSTICKGAME_TESTS=ON for the
# unit tests under node and the browser tests). Prints a line for the
# configure and the build's progress lines (nothing with STICKGAME_QUIET=1);
# the whole output goes to build-web/build.log, and the compiler's messages
# are shown on failure.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/progress.sh
build=build-web
log=$build/build.log
mkdir -p "$build"
: >"$log"
# Emscripten's JavaScript optimiser finds its acorn modules only here.
export NODE_PATH=/usr/share/nodejs
build_note "$log" "configuring the browser build in $build/ (Emscripten)"
if ! build_step "$log" emcmake cmake -S . -B "$build" -DSTICKGAME_WEB=ON \
        -DCMAKE_BUILD_TYPE=Release "$@"; then
    echo "web: cmake could not configure $build/ (whole log in $log)" >&2
    exit 1
fi
build_note "$log" "building the browser version"
if ! build_step "$log" cmake --build "$build" -j "$(nproc)"; then
    echo "web: the build failed (whole log in $log)" >&2
    exit 1
fi
