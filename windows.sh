#!/usr/bin/env bash
# Builds the Windows version into build-windows/ with mingw-w64:
#   build-windows/stickgame.exe            the game (beside stick.bmp)
#   build-windows/stickgame-1.0-win64.zip  stickgame.exe, stick.bmp, README.txt
#   build-windows/stickgame-1.0-win64.exe  the installer
# The .exe is linked statically: it needs only the DLLs every Windows has.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh --windows
# A player's build leaves the tests out; a build folder that test.sh made
# keeps its own choice.
options=()
[[ -f build-windows/CMakeCache.txt ]] || options=(-DSTICKGAME_TESTS=OFF)
scripts/build-windows.sh "${options[@]}"
echo "Built the Windows version in build-windows/:"
ls -l build-windows/stickgame.exe build-windows/stickgame-*-win64.zip build-windows/stickgame-*-win64.exe
