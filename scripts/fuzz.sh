#!/usr/bin/env bash
# Builds the texture fuzzer and the replay file's fuzzer with clang in
# build-fuzz/ (the fuzz preset) and fuzzes each for half the time from its
# committed seeds (fuzz/corpus/, and the recorded runs of tests/replays/),
# growing a scratch copy of them (the committed seeds are never changed).
# Usage: scripts/fuzz.sh [SECONDS] [extra libFuzzer flags]; 60 seconds in
# all by default. A crash, leak, timeout or over-large allocation fails the
# run and its input is kept in build-fuzz/artifacts/.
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
half=$(((seconds + 1) / 2))
status=0

# Fuzzes program $1 for $half seconds from the seeds after it.
fuzz() {
    local name=$1
    shift
    local scratch="$build/scratch/$name"
    rm -rf "$scratch"
    mkdir -p "$scratch" "$build/artifacts"
    cp "$@" "$scratch/"
    if ! "$build/fuzz/$name" -max_total_time="$half" -rss_limit_mb=2048 -timeout=10 \
            -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
            "${extra[@]}" "$scratch" >"$build/${name%_fuzz}.fuzz.log" 2>&1; then
        grep -vE "^#[0-9]+" "$build/${name%_fuzz}.fuzz.log" | tail -60 >&2
        echo "fuzz: $name found a fault; the input is in $build/artifacts/" >&2
        status=1
        return
    fi
    grep -E "^stat::number_of_executed_units" "$build/${name%_fuzz}.fuzz.log" |
        sed "s/.*: */fuzz: $name clean after /; s/\$/ runs/"
}

extra=("$@")
fuzz texture_fuzz fuzz/corpus/*
fuzz replay_fuzz tests/replays/*.replay
exit $status
