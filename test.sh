#!/usr/bin/env bash
# Builds stickgame and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh --test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTICKGAME_TESTS=ON -DSTICKGAME_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
