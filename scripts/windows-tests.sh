#!/usr/bin/env bash
# The Windows version's tests (run by ./test.sh's windows stage), once
# scripts/build-windows.sh has built it: in a Wine session
# (scripts/wine-session.sh), the cross-built unit tests and the conformance
# suite on the Win32 window through ctest, the game in its window
# (tests/windows/game_test.py) and the installer (installer_test.py). The
# runs the game records there must play in step on the Linux build's null
# backend too: that game is built first, as a player builds it (the run
# preset), in build-windows/native/.
# Each suite's output goes to its log (build-windows/ctest.log, native.log,
# game_test.log, installer_test.log); a suite that passes prints one line,
# one that fails its output too (ctest's without the tests that passed).
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/logs.sh
build=build-windows

# Runs one suite with its output in LOG: a line when it passes, the whole
# log when it fails.
suite() {
    local what=$1 log=$2 counts
    shift 2
    if "$@" >"$log" 2>&1; then
        counts=$(counts_of "$log")
        echo "windows: $what passed${counts:+ ($counts)}"
        return 0
    fi
    if [[ $log == */ctest.log ]]; then
        ctest_failures "$log"
    else
        cat "$log"
    fi
    counts=$(counts_of "$log")
    echo "windows: $what FAILED${counts:+ ($counts)}; whole log in $log"
    return 1
}

# The Linux build's null game, which plays the runs recorded under Wine.
native_null_game() {
    cmake --preset run -B "$build/native" &&
        cmake --build "$build/native" -j 6 --target stickgame_null
}

# All run even when one fails; the result says whether any did.
suites() {
    local code=0
    suite "unit tests and the window conformance suite" "$build/ctest.log" \
        ctest --test-dir "$build" --output-on-failure --timeout 120 -j 6 || code=1
    suite "the Linux build's null game built" "$build/native.log" native_null_game || code=1
    suite "the game in its window" "$build/game_test.log" \
        python3 tests/windows/game_test.py "$build" assets "$build/native/stickgame_null" -v ||
        code=1
    suite "the installer" "$build/installer_test.log" \
        python3 tests/windows/installer_test.py "$build"/stickgame-*-win64.exe -v || code=1
    return $code
}

if [[ "${1:-}" == "--inside" ]]; then
    suites
    exit
fi
exec scripts/wine-session.sh "$0" --inside
