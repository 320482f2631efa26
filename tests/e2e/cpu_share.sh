#!/bin/bash
# cpu_share.sh GAME [SECONDS] [full]: how much of one core the game uses
# while played. Runs it in a private Xvfb, holds D for SECONDS (10 by
# default) and prints the game's user+system CPU time over that wall time,
# with the machine it ran on. With "full", the screen is 1920 x 1080 under a
# window manager (openbox) and the window goes to full screen (F11) first. A
# measurement, not a test: ctest does not run it.
#
# The send_close helper is looked for beside this build's tests unless
# E2E_SEND_CLOSE names it.
source "$(dirname "$0")/lib.sh"

game=$1
seconds=${2:-10}
full=${3:-}
: "${E2E_SEND_CLOSE:=$(dirname "$game")/tests/e2e/send_close}"
e2e_need xdotool
[[ -x "$E2E_SEND_CLOSE" ]] || e2e_fail "no send_close at $E2E_SEND_CLOSE (build the send_close target)"

# The game's user+system CPU time so far, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$E2E_GAME_PID/stat") || e2e_fail "cannot read /proc/$E2E_GAME_PID/stat"
    # Fields after the command name, which ends at the last ')': utime is the
    # 12th of them, stime the 13th.
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

if [[ "$full" == full ]]; then
    E2E_SCREEN=1920x1080x24 e2e_start_xvfb
    e2e_start_window_manager
else
    e2e_start_xvfb
fi
e2e_start_game "$game"
window=$(e2e_find_window Form1 10)
sleep 2
timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
if [[ "$full" == full ]]; then
    timeout 5 xdotool key F11 || e2e_fail "xdotool key F11 failed"
    sleep 1
    size=$(timeout 5 xwininfo -id "$window" | sed -n 's/^ *\(Width\|Height\): *//p' | paste -sd x)
    [[ "$size" == 1920x1080 ]] || e2e_fail "after F11 the window is $size, not 1920x1080"
fi

start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
timeout 5 xdotool keydown d || e2e_fail "xdotool keydown d failed"
sleep "$seconds"
timeout 5 xdotool keyup d || e2e_fail "xdotool keyup d failed"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)

e2e_request_close "$window"
e2e_wait_game 5

awk -v ticks=$((end_ticks - start_ticks)) -v hz="$(getconf CLK_TCK)" \
    -v ns=$((end_ns - start_ns)) 'BEGIN {
        cpu = ticks / hz; wall = ns / 1e9
        printf "cpu %.2f s over %.2f s of play: %.1f%% of one core\n", cpu, wall, 100 * cpu / wall
    }'
echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
