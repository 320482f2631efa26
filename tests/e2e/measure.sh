#!/bin/bash
# measure.sh GAME [RUNS]: what the game costs the machine, under Xvfb. Prints
# one line per figure, each the median of RUNS runs (3 by default), and the
# machine's load while it ran. A measurement, not a test: ctest does not run
# it. Needs xdotool and perf (for the pass counts and the start-up times;
# run as root, or with perf_event_paranoid low enough for uprobes).
#
#   still, walk, walk1280   the game's and the X server's share of one core
#                           over 10 s standing still, walking (D and A in
#                           turn), and walking in a 1280 x 960 window; the
#                           game's voluntary context switches (wake-ups) a
#                           second; its resident memory and threads
#   start                   exec to the window mapped (SDL_ShowWindow back)
#                           and to the first frame sent
#   passes                  passes a second over 10 s of walking (Physics
#                           calls counted by a uprobe) at 640 x 480, 3840 x 2160, 8000 x 8000
#   backlog                 80 000 key events queued while the game was
#                           stopped, then SIGCONT and SIGTERM: time to exit;
#                           and with A released last: whether it still walks
#   flood                   50 000 key events typed while the game runs
#                           (key_flood), SIGTERM once they are under way:
#                           time to exit
#   cost                    the game walking beside the floor program
#                           (floor: an SDL window moving a 64 x 64 patch
#                           each refresh), both running over the same 10 s,
#                           for RUNS rounds: each one's share of a core, the
#                           ratio of each round and their median
#   vlimit                  under ulimit -v 400000: does it play
#
# MEASURE="cpu start passes backlog flood cost vlimit" (any of them) picks
# the parts.
#
# The send_close, find_player, key_flood and floor helpers are looked for
# beside this build's tests unless E2E_SEND_CLOSE, E2E_FIND_PLAYER,
# E2E_KEY_FLOOD and E2E_FLOOR name them.
export E2E_SCREEN=8192x8192x24
source "$(dirname "$0")/lib.sh"

game=$(realpath "$1")
runs=${2:-3}
atlas="$(dirname "$game")/stick.bmp"
: "${E2E_SEND_CLOSE:=$(dirname "$game")/tests/e2e/send_close}"
: "${E2E_FIND_PLAYER:=$(dirname "$game")/tests/e2e/find_player}"
: "${E2E_KEY_FLOOD:=$(dirname "$game")/tests/e2e/key_flood}"
: "${E2E_FLOOR:=$(dirname "$game")/tests/e2e/floor}"
e2e_need xdotool perf awk
[[ -x "$E2E_SEND_CLOSE" ]] || e2e_fail "no send_close at $E2E_SEND_CLOSE"

# Nanoseconds process $1 has run on a CPU (the scheduler's own count, exact
# where the tick count is a hundredth of a second).
cpu_ns_of() {
    local stat
    stat=$(<"/proc/$1/schedstat") || e2e_fail "cannot read /proc/$1/schedstat"
    echo "${stat%% *}"
}

# Field $2 of /proc/$1/status (its first number).
status_of() {
    sed -n "s/^$2:[[:space:]]*\\([0-9]*\\).*/\\1/p" "/proc/$1/status"
}

# The median of the numbers on stdin.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Starts the game, waits for its window, sizes it to $1 x $2, focuses it.
start_sized() {
    e2e_start_game "$game"
    window=$(e2e_find_window Form1 10)
    if [[ "$1" != 640 || "$2" != 480 ]]; then
        timeout 10 xdotool windowsize --sync "$window" "$1" "$2" ||
            e2e_fail "could not size the window to $1 x $2"
    fi
    timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
    sleep 2
}

# Ends the game started by start_sized with a close request.
stop_game() {
    e2e_request_close "$window"
    e2e_wait_game 10
}

# One CPU run: $1 still|walk, window $2 x $3. Prints game%, X%, wakeups/s, RSS kB, threads.
cpu_run() {
    start_sized "$2" "$3"
    local g0 x0 c0 t0 g1 x1 c1 t1
    g0=$(cpu_ns_of "$E2E_GAME_PID") x0=$(cpu_ns_of "$E2E_XVFB_PID")
    c0=$(status_of "$E2E_GAME_PID" voluntary_ctxt_switches) t0=$(date +%s%N)
    if [[ "$1" == walk ]]; then
        for _ in 1 2 3 4 5; do
            xdotool keydown d && sleep 1 && xdotool keyup d
            xdotool keydown a && sleep 1 && xdotool keyup a
        done
    else
        sleep 10
    fi
    g1=$(cpu_ns_of "$E2E_GAME_PID") x1=$(cpu_ns_of "$E2E_XVFB_PID")
    c1=$(status_of "$E2E_GAME_PID" voluntary_ctxt_switches) t1=$(date +%s%N)
    echo "$(awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v c=$((c1 - c0)) -v ns=$((t1 - t0)) \
        'BEGIN { s = ns / 1e9; printf "%.2f %.2f %.0f", 100 * g / 1e9 / s, 100 * x / 1e9 / s, c / s }') \
        $(status_of "$E2E_GAME_PID" VmRSS) $(status_of "$E2E_GAME_PID" Threads)"
    stop_game
}

# The medians of RUNS cpu_runs of scenario $1 at $2 x $3, as one line.
cpu_scenario() {
    local out="$E2E_WORK/cpu-$1-$2" i
    for ((i = 0; i < runs; i++)); do cpu_run "$1" "$2" "$3"; done >"$out"
    printf '%-9s game %5.2f %% of a core, X server %5.2f %%, %4.0f wake-ups/s, %6.1f MB resident, %s threads\n' \
        "$1@$2" "$(awk '{ print $1 }' "$out" | median)" "$(awk '{ print $2 }' "$out" | median)" \
        "$(awk '{ print $3 }' "$out" | median)" "$(awk '{ print $4 }' "$out" | median | awk '{ print $1 / 1024 }')" \
        "$(awk '{ print $5 }' "$out" | median)"
}

# Milliseconds from exec to SDL_ShowWindow's return and to the first frame sent.
start_run() {
    local data="$E2E_WORK/start.data" lines
    perf record -q -o "$data" -e sched:sched_process_exec -e probe_libSDL2:SDL_ShowWindow__return \
        -e probe_libSDL2:SDL_UpdateWindowSurfaceRects -- "$game" >/dev/null 2>&1 &
    local perf_pid=$!
    window=$(e2e_find_window Form1 10)
    sleep 1
    e2e_request_close "$window"
    wait "$perf_pid" || true
    perf script -i "$data" -F time,event 2>/dev/null | awk '
        { t = $1 + 0; e = $2 }
        e ~ /exec/ && !x { x = t }
        e ~ /ShowWindow/ && !m { m = t }
        e ~ /UpdateWindowSurfaceRects/ && !f { f = t }
        END { printf "%.1f %.1f\n", 1000 * (m - x), 1000 * (f - x) }'
}

# Passes a second over 10 s of walking (D held) with the window at $1 x $2.
# (Standing still runs none: the loop waits for the next key.)
passes_run() {
    start_sized "$1" "$2"
    timeout 5 xdotool keydown d || e2e_fail "xdotool keydown d failed"
    perf stat -x, -e probe_stickgame:Physics -p "$E2E_GAME_PID" -- sleep 10 2>"$E2E_WORK/stat" >/dev/null
    timeout 5 xdotool keyup d || e2e_fail "xdotool keyup d failed"
    stop_game
    awk -F, '/Physics/ { n = $1 } END { print n / 10 }' "$E2E_WORK/stat"
}

# Queues $1 key presses and releases of X while the game is stopped.
queue_keys() {
    local left=$1 chunk
    while ((left > 0)); do
        chunk=$((left < 4000 ? left : 4000))
        # shellcheck disable=SC2046
        xdotool key --delay 0 $(yes x | head -n "$chunk") || e2e_fail "xdotool could not queue keys"
        left=$((left - chunk))
    done
}

# 40 000 key presses and releases queued while stopped, then SIGCONT and
# SIGTERM: milliseconds to exit.
backlog_exit_run() {
    start_sized 640 480
    kill -STOP "$E2E_GAME_PID"
    queue_keys 40000
    local t0 t1 watchdog
    # wait, not e2e_wait_game: that looks once a second.
    (sleep 60 && kill -KILL "$E2E_GAME_PID") 2>/dev/null &
    watchdog=$!
    t0=$(date +%s%N)
    kill -CONT "$E2E_GAME_PID"
    kill -TERM "$E2E_GAME_PID"
    wait "$E2E_GAME_PID" || true
    t1=$(date +%s%N)
    E2E_GAME_PID=""
    kill "$watchdog" 2>/dev/null || true
    echo $(((t1 - t0) / 1000000))
}

# 50 000 key events typed while the game runs, SIGTERM once the first
# thousand are in: milliseconds to exit.
flood_run() {
    start_sized 640 480
    "$E2E_KEY_FLOOD" 50000 x >"$E2E_WORK/flood.out" 2>&1 &
    local flood_pid=$! tries=100 t0 t1 watchdog
    while ! grep -qs flooding "$E2E_WORK/flood.out" && ((tries-- > 0)); do sleep 0.01; done
    (sleep 60 && kill -KILL "$E2E_GAME_PID") 2>/dev/null &
    watchdog=$!
    t0=$(date +%s%N)
    kill -TERM "$E2E_GAME_PID"
    wait "$E2E_GAME_PID" || true
    t1=$(date +%s%N)
    E2E_GAME_PID=""
    kill "$watchdog" 2>/dev/null || true
    wait "$flood_pid" || e2e_fail "key_flood failed: $(cat "$E2E_WORK/flood.out")"
    echo $(((t1 - t0) / 1000000))
}

# The shares of a core processes $1 and $2 take over the same 10 s, in %,
# while the game walks (D and A in turn, as cpu_run).
shares_over_walk() {
    local a0 a1 b0 b1 t0 t1
    a0=$(cpu_ns_of "$1") b0=$(cpu_ns_of "$2") t0=$(date +%s%N)
    for _ in 1 2 3 4 5; do
        xdotool keydown d && sleep 1 && xdotool keyup d
        xdotool keydown a && sleep 1 && xdotool keyup a
    done
    a1=$(cpu_ns_of "$1") b1=$(cpu_ns_of "$2") t1=$(date +%s%N)
    awk -v a=$((a1 - a0)) -v b=$((b1 - b0)) -v ns=$((t1 - t0)) \
        'BEGIN { printf "%.3f %.3f", 100 * a / ns, 100 * b / ns }'
}

# One round of the cost part: the floor program and the game side by side,
# each in a 640 x 480 window of the same X server, over the same 10 s of the
# game walking (the game has the focus; the floor moves its patch whatever
# the keys do). Prints the floor's share, the game's, and their ratio.
cost_round() {
    "$E2E_FLOOR" >"$E2E_WORK/floor.out" 2>&1 &
    local floor_pid=$! floor_window shares
    floor_window=$(e2e_find_window floor 10)
    start_sized 640 480
    shares=$(shares_over_walk "$floor_pid" "$E2E_GAME_PID")
    stop_game
    timeout 5 "$E2E_SEND_CLOSE" "$floor_window" || e2e_fail "the close request to the floor program failed"
    local code=0
    timeout 10 tail --pid="$floor_pid" -f /dev/null || e2e_fail "the floor program did not end when asked"
    wait "$floor_pid" || code=$?
    [[ $code -eq 0 ]] || e2e_fail "the floor program ended with $code: $(cat "$E2E_WORK/floor.out")"
    awk -v s="$shares" 'BEGIN { split(s, v, " "); printf "%s %s %.2f\n", v[1], v[2], v[2] / v[1] }'
}

# The figure's centre x in the game's window.
player_x() {
    timeout 10 import -window "$window" "$E2E_WORK/shot.png" || e2e_fail "no screenshot"
    e2e_field "$(timeout 20 "$E2E_FIND_PLAYER" "$E2E_WORK/shot.png" "$atlas")" centre_x
}

# A held, 40 000 presses of X queued, A released, all while stopped: after
# SIGCONT the game catches up; prints the seconds until the pump took it all
# in (the figure stops) and whether the figure then stands still.
backlog_stuck_run() {
    start_sized 640 480
    xdotool keydown d && sleep 0.5 && xdotool keyup d
    kill -STOP "$E2E_GAME_PID"
    xdotool keydown a
    queue_keys 40000
    xdotool keyup a
    kill -CONT "$E2E_GAME_PID"
    sleep 3
    local a b
    a=$(player_x)
    sleep 1
    b=$(player_x)
    stop_game
    if [[ -n "$a" && "$a" == "$b" ]]; then echo "no key stuck (x $a then $b)"; else echo "A STUCK (x $a then $b)"; fi
}

# Under ulimit -v 400000: the window maps, D walks it, a close ends it with 0.
vlimit_run() {
    (ulimit -v 400000 && exec "$game") >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    E2E_GAME_PID=$!
    window=$(e2e_find_window Form1 10)
    timeout 5 xdotool windowfocus --sync "$window"
    xdotool keydown d && sleep 1 && xdotool keyup d
    kill -0 "$E2E_GAME_PID" || e2e_fail "the game died under ulimit -v 400000"
    stop_game
    echo "plays (exit code $E2E_GAME_CODE)"
}

# The probes, made afresh: a rebuilt game has Physics at another address.
perf probe -q -d 'probe_stickgame:*' -d 'probe_libSDL2:*' 2>/dev/null || true
sdl=$(ldd "$game" | awk '/libSDL2-2/ { print $3 }')
perf probe -q -x "$game" Physics || e2e_fail "perf cannot probe Physics in $game"
perf probe -q -x "$sdl" SDL_ShowWindow%return || e2e_fail "perf cannot probe $sdl"
perf probe -q -x "$sdl" SDL_UpdateWindowSurfaceRects || e2e_fail "perf cannot probe $sdl"

# Whether part $1 is to be measured ($MEASURE, a list of parts, or all).
wanted() {
    [[ -z "${MEASURE:-}" || " $MEASURE " == *" $1 "* ]]
}

e2e_start_xvfb
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if wanted cpu; then
    cpu_scenario still 640 480
    cpu_scenario walk 640 480
    cpu_scenario walk 1280 960
fi
if wanted start; then
    for ((i = 0; i < runs; i++)); do start_run; done >"$E2E_WORK/start"
    echo "start     window mapped $(awk '{ print $1 }' "$E2E_WORK/start" | median) ms, first frame $(awk '{ print $2 }' "$E2E_WORK/start" | median) ms after exec"
fi
if wanted passes; then
    for size in "640 480" "3840 2160" "8000 8000"; do
        # shellcheck disable=SC2086
        for ((i = 0; i < runs; i++)); do passes_run $size; done >"$E2E_WORK/passes"
        echo "passes    ${size/ / x }: $(median <"$E2E_WORK/passes") a second (runs: $(tr '\n' ' ' <"$E2E_WORK/passes"))"
    done
fi
if wanted backlog; then
    for ((i = 0; i < runs; i++)); do backlog_exit_run; done >"$E2E_WORK/backlog"
    echo "backlog   80 000 queued key events, SIGTERM: exit after $(median <"$E2E_WORK/backlog") ms (runs: $(tr '\n' ' ' <"$E2E_WORK/backlog"))"
    echo "backlog   A released behind 80 000 queued events: $(backlog_stuck_run)"
fi
if wanted flood; then
    [[ -x "$E2E_KEY_FLOOD" ]] || e2e_fail "no key_flood at $E2E_KEY_FLOOD"
    for ((i = 0; i < runs; i++)); do flood_run; done >"$E2E_WORK/flood"
    echo "flood     50 000 key events while it runs, SIGTERM: exit after $(median <"$E2E_WORK/flood") ms (runs: $(tr '\n' ' ' <"$E2E_WORK/flood"))"
fi
if wanted cost; then
    [[ -x "$E2E_FLOOR" ]] || e2e_fail "no floor program at $E2E_FLOOR"
    for ((i = 1; i <= runs; i++)); do
        cost_round | tee -a "$E2E_WORK/cost" | awk -v r="$i" '{ printf "cost      round %d: floor %.2f %%, walking %.2f %%, walking / floor %.2f\n", r, $1, $2, $3 }'
    done
    echo "cost      walking / floor: median $(awk '{ print $3 }' "$E2E_WORK/cost" | median) (rounds: $(awk '{ printf "%s ", $3 }' "$E2E_WORK/cost"))"
fi
if wanted vlimit; then
    echo "vlimit    ulimit -v 400000: $(vlimit_run)"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
