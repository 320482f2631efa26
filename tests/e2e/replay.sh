#!/bin/bash
# replay.sh GAME record: the game records a run in a real X window, played
# with keys sent by xdotool (D, W, A), writes it when the window is asked to
# close (exit 0, no temporary file left), and plays it back in step (exit 0).
# replay.sh GAME play FILE SPEED: the real game plays the run in FILE back
# in its window at SPEED and ends by itself with exit code 0, in step.
#
# The tools come from the environment: E2E_SEND_CLOSE.
source "$(dirname "$0")/lib.sh"

game=$1
mode=$2
e2e_need xdotool

# Starts the game with the arguments after $1 (its output in the scratch folder).
start_game_with() {
    "$game" "$@" >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    E2E_GAME_PID=$!
}

# Plays run $1 back at speed $2, allowing $3 seconds; fails unless it ends with 0.
play_back() {
    start_game_with --play "$1" --speed "$2"
    e2e_find_window Form1 20 >/dev/null
    e2e_wait_game "$3"
    [[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "playing $1 back ended with exit code $E2E_GAME_CODE"
    [[ ! -s "$E2E_WORK/game.err" ]] || e2e_fail "playing $1 back said something: $(cat "$E2E_WORK/game.err")"
    e2e_ok "$(basename "$1") played back in step at speed $2"
}

e2e_start_xvfb
if [[ $mode == play ]]; then
    play_back "$3" "$4" 600
    exit 0
fi

run="$E2E_WORK/run.replay"
start_game_with --record "$run"
window=$(e2e_find_window Form1 20)
sleep 0.5
e2e_hold_key "$window" d 0.8
e2e_hold_key "$window" w 0.2
e2e_hold_key "$window" a 0.6
sleep 0.3
e2e_request_close "$window"
e2e_wait_game 20
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "recording ended with exit code $E2E_GAME_CODE"
[[ -f "$run" ]] || e2e_fail "no run was written to $run"
[[ ! -e "$run.part" ]] || e2e_fail "the temporary $run.part was left beside it"
for key in "down D" "up D" "down W" "down A" "up A"; do
    grep -q "^key [0-9]* $key\$" "$run" || e2e_fail "the run has no \"$key\": $(cat "$run")"
done
tail -1 "$run" | grep -qx end || e2e_fail "the run does not end with its end line"
e2e_ok "the run was recorded: $(grep -c '^key' "$run") key changes, $(sed -n 's/^passes //p' "$run") passes"
play_back "$run" 1 60
