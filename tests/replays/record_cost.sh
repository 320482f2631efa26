#!/bin/bash
# record_cost.sh GAME [SECONDS]: what recording costs. Walks the figure for
# SECONDS (5 by default) with D held through xdotool, in an Xvfb of its own,
# once as the game is and once with --record, and prints the game's CPU
# time for each (user and system, from /proc). A measurement, not a test:
# docs/performance.md keeps its figures.
source "$(dirname "$0")/../e2e/lib.sh"

game=$1
seconds=${2:-5}
e2e_need xdotool

# The game's CPU time so far, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

e2e_start_xvfb
ticks=$(getconf CLK_TCK)
for mode in plain record; do
    if [[ $mode == record ]]; then
        "$game" --record "$E2E_WORK/run.replay" >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    else
        "$game" >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    fi
    E2E_GAME_PID=$!
    window=$(e2e_find_window Form1 20)
    sleep 1
    timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
    before=$(cpu_ticks "$E2E_GAME_PID")
    timeout 5 xdotool keydown d
    sleep "$seconds"
    timeout 5 xdotool keyup d
    after=$(cpu_ticks "$E2E_GAME_PID")
    awk -v m="$mode" -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
        'BEGIN { printf "%s: %.2f s of CPU in %d s walking (%.1f %% of a core)\n", m, t / hz, s, 100 * t / hz / s }'
    e2e_request_close "$window"
    e2e_wait_game 20
done
