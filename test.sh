#!/usr/bin/env bash
# Builds stickgame and runs every check, in this order:
#   install    the packages that are missing (scripts/install-deps.sh --test)
#   main       build/ with the normal compiler, the whole CTest suite (which
#              replays the fuzz seed corpus as fuzz.corpus, and plays the game
#              under Xvfb and, on Wayland, under a headless sway)
#   static     the include rules of the layout, clang-tidy, cppcheck and
#              clang-format (scripts/static-checks.sh)
#   sanitize   build-asan/ with ASan and UBSan, its suite (scripts/sanitize.sh)
#   fuzz       a minute of libFuzzer, half on the texture loader, half on
#              the replay file's reader (scripts/fuzz.sh)
#   web        build-web/ with Emscripten (scripts/build-web.sh): the unit
#              tests of the plain rooms under node, the page in headless
#              Chromium, the game in headless Chromium and Firefox ESR
#   windows    build-windows/ with mingw-w64 (scripts/build-windows.sh): the
#              .exe, its zip and installer; then under Wine in Xvfb
#              (scripts/windows-tests.sh) the cross-built unit tests and the
#              conformance suite on the Win32 window, the game in its window
#              (its recorded run played on the Linux build's null game too,
#              built for it in build-windows/native/), and the installer
# Each build folder comes from a preset in CMakePresets.json: test (build/),
# asan (build-asan/), fuzz (build-fuzz/) and windows (build-windows/); run.sh
# uses run (build/). build-web/ is configured by scripts/build-web.sh.
# Every stage runs even when one before it failed (except after a failed
# install); the script ends non-zero if any failed.
#
# What it prints: each stage's name as it starts and its result and time as
# it ends ("== main passed in 1m 52s: 445 tests"), and every 25 s while it
# runs a line on how far it is, read from the logs it writes ("   main, 1m
# 15s: testing, 312 of 445 done (running e2e.play, soak.random)"); at the end
# a summary of every stage. A stage's own output goes to its log,
# <folder>/stage-<name>.log (build/stage-static.log for the static checks),
# and is shown only when the stage fails; the tools' logs are beside it
# (build.log, ctest.log, ...).
set -uo pipefail
cd "$(dirname "$0")"
source scripts/progress.sh
source scripts/logs.sh
jobs=$(nproc)
tick=25
# The build scripts print only their failures; the ticker says how far they are.
export STICKGAME_QUIET=1
names=() results=() times=() counts=()
failed=()
ticker_pid=""

# Runs ctest with the arguments after LOG, its output in LOG; prints the
# failures when any test failed.
ctest_suite() {
    local log=$1
    shift
    ctest "$@" >"$log" 2>&1 && return 0
    ctest_failures "$log"
    echo "the suite failed (whole log in $log)"
    return 1
}

# The main build and its whole suite.
main_suite() {
    local log=build/build.log
    : >"$log"
    if ! build_step "$log" cmake --preset test; then
        echo "main: cmake could not configure build/ (whole log in $log)"
        return 1
    fi
    if ! build_step "$log" cmake --build --preset test -j "$jobs"; then
        echo "main: the build failed (whole log in $log)"
        return 1
    fi
    ctest_suite build/ctest.log --preset test -j "$jobs"
}

# The browser build and its suite: node unit tests, headless Chromium and Firefox.
web_suite() {
    scripts/build-web.sh -DSTICKGAME_TESTS=ON || return 1
    ctest_suite build-web/ctest.log --test-dir build-web --output-on-failure -j "$jobs"
}

# The Windows build and its suites under Wine.
windows_suite() {
    scripts/build-windows.sh -DSTICKGAME_TESTS=ON || return 1
    scripts/windows-tests.sh
}

# Says every $tick seconds what stage NAME is doing, from the newest log in
# FOLDER written since BEGAN (an epoch time), until it is stopped. It waits
# with read's timeout on a pipe nobody writes to, so no sleep of its own is
# left behind when it is stopped (or Ctrl+C stops everything).
exec {never}<> <(:)
ticker() {
    local name=$1 folder=$2 began=$3 start=$SECONDS newest doing
    trap 'exit 0' TERM INT
    while :; do
        read -r -t "$tick" -u "$never"
        newest=$(logs_since "$folder" "$began" | tail -n 1)
        doing=starting
        [[ -n $newest ]] && doing=$(log_now "$newest")
        echo "   $name, $(duration $((SECONDS - start))): $doing"
    done
}

stop_ticker() {
    [[ -n $ticker_pid ]] || return 0
    kill "$ticker_pid" 2>/dev/null
    wait "$ticker_pid" 2>/dev/null
    ticker_pid=""
}
trap stop_ticker EXIT
trap 'stop_ticker; trap - INT; kill -INT $$' INT
trap 'stop_ticker; trap - TERM; kill -TERM $$' TERM

# stage NAME FOLDER WHAT COMMAND...: runs one stage, its output in
# FOLDER/stage-NAME.log, with the ticker on; records how it went.
stage() {
    local name=$1 folder=$2 what=$3
    shift 3
    local log=$folder/stage-$name.log began=$EPOCHREALTIME start=$SECONDS code took counted
    mkdir -p "$folder"
    echo "== $name  ($what)"
    ticker "$name" "$folder" "$began" &
    ticker_pid=$!
    "$@" >"$log" 2>&1
    code=$?
    stop_ticker
    took=$(duration $((SECONDS - start)))
    mapfile -t logs < <(logs_since "$folder" "$began")
    counted=$(counts_of "${logs[@]}")
    names+=("$name") times+=("$took") counts+=("$counted")
    if ((code == 0)); then
        results+=(passed)
        echo "== $name passed in $took${counted:+: $counted}"
    else
        results+=(FAILED)
        failed+=("$name")
        echo "== $name FAILED in $took${counted:+: $counted}; its output ($log):"
        cat "$log"
        echo "== end of the $name stage's output"
    fi
}

# Each stage's result, time and counts, and the verdict.
summary() {
    local i
    echo
    echo "== summary"
    for i in "${!names[@]}"; do
        printf '   %-9s %-7s %7s%s\n' "${names[i]}" "${results[i]}" "${times[i]}" \
            "${counts[i]:+   ${counts[i]}}"
    done
    echo "${#names[@]} stages in $(duration "$SECONDS"): $((${#names[@]} - ${#failed[@]})) passed," \
        "${#failed[@]} failed${failed:+ (${failed[*]})}"
}

if ! scripts/install-deps.sh --test; then
    echo "install: scripts/install-deps.sh failed" >&2
    exit 1
fi
stage main build "build/ with g++, then its CTest suite" main_suite
stage static build "clang-tidy, cppcheck and clang-format" scripts/static-checks.sh build
stage sanitize build-asan "build-asan/ with clang, ASan and UBSan, then the suite" \
    scripts/sanitize.sh
stage fuzz build-fuzz "a minute of libFuzzer on the texture loader and the replay reader" scripts/fuzz.sh 60
stage web build-web "build-web/ with Emscripten, then node, Chromium and Firefox" web_suite
stage windows build-windows "build-windows/ with mingw-w64, then its tests under Wine" \
    windows_suite
summary
[[ ${#failed[@]} -eq 0 ]]
