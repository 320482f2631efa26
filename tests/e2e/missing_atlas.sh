#!/bin/bash
# missing_atlas.sh GAME: the program copied alone into an empty folder never
# maps its window, says in words that its picture file was not found, then
# the detail (the full path of the missing stick.bmp, "file not found"), on
# stderr and in a message box, and once the box is dismissed ends with a
# non-zero exit code.
source "$(dirname "$0")/lib.sh"

game=$1
e2e_need xdotool

e2e_start_xvfb
mkdir "$E2E_WORK/alone"
cp "$game" "$E2E_WORK/alone/stickgame"
e2e_start_game "$E2E_WORK/alone/stickgame"

# Two seconds of looking for the window: it must never be mapped.
for _ in $(seq 1 20); do
    ! e2e_window_mapped Form1 || e2e_fail "the Form1 window was mapped without stick.bmp"
    sleep 0.1
done
e2e_ok "no Form1 window in 2 s"

box=$(e2e_find_toplevel stickgame 10)
e2e_ok "the report's message box is up ($box)"
e2e_request_close "$box"
e2e_wait_game 5
[[ $E2E_GAME_CODE -ne 0 ]] || e2e_fail "the game ended with exit code 0 without stick.bmp"
expected="stickgame cannot start: its picture file was not found: $E2E_WORK/alone/stick.bmp"
[[ "$(head -n 1 "$E2E_WORK/game.err")" == "$expected" ]] ||
    e2e_fail "stderr does not start with '$expected'"
detail="$E2E_WORK/alone/stick.bmp: file not found"
grep -qF "$detail" <(sed -n 2p "$E2E_WORK/game.err") ||
    e2e_fail "the second line of stderr does not say '$detail'"
[[ $(wc -l <"$E2E_WORK/game.err") -eq 2 ]] || e2e_fail "stderr has more than the report's two lines"
e2e_ok "exit code $E2E_GAME_CODE, stderr: $(cat "$E2E_WORK/game.err")"
