#!/usr/bin/env bash
# The Windows version's tests (run by ./test.sh's windows stage), once
# scripts/build-windows.sh has built it: in a Wine session
# (scripts/wine-session.sh), the cross-built unit tests and the conformance
# suite on the Win32 window through ctest, the game in its window
# (tests/windows/game_test.py) and the installer (installer_test.py).
set -uo pipefail
cd "$(dirname "$0")/.."
build=build-windows

# All three run even when one fails; the result says whether any did.
suites() {
    local code=0
    ctest --test-dir "$build" --output-on-failure --timeout 120 -j 6 >"$build/ctest.log" 2>&1 || code=1
    grep -vE "^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |Start +[0-9]+: )" "$build/ctest.log" |
        tail -n 30
    python3 tests/windows/game_test.py "$build" assets || code=1
    python3 tests/windows/installer_test.py "$build"/stickgame-*-win64.exe || code=1
    return $code
}

if [[ "${1:-}" == "--inside" ]]; then
    suites
    exit
fi
exec scripts/wine-session.sh "$0" --inside
