#!/bin/bash
# no_display.sh GAME: with no display at all (no DISPLAY, no Wayland, no SDL
# video driver chosen, no XDG_RUNTIME_DIR) the program says so in its own two
# lines on stderr, nothing else, and ends at once with a non-zero exit code.
source "$(dirname "$0")/lib.sh"

game=$1
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 3 "$game" \
    >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" || code=$?
stderr=$(cat "$E2E_WORK/game.err")
[[ $code -ne 124 ]] || e2e_fail "the game was still running after 3 s without a display"
[[ $code -ne 0 ]] || e2e_fail "the game ended with exit code 0 without a display"
expected="stickgame cannot start: there is no display to show its window on"
[[ "$(head -n 1 "$E2E_WORK/game.err")" == "$expected" ]] ||
    e2e_fail "stderr does not start with '$expected': '$stderr'"
grep -q "^(No display: .*)$" <(sed -n 2p "$E2E_WORK/game.err") ||
    e2e_fail "the second line does not give SDL's reason: '$stderr'"
[[ $(wc -l <"$E2E_WORK/game.err") -eq 2 ]] || e2e_fail "stderr holds more than the report: '$stderr'"
[[ ! -s "$E2E_WORK/game.out" ]] || e2e_fail "the game wrote to stdout: $(cat "$E2E_WORK/game.out")"
e2e_ok "exit code $code, stderr: $stderr"
