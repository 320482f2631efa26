#!/bin/bash
# key_flood.sh GAME CASE: on X11, a flood of keys arriving while the game
# runs (50 000 key events typed through XTest as fast as the X server takes
# them) keeps it neither busy nor deaf.
#   stop   SIGTERM sent during the flood ends the game with exit code 0
#          within a second (a hang check: measure.sh's "flood" part measures
#          the time; it is a few milliseconds)
#   keys   after a flood of D that leaves D held the figure walks, as the
#          X server holds D; once D is let go it stands still: no key lost
#          or left held
source "$(dirname "$0")/lib.sh"

game=$1
case=$2
e2e_need xdotool import
[[ -x "${E2E_KEY_FLOOD:-}" ]] || e2e_fail "no key_flood helper (E2E_KEY_FLOOD)"

# The window's pixels, as a checksum.
picture() {
    timeout 10 import -window "$1" rgb:- | md5sum || e2e_fail "import could not take a screenshot of $1"
}

# Starts the game, focuses its window ($window) and lets the figure land.
start_focused() {
    e2e_start_game "$game"
    window=$(e2e_find_window Form1 10)
    timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
    sleep 2.5
}

# Starts key_flood with arguments "$@" in the background, its output in
# flood.out, and waits until it says the flood is under way.
start_flood() {
    "$E2E_KEY_FLOOD" "$@" >"$E2E_WORK/flood.out" 2>&1 &
    flood_pid=$!
    local tries=100
    while ! grep -qs flooding "$E2E_WORK/flood.out" && ((tries-- > 0)); do
        kill -0 "$flood_pid" 2>/dev/null || e2e_fail "key_flood ended: $(cat "$E2E_WORK/flood.out")"
        sleep 0.05
    done
    ((tries > 0)) || e2e_fail "key_flood did not start flooding within 5 s"
}

stop() {
    start_focused
    start_flood 50000 d
    local t0 t1 watchdog code=0
    # wait, not e2e_wait_game: that looks once a second.
    (sleep 1 && kill -KILL "$E2E_GAME_PID") 2>/dev/null &
    watchdog=$!
    t0=$(date +%s%N)
    kill -TERM "$E2E_GAME_PID"
    wait "$E2E_GAME_PID" || code=$?
    t1=$(date +%s%N)
    E2E_GAME_PID=""
    kill "$watchdog" 2>/dev/null || true
    wait "$flood_pid" || e2e_fail "key_flood failed: $(cat "$E2E_WORK/flood.out")"
    grep -q flooding "$E2E_WORK/flood.out" || e2e_fail "the flood never began"
    [[ $code -eq 0 ]] || e2e_fail "SIGTERM during the flood ended the game with $code (137: not within 1 s)"
    e2e_ok "SIGTERM during a flood of 50 000 key events ended the game in $(((t1 - t0) / 1000000)) ms"
}

keys() {
    start_focused
    start_flood 50000 d held
    wait "$flood_pid" || e2e_fail "key_flood failed: $(cat "$E2E_WORK/flood.out")"
    sleep 0.5
    local first second
    first=$(picture "$window")
    sleep 0.5
    second=$(picture "$window")
    [[ "$first" != "$second" ]] || e2e_fail "the figure stands still with D held after the flood"
    e2e_ok "after a flood that left D held the figure walks"
    timeout 5 xdotool keyup d || e2e_fail "xdotool keyup d failed"
    sleep 1
    first=$(picture "$window")
    sleep 0.5
    second=$(picture "$window")
    [[ "$first" == "$second" ]] || e2e_fail "the figure still walks once D is let go: D was left held"
    e2e_ok "D let go after the flood: the figure stands still"
    e2e_request_close "$window"
    e2e_wait_game 10
    [[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the close request ended the game with $E2E_GAME_CODE"
}

e2e_start_xvfb
case $case in
stop | keys) "$case" ;;
*) e2e_fail "unknown case '$case'" ;;
esac
