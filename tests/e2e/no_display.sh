#!/bin/bash
# no_display.sh GAME: with no display at all (no DISPLAY, no Wayland, no SDL
# video driver chosen) the program says so on stderr and ends at once with a
# non-zero exit code.
source "$(dirname "$0")/lib.sh"

game=$1
code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 3 "$game" \
    >"$E2E_WORK/game.out" 2>"$E2E_WORK/game.err" || code=$?
stderr=$(cat "$E2E_WORK/game.err")
[[ $code -ne 124 ]] || e2e_fail "the game was still running after 3 s without a display"
[[ $code -ne 0 ]] || e2e_fail "the game ended with exit code 0 without a display"
grep -qi "no display" <<<"$stderr" || e2e_fail "stderr does not say there is no display: '$stderr'"
e2e_ok "exit code $code, stderr: $stderr"
