#!/usr/bin/env bash
# Builds the texture fuzzer with clang in build-fuzz/ (the fuzz preset) and
# fuzzes it for a bounded time from the committed seeds, growing a scratch
# copy of them (the committed corpus is never changed). Usage: scripts/fuzz.sh
# [SECONDS] [extra libFuzzer flags]; 60 seconds by default. A crash, leak, timeout or
# over-large allocation fails the run and its input is kept in
# build-fuzz/artifacts/.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
log=$build/build.log
mkdir -p "$build"

if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc)"; } >"$log" 2>&1; then
    grep -E "error|Error" "$log" | head -40 >&2
    echo "fuzz: the build failed (whole log in $log)" >&2
    exit 1
fi
rm -rf "$build/scratch"
mkdir -p "$build/scratch" "$build/artifacts"
cp fuzz/corpus/* "$build/scratch/"
if ! "$build/fuzz/texture_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$@" \
        "$build/scratch" >"$build/fuzz.log" 2>&1; then
    grep -vE "^#[0-9]+" "$build/fuzz.log" | tail -60 >&2
    echo "fuzz: the fuzzer found a fault; the input is in $build/artifacts/" >&2
    exit 1
fi
grep -E "^stat::number_of_executed_units" "$build/fuzz.log" |
    sed 's/.*: */fuzz: clean after /; s/$/ runs/'
