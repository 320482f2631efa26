#!/usr/bin/env bash
# Checks the include rules of the layout, then runs clang-tidy (checks in
# .clang-tidy) and cppcheck over the game's own code and its benchmarks, and
# checks that every C++ file in the repository is laid out as .clang-format
# says. Usage: scripts/static-checks.sh BUILD_DIR (a configured build folder
# holding compile_commands.json, with the benchmarks built: the test preset's
# build/). Prints only findings; exits non-zero on any. The tools' whole
# output goes to BUILD_DIR/clang-tidy.log, cppcheck.log (its progress) and
# clang-format.log.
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

# Prints the #include lines under the folders given that match a pattern.
includes() {
    local pattern=$1
    shift
    grep -rnE "^#include [\"<]($pattern)" "$@" --include='*.h' --include='*.cpp' || true
}

# The include rules: game/ and platform/ include neither app/ nor directx/;
# platform/ includes no game/; SDL only in the SDL backend and the desktop's
# services beside it (controllers/, message_box/), which alone in platform/
# name it at all; the Win32 API only in the Windows backend;
# Wayland's and xkb's headers only in the Wayland backend; nothing above the
# platform contract names a backend (the desktop's choice between its two,
# platform/desktop/, is a backend of its own); and the program (directx/,
# app/) includes of platform/ only the API stand-in (d3d8/, dinput8/,
# directx8/, events/, types.h) and the contract (system/).
include_rules() {
    local broken
    broken=$({
        includes 'app/|directx/' game platform
        includes 'game/' platform
        includes 'SDL' game app directx platform |
            grep -vE '^platform/(sdl|controllers|message_box)/'
        includes '(windows|wincodec|objbase)\.h' game app directx platform |
            grep -vE '^platform/win32/'
        includes 'wayland-|xdg-|xkbcommon' game app directx platform |
            grep -vE '^platform/wayland/'
        includes 'platform/(sdl|null|web|posix|win32|wayland|desktop|controllers|message_box)/' \
            game app directx platform |
            grep -vE '^platform/(sdl|null|web|posix|win32|wayland|desktop|controllers|message_box)/'
        includes 'platform/' directx app |
            grep -vE ':#include "platform/((d3d8|dinput8|directx8|events|system)/|types\.h")'
        grep -rl 'SDL' platform | grep -vE '^platform/(sdl|controllers|message_box)/'
    })
    if [[ -n $broken ]]; then
        echo "$broken" >&2
        echo "static checks: an include crosses a rule of the layout (see the lines above)" >&2
        return 1
    fi
}

if ! include_rules; then
    status=1
fi

log=$build/clang-tidy.log
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "^$PWD/($rooms)/" >"$log" 2>&1; then
    grep -E "(error|warning): " "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u >&2
    grep -qE "(error|warning): " "$log" || tail -20 "$log" >&2
    echo "static checks: clang-tidy found problems" >&2
    status=1
fi

read -r -a dirs <<<"${rooms//|/ }"
if ! cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
        --inline-suppr --suppressions-list=scripts/cppcheck-suppressions.txt -I . -j "$jobs" \
        --error-exitcode=1 --template='{file}:{line}: {severity} {id}: {message}' "${dirs[@]}" \
        >"$build/cppcheck.log"; then
    echo "static checks: cppcheck found problems" >&2
    status=1
fi
# The layout check covers every C++ file git tracks, tests included.
log=$build/clang-format.log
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
