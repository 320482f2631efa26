#!/bin/bash
# full_screen.sh GAME: the game's window under a window manager (openbox) on
# a 1280 x 800 screen. F11 makes it cover the screen, showing the picture it
# showed in the window letterboxed, crisp (each pixel the picture's pixel
# under its centre), between black bars (letterboxed.py); Alt+Enter gives it
# back its 640 x 480 and the same picture; taken out of full screen by the
# window manager, one F11 covers the screen again; D held across two switches
# still walks the figure after them; standing still in full screen the game
# does not wake.
#
# The tools come from the environment: E2E_SEND_CLOSE, E2E_FIND_PLAYER,
# E2E_LEAVE_FULL_SCREEN.
source "$(dirname "$0")/lib.sh"

game=$1
atlas="$(dirname "$game")/stick.bmp"
letterboxed="$(dirname "$0")/../letterboxed.py"
screen_width=1280
screen_height=800
e2e_need xdotool xwininfo xprop import python3

# The client area's size of window $1, as "WIDTHxHEIGHT".
size_of() {
    local info
    info=$(timeout 5 xwininfo -id "$1") || e2e_fail "xwininfo could not read window $1"
    echo "$(sed -n 's/^ *Width: *//p' <<<"$info")x$(sed -n 's/^ *Height: *//p' <<<"$info")"
}

# Waits up to 10 s for window $1's client area to be $2 (WIDTHxHEIGHT).
wait_size() {
    local size=""
    for _ in $(seq 1 100); do
        size=$(size_of "$1")
        [[ "$size" == "$2" ]] && return
        sleep 0.1
    done
    e2e_fail "window $1 is $size, not $2, 10 s after the switch"
}

# Window $1's picture as raw RGB into $2 once it stayed the same for half a
# second (within 15 s).
settled_picture() {
    local last="" now
    for _ in $(seq 1 60); do
        timeout 10 import -window "$1" -depth 8 "rgb:$2" || e2e_fail "import could not read window $1"
        now=$(md5sum <"$2")
        [[ "$now" == "$last" ]] && return
        last=$now
        sleep 0.25
    done
    e2e_fail "the picture of window $1 never settled"
}

# Presses the key (xdotool's name) $2 in focused window $1.
press() {
    timeout 5 xdotool windowfocus --sync "$1" || e2e_fail "could not focus window $1"
    timeout 5 xdotool key "$2" || e2e_fail "xdotool key $2 failed"
}

E2E_SCREEN="${screen_width}x${screen_height}x24" e2e_start_xvfb
e2e_start_window_manager
e2e_start_game "$game"
window=$(e2e_find_window Form1 10)
e2e_ok "window Form1 mapped ($window) under openbox"
wait_size "$window" 640x480

settled_picture "$window" "$E2E_WORK/windowed.rgb"
press "$window" F11
wait_size "$window" "${screen_width}x${screen_height}"
e2e_ok "after F11 the window covers the ${screen_width}x${screen_height} screen"
settled_picture "$window" "$E2E_WORK/full.rgb"
seen=$(python3 "$letterboxed" "$E2E_WORK/windowed.rgb" 640 480 "$E2E_WORK/full.rgb" \
    "$screen_width" "$screen_height") || e2e_fail "in full screen: $seen"
e2e_ok "in full screen: $seen"

# Standing still in full screen, the game waits for the next event.
e2e_expect_still "standing still in full screen"

press "$window" alt+Return
wait_size "$window" 640x480
settled_picture "$window" "$E2E_WORK/back.rgb"
cmp -s "$E2E_WORK/windowed.rgb" "$E2E_WORK/back.rgb" ||
    e2e_fail "after Alt+Enter the window's picture is not the one it showed before"
e2e_ok "after Alt+Enter the window is 640x480 again with the same picture"

# Whether the window manager has window $1 in full screen (its _NET_WM_STATE).
wm_full_screen() {
    local state
    state=$(timeout 5 xprop -id "$1" _NET_WM_STATE) || e2e_fail "xprop could not read window $1"
    [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]]
}

# The window manager takes the window out of full screen by itself (as a
# pager does): one F11 covers the screen again.
press "$window" F11
wait_size "$window" "${screen_width}x${screen_height}"
timeout 5 "$E2E_LEAVE_FULL_SCREEN" "$window" || e2e_fail "the request to leave full screen failed"
wait_size "$window" 640x480
for _ in $(seq 1 100); do
    wm_full_screen "$window" || break
    sleep 0.1
done
! wm_full_screen "$window" || e2e_fail "openbox still has the window in full screen 10 s after it was asked out"
press "$window" F11
wait_size "$window" "${screen_width}x${screen_height}"
e2e_ok "after openbox took the window out of full screen, one F11 covered the screen again"
press "$window" alt+Return
wait_size "$window" 640x480

# The figure's centre x in window $1 now; nothing when the picture shows
# no figure (just after a switch it may still be the one shown before).
figure_x() {
    local line
    timeout 10 import -window "$1" "$E2E_WORK/walking.png" ||
        e2e_fail "import could not take a screenshot of $1"
    line=$(timeout 20 "$E2E_FIND_PLAYER" "$E2E_WORK/walking.png" "$atlas") || true
    if [[ "$line" == *"found=1"* ]]; then
        e2e_field "$line" centre_x
    fi
}

# D held through F11 and back: once the window is back the figure still
# walks (let go at a switch, it would stand where it was), however long the
# switches took: within 10 s it is seen 10 pixels further right than first.
timeout 5 xdotool windowfocus --sync "$window" || e2e_fail "could not focus window $window"
timeout 5 xdotool keydown d || e2e_fail "xdotool keydown d failed"
timeout 5 xdotool key F11 || e2e_fail "xdotool key F11 failed"
wait_size "$window" "${screen_width}x${screen_height}"
timeout 5 xdotool key F11 || e2e_fail "xdotool key F11 failed"
wait_size "$window" 640x480
deadline=$((SECONDS + 10))
seen="" x=""
while [[ -z "$seen" ]] || awk "BEGIN { exit !($x < $seen + 10) }"; do
    ((SECONDS < deadline)) ||
        e2e_fail "after two switches with D held the figure stood at x ${x:-(none seen)}: D was let go"
    now=$(figure_x "$window")
    [[ -n "$now" ]] || continue
    x=$now
    seen=${seen:-$x}
done
timeout 5 xdotool keyup d || e2e_fail "xdotool keyup d failed"
e2e_ok "D held across two switches: the figure walks on from x $seen to x $x"

e2e_request_close "$window"
e2e_wait_game 5
[[ $E2E_GAME_CODE -eq 0 ]] || e2e_fail "the game ended with exit code $E2E_GAME_CODE after a close request"
e2e_ok "the close request ended the game with exit code 0"
