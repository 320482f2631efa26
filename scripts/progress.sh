# shellcheck shell=bash
# Sourced by the scripts that build (run.sh, scripts/build-web.sh,
# scripts/build-windows.sh): each step of a build appends its output to one
# log, and the terminal gets only what a player wants to see, cmake's
# progress lines for what it makes ("[ 63%] Building CXX object ...") and a
# line for each step. With STICKGAME_QUIET=1 (test.sh sets it) nothing is
# printed but a failure's messages: the log alone says how far it got.
# The callers run with pipefail, which build_step needs to see a failure.

# The progress lines of a build that name what it makes.
progress_lines='^\[ *[0-9]+%\] (Building|Linking|Generating|Cutting)'

# build_note LOG TEXT: a step's line ("packing the zip and the installer"),
# in LOG as "## TEXT" and on the terminal unless quiet.
build_note() {
    echo "## $2" >>"$1"
    [[ ${STICKGAME_QUIET:-} == 1 ]] || echo "$2"
}

# build_step LOG COMMAND...: runs COMMAND with its output appended to LOG and
# its progress lines shown unless quiet. When it fails, prints the step's own
# messages (its output without the progress and make's lines) to stderr and
# returns non-zero; the caller says what failed.
build_step() {
    local log=$1
    shift
    local first
    first=$(($(wc -l <"$log") + 1))
    if "$@" 2>&1 | show_progress "$log"; then
        return 0
    fi
    tail -n "+$first" "$log" | grep -vE '^\[ *[0-9]+%\] |^g?make(\[[0-9]+\])?: ' | head -n 60 >&2
    return 1
}

# show_progress LOG: appends stdin to LOG and prints its progress lines
# unless quiet.
show_progress() {
    if [[ ${STICKGAME_QUIET:-} == 1 ]]; then
        cat >>"$1"
    else
        tee -a "$1" | { grep --line-buffered -E "$progress_lines" || true; }
    fi
}
