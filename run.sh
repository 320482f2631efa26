#!/usr/bin/env bash
# Builds stickgame and starts it. Installs what is missing first.
# Says what it does: the packages it installs, the first build and its
# progress; nothing at all when everything is installed and built. A failed
# build prints the compiler's messages.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
mkdir -p build
[[ -x build/stickgame ]] || echo "building stickgame, about 15 s the first time"
if ! cmake --preset run >build/configure.log 2>&1; then
    cat build/configure.log >&2
    echo "run.sh: cmake could not configure the build (log in build/configure.log)" >&2
    exit 1
fi
# The build's own progress lines for what it makes; nothing when up to date.
source scripts/progress.sh
: >build/build.log
if ! build_step build/build.log cmake --build --preset run -j "$(nproc)"; then
    echo "run.sh: the build failed (whole log in build/build.log)" >&2
    exit 1
fi
exec build/stickgame "$@"
