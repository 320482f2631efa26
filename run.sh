#!/usr/bin/env bash
# Builds stickgame and starts it. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset run >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
exec build/stickgame "$@"
