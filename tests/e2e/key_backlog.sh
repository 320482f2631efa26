#!/bin/bash
# key_backlog.sh GAME: on X11, keys piled up while the game could not read
# them (stopped with SIGSTOP) are taken out of the queue in one pass, and
# the keyboard is read again: after 72 000 key events (D down and up, more
# than SDL's own queue holds) and SIGCONT, the figure stands still, no key
# left held, and the game answers a close request at once. (Left to SDL, the
# backlog costs it time in the square of its length: the game does not
# answer for tens of seconds.)
source "$(dirname "$0")/lib.sh"

game=$1
atlas="$(dirname "$game")/stick.bmp"
e2e_need xdotool import

# Where the figure stands in window $1, as find_player sees it in
# screenshot $2: its centre's x. (It starts at the left edge, half out of the
# window, where its facing is unclear: only where it is counts here.)
figure_x() {
    local line
    line=$(e2e_see_figure "$1" "$2" "$atlas") || exit 1 # it said why
    e2e_field "$line" centre_x
}

# The window's pixels, as a checksum.
picture() {
    timeout 10 import -window "$1" rgb:- | md5sum || e2e_fail "import could not take a screenshot of $1"
}

e2e_start_xvfb
e2e_start_game "$game"
window=$(e2e_find_window Form1 10)
timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
sleep 2.5 # the figure has landed and stands still
stood=$(figure_x "$window" "$E2E_WORK/before.png")

kill -STOP "$E2E_GAME_PID"
timeout 120 xdotool key --delay 0 --repeat 36000 d ||
    { kill -CONT "$E2E_GAME_PID"; e2e_fail "xdotool could not send the keys"; }
kill -CONT "$E2E_GAME_PID"
e2e_ok "72 000 key events (D down and up) queued while the game was stopped"

# The figure stands still once the backlog is read: three pictures over
# 1.5 s the same, looked for over about 15 s (a loaded machine may take a
# few seconds; the backlog left to SDL takes tens, and D left held never
# ends).
sleep 2
still=0
for ((look = 0; look < 8; ++look)); do
    first=$(picture "$window")
    sleep 0.5
    second=$(picture "$window")
    sleep 1
    third=$(picture "$window")
    if [[ "$first" == "$second" && "$second" == "$third" ]]; then
        still=1
        break
    fi
done
((still)) || e2e_fail "the figure still walks 15 s after the backlog: D was left held"
# Still, and where it stood: a D left held would have walked it off the
# screen, which also looks still. The backlog is a pass or so of walking.
now=$(figure_x "$window" "$E2E_WORK/after.png")
awk "BEGIN { d = $now - $stood; exit !(d >= -3 && d <= 3) }" ||
    e2e_fail "the figure moved from x $stood to x $now over the backlog"
e2e_ok "after the backlog the figure stands still: no key was left held"

e2e_request_close "$window"
e2e_wait_game 10
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the game ended with exit code $E2E_GAME_CODE after a close request"
e2e_ok "the close request ended the game with exit code 0"
