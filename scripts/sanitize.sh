#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehavior-
# Sanitizer in build-asan/ (the asan preset) and runs it (leaks reported). It builds with clang,
# so the main build (g++) and this one keep the code warning-free with both.
# Tests labelled e2e or soak are left out: they run for minutes and gain
# nothing under ASan that the main run does not check. So is the package
# test: a package of the sanitized build is not one anybody installs. The bad-input cases
# under valgrind are left out too (valgrind cannot run an ASan program).
#
# The bad-input cases that show a real window (badinput.shows.*) run with
# leak checking off: at exit SDL unloads X11 libraries it opened itself, and
# two blocks those keep for the process's life are then reported with frames
# LeakSanitizer cannot name, so no suppression can single them out. Memory
# errors are still caught there. SDL's renderer is held to its software one so
# that no GL driver is loaded into the sanitized program.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/logs.sh
jobs=$(nproc)
build=build-asan
log=$build/build.log
mkdir -p "$build"

export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_RENDER_DRIVER=software
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/stickgame-asan"

if ! { cmake --preset asan && cmake --build --preset asan -j "$jobs"; } >"$log" 2>&1; then
    grep -E "error|Error" "$log" | head -40 >&2
    echo "sanitizers: the build failed (whole log in $log)" >&2
    exit 1
fi
status=0
# Runs ctest with the given arguments; prints its verdict, or the failures.
run_tests() {
    local out=$build/ctest-$1.log
    shift
    if ctest --preset asan -j "$jobs" "$@" >"$out" 2>&1; then
        grep -E "tests passed" "$out"
    else
        ctest_failures "$out"
        status=1
    fi
}
run_tests suite -LE "e2e|soak|package" -E "^badinput\.(valgrind|shows)\."
ASAN_OPTIONS=detect_leaks=0 run_tests window -R "^badinput\.shows\."
exit $status
