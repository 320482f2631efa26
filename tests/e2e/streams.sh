#!/bin/bash
# streams.sh GAME CASE: the program where the system around it fails.
#   closed   started with stdin, stdout and stderr closed (as a launcher may),
#            it maps its window and ends with 0 on a close request; copied
#            alone without stick.bmp and with stderr closed, it shows the
#            report's box and, once the box is closed, ends non-zero
#   lost     the X server dies under the running game: it ends non-zero with
#            its own report, "stickgame stopped: the display connection was
#            lost", then the detail, which says the server closed the
#            connection (no error of a read that merely found nothing)
#   destroyed  another program destroys the game's window (xdotool
#            windowclose): it ends with exit code 1 and its own report,
#            "stickgame stopped: its window was closed by another program",
#            on stderr and in its message box
#   files    with room for only one more open file (ulimit -n 4), it ends
#            non-zero with "stickgame cannot start: too many files are open"
source "$(dirname "$0")/lib.sh"

game=$1
case=$2

# Fails unless the game's stderr is two lines, the first one $1.
check_report() {
    [[ "$(head -n 1 "$E2E_WORK/game.err")" == "$1" ]] || e2e_fail "stderr does not start with '$1'"
    [[ $(wc -l <"$E2E_WORK/game.err") -eq 2 ]] || e2e_fail "stderr is not the report's two lines"
    grep -q '^(.*)$' <(sed -n 2p "$E2E_WORK/game.err") ||
        e2e_fail "the second line is not the detail in parentheses"
}

# The game with its three standard streams closed, then alone with stderr closed.
closed() {
    e2e_need xdotool
    e2e_start_xvfb
    "$game" <&- >&- 2>&- &
    E2E_GAME_PID=$!
    local window
    window=$(e2e_find_window Form1 10)
    e2e_ok "with fds 0-2 closed the window is mapped ($window)"
    e2e_request_close "$window"
    e2e_wait_game 5
    [[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the close request ended it with $E2E_GAME_CODE"
    mkdir "$E2E_WORK/alone"
    cp "$game" "$E2E_WORK/alone/stickgame"
    "$E2E_WORK/alone/stickgame" >/dev/null 2>&- &
    E2E_GAME_PID=$!
    local box
    box=$(e2e_find_toplevel stickgame 20)
    e2e_request_close "$box"
    e2e_wait_game 5
    [[ $E2E_GAME_CODE -ne 0 ]] || e2e_fail "without stick.bmp it ended with exit code 0"
    e2e_ok "with stderr closed the report's box showed; exit code $E2E_GAME_CODE"
}

# The game's X server killed under it.
lost() {
    e2e_need xdotool
    e2e_start_xvfb
    e2e_start_game "$game"
    e2e_find_window Form1 10 >/dev/null
    kill -KILL "$E2E_XVFB_PID"
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    E2E_XVFB_PID=""
    e2e_wait_game 5
    [[ $E2E_GAME_CODE -ne 0 && $E2E_GAME_CODE -lt 128 ]] ||
        e2e_fail "it ended with $E2E_GAME_CODE, not a plain non-zero exit"
    check_report "stickgame stopped: the display connection was lost"
    [[ "$(sed -n 2p "$E2E_WORK/game.err")" == "(Xlib: the X server $DISPLAY closed the connection (it was shut down or killed))" ]] ||
        e2e_fail "the detail does not say that the X server closed the connection"
    e2e_ok "exit code $E2E_GAME_CODE, stderr: $(cat "$E2E_WORK/game.err")"
}

# The game's window destroyed by another program.
destroyed() {
    e2e_need xdotool xwininfo
    e2e_start_xvfb
    e2e_start_game "$game"
    local window box
    window=$(e2e_find_window Form1 10)
    timeout 5 xdotool windowclose "$window" || e2e_fail "xdotool could not destroy window $window"
    box=$(e2e_find_toplevel stickgame 20)
    check_report "stickgame stopped: its window was closed by another program"
    e2e_request_close "$box"
    e2e_wait_game 5
    [[ $E2E_GAME_CODE -eq 1 ]] || e2e_fail "it ended with $E2E_GAME_CODE, not exit code 1"
    ! grep -q "X Error of failed request" "$E2E_WORK/game.err" || e2e_fail "Xlib's own dump was printed"
    e2e_ok "the report's box showed; exit code 1, stderr: $(cat "$E2E_WORK/game.err")"
}

# The game with no room for the files it opens.
files() {
    local code=0
    # Only the standard three stay open (ctest passes others down), so the
    # limit leaves exactly one free.
    (
        for fd in "/proc/$BASHPID/fd/"*; do
            fd=${fd##*/}
            [[ $fd -le 2 ]] || eval "exec $fd>&-"
        done
        ulimit -n 4 && SDL_VIDEODRIVER=dummy exec "$game"
    ) >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" </dev/null || code=$?
    [[ $code -ne 0 ]] || e2e_fail "it ended with exit code 0"
    check_report "stickgame cannot start: too many files are open"
    e2e_ok "exit code $code, stderr: $(cat "$E2E_WORK/game.err")"
}

case $case in
closed | lost | destroyed | files) "$case" ;;
*) e2e_fail "unknown case '$case'" ;;
esac
