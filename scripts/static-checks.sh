#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) and cppcheck over the game's own
# code and its benchmarks, and checks that every C++ file in the repository is
# laid out as .clang-format says. Usage: scripts/static-checks.sh BUILD_DIR
# (a configured build folder holding compile_commands.json, with the
# benchmarks built: the test preset's build/). Prints only findings; exits
# non-zero on any.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: static-checks.sh BUILD_DIR}
jobs=$(nproc)
rooms='game|platform|directx|app|assets/tools|fuzz|bench'
status=0

if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "static checks: $build/compile_commands.json is missing (configure first)" >&2
    exit 1
fi
if ! grep -q "/bench/render_bench.cpp\"" "$build/compile_commands.json"; then
    echo "static checks: $build has no benchmarks to check (configure it with the test preset)" >&2
    exit 1
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "^$PWD/($rooms)/" >"$log" 2>&1; then
    grep -E "(error|warning): " "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    grep -qE "(error|warning): " "$log" || tail -20 "$log" >&2
    echo "static checks: clang-tidy found problems" >&2
    status=1
fi

read -r -a dirs <<<"${rooms//|/ }"
if ! cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
        --inline-suppr --suppressions-list=scripts/cppcheck-suppressions.txt -I . -j "$jobs" -q \
        --error-exitcode=1 --template='{file}:{line}: {severity} {id}: {message}' "${dirs[@]}"; then
    echo "static checks: cppcheck found problems" >&2
    status=1
fi
# The layout check covers every C++ file git tracks, tests included.
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [[ ${#sources[@]} -eq 0 ]]; then
    echo "static checks: git lists no C++ files (not a git checkout?)" >&2
    status=1
elif ! clang-format-14 --dry-run --Werror "${sources[@]}" 2>"$log"; then
    grep -E "^[^ ].*: (error|warning): " "$log" | cut -d: -f1 | sort | uniq -c |
        sed 's/^ *\([0-9]*\) \(.*\)/\2: \1 places laid out otherwise than clang-format would/' >&2
    echo "static checks: clang-format would change files (clang-format-14 -i FILE fixes them)" >&2
    status=1
fi
exit $status
