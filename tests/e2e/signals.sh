#!/bin/bash
# signals.sh GAME SIGNAL: SIGTERM or SIGINT sent to the running game, once
# it stands still and waits with no deadline, ends it with exit code 0 as a
# close request does: the signal must wake that wait, not only be seen by
# the next pass.
source "$(dirname "$0")/lib.sh"

game=$1
signal=$2
e2e_need xdotool

e2e_start_xvfb
e2e_start_game "$game"
window=$(e2e_find_window Form1 10)
e2e_ok "window Form1 mapped ($window)"
# At rest the game stops waking.
resting=0
for _ in $(seq 1 30); do
    before=$(e2e_wakeups)
    sleep 0.5
    (($(e2e_wakeups) - before <= 1)) && { resting=1; break; }
done
((resting)) || e2e_fail "the game never came to rest"
kill "-$signal" "$E2E_GAME_PID"
e2e_wait_game 5
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "$signal ended the game with exit code $E2E_GAME_CODE"
e2e_ok "$signal at rest ended the game with exit code 0"
