#!/bin/bash
# Runs the game built on the null backend (its atlas beside it) for two
# seconds of its fake time: it must end by itself with 0, having written
# nothing on stderr.
#
# Usage: null_game.sh <stickgame_null>
set -u
program=$1
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT
STICKGAME_NULL_CLOSE_AFTER_MS=2000 timeout 20 "$program" </dev/null >/dev/null 2>"$errors"
code=$?
if [ "$code" -ne 0 ] || [ -s "$errors" ]; then
    echo "the null game ended with $code; its stderr:" >&2
    cat "$errors" >&2
    exit 1
fi
