#!/usr/bin/env bash
# Builds stickgame and starts it. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTICKGAME_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
if [[ ! -x build/stickgame ]]; then
    echo "The game world is built, but the window is not built yet: there is nothing to start."
    exit 1
fi
exec build/stickgame "$@"
