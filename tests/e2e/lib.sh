# shellcheck shell=bash
# Shared steps of the end-to-end tests, sourced by each scenario script.
#
# Every scenario gets a scratch folder ($E2E_WORK) and, if it asks, an Xvfb of
# its own: -displayfd picks a free display number, -nolisten tcp keeps it
# private to this machine's socket. Whatever was started is ended on every
# way out (the EXIT trap), so a failed check never leaves a game or a server
# behind. Every wait is bounded; a step that runs out of time fails and says
# which step it was.

set -euo pipefail

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/stickgame-e2e.XXXXXX")
E2E_XVFB_PID=""
E2E_GAME_PID=""
E2E_WM_PID=""
E2E_MANIFEST=""
# Set by e2e_wait_game to the exit code of the game it saw end; the scenarios read it.
export E2E_GAME_CODE=""

# Ends the game and the X server if still running, then removes the scratch folder.
e2e_cleanup() {
    local pid
    for pid in "$E2E_GAME_PID" "$E2E_WM_PID" "$E2E_XVFB_PID"; do
        if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null || true
            timeout 5 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    if [[ -n "$E2E_MANIFEST" && -f "$E2E_WORK/manifest.kept" ]]; then
        cp "$E2E_WORK/manifest.kept" "$E2E_MANIFEST"
    elif [[ -n "$E2E_MANIFEST" ]]; then
        rm -f "$E2E_MANIFEST"
    fi
    rm -rf "$E2E_WORK"
}

# Keeps build folder $1's install_manifest.txt, the player's record of what
# `cmake --install` put where, which an install or cpack by the test
# overwrites; it is put back when the scenario ends.
e2e_keep_manifest() {
    E2E_MANIFEST="$1/install_manifest.txt"
    if [[ -f "$E2E_MANIFEST" ]]; then
        cp "$E2E_MANIFEST" "$E2E_WORK/manifest.kept"
    fi
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Prints a failure with what was seen and ends the scenario.
e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_report >&2
    exit 1
}

# What the scenario's programs were doing: the game's stdout and stderr, the
# window manager's log, whether each still runs and what it waits in, and
# the X server's window tree, so that a failure explains itself.
e2e_report() {
    local file
    for file in game.err game.out wm.log; do
        if [[ -s "$E2E_WORK/$file" ]]; then
            echo "--- $file:"
            cat "$E2E_WORK/$file"
        fi
    done
    e2e_report_process game "$E2E_GAME_PID"
    e2e_report_process "window manager" "$E2E_WM_PID"
    if [[ -n "$E2E_XVFB_PID" ]] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        echo "--- the windows on $DISPLAY with a name or a class (xwininfo -root -tree):"
        timeout 5 xwininfo -root -tree 2>&1 | grep -v -e '(has no name): ()' -e 'child' |
            head -n 60 || true
        echo "--- the named windows (xdotool search --name .):"
        e2e_report_named_windows
        echo "--- the window manager's lists on the root (xprop -root):"
        timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2>&1 || true
    fi
}

# Each window with a name, as xdotool reads names: its id, name and map state.
e2e_report_named_windows() {
    local id name state
    for id in $(timeout 5 xdotool search --name . 2>/dev/null || true); do
        name=$(timeout 5 xdotool getwindowname "$id" 2>/dev/null || true)
        state=$(timeout 5 xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: *//p' || true)
        echo "$id '$name' ${state:-?}"
    done
}

# Says whether process $2 (named $1 in the report) has ended, and if not its
# state and the kernel call it waits in.
e2e_report_process() {
    local name=$1 pid=$2
    [[ -n "$pid" ]] || return 0
    if [[ ! -d "/proc/$pid" ]]; then
        echo "--- the $name ($pid) has ended"
        return 0
    fi
    local state wchan
    state=$(sed -n 's/^State:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null || true)
    wchan=$(cat "/proc/$pid/wchan" 2>/dev/null || true)
    echo "--- the $name ($pid): ${state:-?}, waiting in ${wchan:-?}"
}

# Notes a passed check.
e2e_ok() {
    echo "ok: $*"
}

# Fails unless each named tool is on the PATH.
e2e_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
    done
}

# Starts a private Xvfb (its screen $E2E_SCREEN, 1024x768x24 unless set) and
# exports DISPLAY for it.
e2e_start_xvfb() {
    e2e_need Xvfb
    local fifo="$E2E_WORK/displayfd" number=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${E2E_SCREEN:-1024x768x24}" 3>"$fifo" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    read -r -t 10 number <"$fifo" || true
    [[ "$number" =~ ^[0-9]+$ ]] ||
        e2e_fail "Xvfb gave no display number within 10 s: $(cat "$E2E_WORK/xvfb.log")"
    export DISPLAY=":$number"
    unset SDL_VIDEODRIVER WAYLAND_DISPLAY
}

# Starts a window manager (openbox) on the Xvfb and waits up to 10 s until
# its start-up has ended, when it runs its --startup command. The root's
# _NET_SUPPORTING_WM_CHECK comes too early to go by: openbox sets it as its
# start-up begins, and a window mapped before that ends is never managed,
# so never shown (and the game waits for it to be shown in SDL).
e2e_start_window_manager() {
    e2e_need openbox
    local ready="$E2E_WORK/wm.ready"
    openbox --sm-disable --startup "touch '$ready'" >"$E2E_WORK/wm.log" 2>&1 &
    E2E_WM_PID=$!
    for _ in $(seq 1 100); do
        [[ -e "$ready" ]] && return
        kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox ended as it started"
        sleep 0.1
    done
    e2e_fail "openbox did not finish starting within 10 s"
}

# Starts the program given as $1 (its stdout and stderr go to the scratch folder).
e2e_start_game() {
    "$1" >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" &
    E2E_GAME_PID=$!
}

# Waits up to $1 seconds for the game to end; sets E2E_GAME_CODE to its exit code.
e2e_wait_game() {
    local seconds=$1
    if ! timeout "$seconds" tail --pid="$E2E_GAME_PID" -f /dev/null; then
        e2e_fail "the game was still running ${seconds} s after it was asked to end"
    fi
    E2E_GAME_CODE=0
    wait "$E2E_GAME_PID" || E2E_GAME_CODE=$?
    E2E_GAME_PID=""
}

# Prints the id of the one mapped window named exactly $1, waiting up to $2 seconds.
e2e_find_window() {
    local name=$1 seconds=$2 ids count
    ids=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "^${name}\$" 2>/dev/null) ||
        e2e_fail "no mapped window named '$name' appeared within ${seconds} s"
    count=$(wc -l <<<"$ids")
    [[ "$count" -eq 1 ]] || e2e_fail "$count mapped windows are named '$name', expected one"
    echo "$ids"
}

# Prints the id of the top-level window named exactly $1, waiting up to $2
# seconds, for windows xdotool cannot match by name (SDL's message box titles
# itself with a WM_NAME type xdotool does not read).
e2e_find_toplevel() {
    local name=$1 tries=$(($2 * 10)) id=""
    while [[ $tries -gt 0 ]]; do
        id=$(timeout 5 xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"${name}\": .*/\1/p")
        [[ -z "$id" ]] || break
        tries=$((tries - 1))
        sleep 0.1
    done
    [[ -n "$id" ]] || e2e_fail "no top-level window named '$name' appeared within $2 s"
    [[ $(wc -l <<<"$id") -eq 1 ]] || e2e_fail "more than one top-level window is named '$name': $id"
    echo "$id"
}

# True while a mapped window named exactly $1 exists.
e2e_window_mapped() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# Fails unless window $1's client area is $2 x $3 pixels.
e2e_check_size() {
    local info width height
    info=$(timeout 5 xwininfo -id "$1") || e2e_fail "xwininfo could not read window $1"
    width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    height=$(sed -n 's/^ *Height: *//p' <<<"$info")
    [[ "$width" == "$2" && "$height" == "$3" ]] ||
        e2e_fail "window $1 has a ${width}x${height} client area, expected $2x$3"
    e2e_ok "client area ${width}x${height}"
}

# Holds key $2 in focused window $1 for $3 seconds, as real key events.
e2e_hold_key() {
    timeout 5 xdotool windowfocus --sync "$1" || e2e_fail "could not focus window $1"
    timeout 5 xdotool keydown "$2" || e2e_fail "xdotool keydown $2 failed"
    sleep "$3"
    timeout 5 xdotool keyup "$2" || e2e_fail "xdotool keyup $2 failed"
}

# Sends window $1 a close request, as a window manager's close button does.
e2e_request_close() {
    timeout 5 "$E2E_SEND_CLOSE" "$1" || e2e_fail "the close request to window $1 failed"
}

# Takes a screenshot of window $1 into $2 and prints find_player's line for
# the figure in it (atlas $3); fails when it finds none. A figure half out of
# the window is found with its facing unclear (clear=0).
e2e_see_figure() {
    timeout 10 import -window "$1" "$2" || e2e_fail "import could not take a screenshot of $1"
    local line code=0
    line=$(timeout 20 "$E2E_FIND_PLAYER" "$2" "$3") || code=$?
    [[ $code -le 1 && "$line" == *"found=1"* ]] ||
        e2e_fail "no stick figure in $2: ${line:-find_player exit $code}"
    echo "$line"
}

# The game's wake-ups so far (voluntary context switches).
e2e_wakeups() {
    sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$E2E_GAME_PID/status"
}

# Checks that the game, $1 (say what it is doing: "standing still"), waits
# for the next event: at most 3 wake-ups in 3 s (the screenshots before and
# the pointer may bring an X event or two).
e2e_expect_still() {
    local before still
    before=$(e2e_wakeups)
    sleep 3
    still=$(($(e2e_wakeups) - before))
    ((still <= 3)) || e2e_fail "$1, the game woke $still times in 3 s"
    e2e_ok "$1: $still wake-ups in 3 s"
}

# The value of key $2 in find_player's key=value line $1.
e2e_field() {
    sed -n "s/.*\\b$2=\\([^ ]*\\).*/\\1/p" <<<"$1"
}
