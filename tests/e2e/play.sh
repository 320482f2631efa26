#!/bin/bash
# play.sh GAME OUTDIR: the game in a real window. It must map one 640x480
# window captioned Form1; holding D walks the figure right along the floor
# facing right, holding A turns it to face left (the picture mirrored),
# standing still it does not wake, and a close request ends the program with
# exit code 0. The screenshots are kept
# in OUTDIR (e2e-start.png, e2e-right.png, e2e-left.png). Before any key the
# figure stands on the floor where it fell, at x 0.
#
# The tools come from the environment: E2E_SEND_CLOSE, E2E_FIND_PLAYER.
source "$(dirname "$0")/lib.sh"

game=$1
outdir=$2
atlas="$(dirname "$game")/stick.bmp"
e2e_need xdotool xwininfo import

# The floor line: the figure's centre rests at y 460.5, its square spans
# 435.5 to 485.5 and the window cuts off the bottom.
floor_y=460.5
floor_tolerance=1.0

# Takes a screenshot of window $1 into $2 and prints what find_player saw:
# a figure whose facing is clear.
read_player() {
    local line
    line=$(e2e_see_figure "$1" "$2" "$atlas") || exit 1 # it said why
    [[ $(e2e_field "$line" clear) == 1 ]] || e2e_fail "no clear stick figure in $2: $line"
    echo "$line"
}

# True when awk finds the expression $1 true.
holds() {
    awk "BEGIN { exit !($1) }"
}

# Waits up to 10 s for the figure in window $1 to stand on the floor; prints what was seen last.
read_on_floor() {
    local line="" y
    for _ in $(seq 1 20); do
        line=$(read_player "$1" "$2")
        y=$(e2e_field "$line" centre_y)
        if holds "$y >= $floor_y - $floor_tolerance && $y <= $floor_y + $floor_tolerance"; then
            echo "$line"
            return
        fi
        sleep 0.5
    done
    e2e_fail "the figure never stood on the floor line (y $floor_y +- $floor_tolerance): $line"
}

# Fails unless the figure in line $1 faces $2.
check_facing() {
    local facing
    facing=$(e2e_field "$1" facing)
    [[ "$facing" == "$2" ]] || e2e_fail "the figure faces $facing, expected $2: $1"
}

e2e_start_xvfb
e2e_start_game "$game"
window=$(e2e_find_window Form1 10)
e2e_ok "window Form1 mapped ($window)"
e2e_check_size "$window" 640 480

# Before any key the figure falls from (0, 100) and stands on the floor at
# x 0, half outside the window's left edge (its facing cannot be told there).
start=""
for _ in $(seq 1 20); do
    start=$(e2e_see_figure "$window" "$outdir/e2e-start.png" "$atlas") || exit 1
    holds "$(e2e_field "$start" centre_y) >= $floor_y - $floor_tolerance" && break
    sleep 0.5
done
holds "$(e2e_field "$start" centre_y) >= $floor_y - $floor_tolerance &&
    $(e2e_field "$start" centre_y) <= $floor_y + $floor_tolerance &&
    $(e2e_field "$start" centre_x) <= 25" ||
    e2e_fail "before any key the figure is not on the floor at x 0: $start"
e2e_ok "before any key: on the floor at the window's left edge ($start)"

e2e_hold_key "$window" d 1.5
right=$(read_on_floor "$window" "$outdir/e2e-right.png")
check_facing "$right" right
right_x=$(e2e_field "$right" centre_x)
holds "$right_x >= 100" || e2e_fail "after holding D the figure is at x $right_x, not right of 100"
e2e_ok "holding D: on the floor at x $right_x, facing right ($right)"

e2e_hold_key "$window" a 0.2
left=$(read_on_floor "$window" "$outdir/e2e-left.png")
check_facing "$left" left
left_x=$(e2e_field "$left" centre_x)
holds "$left_x < $right_x" || e2e_fail "after holding A the figure is at x $left_x, not left of $right_x"
e2e_ok "holding A: on the floor at x $left_x, facing left ($left)"

# Standing still, the game waits for the next event: it does not wake at all.
e2e_expect_still "standing still"

e2e_request_close "$window"
e2e_wait_game 5
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the game ended with exit code $E2E_GAME_CODE after a close request"
e2e_ok "the close request ended the game with exit code 0"
