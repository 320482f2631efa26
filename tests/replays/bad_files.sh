#!/usr/bin/env bash
# bad_files.sh STICKGAME_NULL REPLAY: each bad replay file is refused before
# the window opens with a sentence naming the file (and the line, where the
# fault is on one) and exit code 1; a run whose checkpoint differs goes out
# of step at its pass; a command line the game does not take ends with 2.
# REPLAY is a good run the bad ones are cut from.
set -euo pipefail
game=$1 good=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/stickgame-bad-replays.XXXXXX")
trap 'rm -rf "$work"' EXIT
export STICKGAME_NULL_CLOSE_AFTER_MS=86400000
failures=0

# The good run with line $1 replaced by $2.
with_line() {
    awk -v n="$1" -v text="$2" 'NR == n { print text; next } { print }' "$good"
}

# The cases: a name, then what the file is made of (a command run to write it).
printf '' >"$work/empty"
head -c 300 "$good" >"$work/truncated"
with_line 1 "stickgame replay 2" >"$work/newer_version"
awk 'NR == 5 { five = $0; next } NR == 6 { print; print five; next } { print }' "$good" \
    >"$work/out_of_order"
with_line 5 "key 99999 down A" >"$work/beyond_the_run"
with_line 5 "key 99 down Q" >"$work/unknown_key"
with_line 5 "key 99 down A $(printf 'x%.0s' {1..300})" >"$work/line_too_long"
head -c 4096 /dev/urandom >"$work/binary"
printf 'stickgame replay 1\n\x00\x01\x02\n' >>"$work/binary"
mkdir "$work/a_folder"
awk '$1 == "check" && !done { $3 = "0000000000000000000000000000000000000000000000000000000000000000"; done = 1 } { print }' \
    "$good" >"$work/out_of_step"

# case file exit-code the-words-expected
check() {
    local name=$1 file=$2 code=$3 words=$4 got=0
    "$game" --play "$file" >"$work/out" 2>"$work/err" || got=$?
    if [[ $got -ne $code ]] || ! grep -qF -- "$words" "$work/err"; then
        echo "FAIL $name: exit $got (wanted $code), stderr:" >&2
        sed 's/^/    /' "$work/err" >&2
        failures=$((failures + 1))
        return
    fi
    if grep -qi "segmentation\|terminate called\|sanitizer" "$work/err"; then
        echo "FAIL $name: it crashed" >&2
        failures=$((failures + 1))
        return
    fi
    echo "ok: $name: $(head -1 "$work/err")"
}

check empty "$work/empty" 1 "$work/empty"
check truncated "$work/truncated" 1 "$work/truncated, line "
check newer_version "$work/newer_version" 1 "line 1: the replay is in format 2, written by a newer stickgame"
check out_of_order "$work/out_of_order" 1 "line 6: pass "
check beyond_the_run "$work/beyond_the_run" 1 "line 5: pass 99999 is beyond the run's end"
check unknown_key "$work/unknown_key" 1 "line 5: \"Q\" is no key"
check line_too_long "$work/line_too_long" 1 "line 5: the line is longer than 200 characters"
check binary "$work/binary" 1 "line 1: the line holds bytes that are not text"
check a_folder "$work/a_folder" 1 "$work/a_folder"
check missing "$work/missing" 1 "$work/missing"
check out_of_step "$work/out_of_step" 1 "the replay went out of step at pass 400"

# A command line the game does not take: a sentence and the usage, exit 2.
for args in "--bogus" "--play" "--speed 3" "--play $good --speed 9" "--record a --play b" "stray"; do
    got=0
    # shellcheck disable=SC2086
    "$game" $args >"$work/out" 2>"$work/err" || got=$?
    if [[ $got -ne 2 ]] || ! grep -q "^usage: stickgame" "$work/err"; then
        echo "FAIL: \"$args\": exit $got (wanted 2)" >&2
        failures=$((failures + 1))
    else
        echo "ok: \"$args\": $(head -1 "$work/err")"
    fi
done
[[ $failures -eq 0 ]] || { echo "$failures of the cases failed" >&2; exit 1; }
