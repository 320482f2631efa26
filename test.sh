#!/usr/bin/env bash
# Builds stickgame and runs every check, in this order:
#   install    the packages that are missing (scripts/install-deps.sh --test)
#   main       build/ with the normal compiler, the whole CTest suite (which
#              replays the fuzz seed corpus as fuzz.corpus, and plays the game
#              under Xvfb and, on Wayland, under a headless sway)
# Each build folder comes from a preset in CMakePresets.json: test (build/),
# asan (build-asan/), fuzz (build-fuzz/) and windows (build-windows/); run.sh
# uses run (build/).
#   static     clang-tidy and cppcheck (scripts/static-checks.sh)
#   sanitize   build-asan/ with ASan and UBSan, its suite (scripts/sanitize.sh)
#   fuzz       a minute of libFuzzer on the texture loader (scripts/fuzz.sh)
#   web        build-web/ with Emscripten (scripts/build-web.sh): the unit
#              tests of the plain rooms under node, the page in headless
#              Chromium, the game in headless Chromium and Firefox ESR
#   windows    build-windows/ with mingw-w64 (scripts/build-windows.sh): the
#              .exe, its zip and installer; then under Wine in Xvfb
#              (scripts/windows-tests.sh) the cross-built unit tests and the
#              conformance suite on the Win32 window, the game in its window,
#              and the installer
# Every stage runs even when one before it failed (except after a failed
# install); the script ends non-zero if any failed. Build logs go to
# <folder>/build.log and are shown only on failure.
set -uo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)
passed=()
failed=()

# Runs one stage by name and records how it went.
stage() {
    local name=$1
    shift
    echo "== $name"
    if "$@"; then
        passed+=("$name")
    else
        failed+=("$name")
        echo "== $name FAILED"
    fi
}

# The main build and its whole suite; ctest's summary is kept for the end.
main_suite() {
    mkdir -p build
    if ! { cmake --preset test && cmake --build --preset test -j "$jobs"; } >build/build.log 2>&1; then
        grep -E "error|Error" build/build.log | head -40 >&2
        echo "main: the build failed (whole log in build/build.log)" >&2
        return 1
    fi
    ctest --preset test -j "$jobs" >build/ctest.log 2>&1
    local code=$?
    grep -vE "^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |Start +[0-9]+: )" build/ctest.log | tail -n 40
    return $code
}

# The browser build and its suite: node unit tests, headless Chromium and Firefox.
web_suite() {
    scripts/build-web.sh -DSTICKGAME_TESTS=ON || return 1
    ctest --test-dir build-web --output-on-failure -j "$jobs" >build-web/ctest.log 2>&1
    local code=$?
    grep -vE "^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed |Start +[0-9]+: )" build-web/ctest.log | tail -n 40
    return $code
}

# The Windows build and its suites under Wine.
windows_suite() {
    scripts/build-windows.sh -DSTICKGAME_TESTS=ON || return 1
    scripts/windows-tests.sh
}

if ! scripts/install-deps.sh --test; then
    echo "install: scripts/install-deps.sh failed" >&2
    exit 1
fi
stage main main_suite
stage static scripts/static-checks.sh build
stage sanitize scripts/sanitize.sh
stage fuzz scripts/fuzz.sh 60
stage web web_suite
stage windows windows_suite

echo
echo "main suite: $(grep -E "tests passed" build/ctest.log 2>/dev/null || echo "did not run")"
echo "web suite: $(grep -E "tests passed" build-web/ctest.log 2>/dev/null || echo "did not run")"
echo "windows suite: $(grep -E "tests passed" build-windows/ctest.log 2>/dev/null || echo "did not run")"
echo "${#passed[@]} passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
[[ ${#failed[@]} -eq 0 ]]
