#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND on an Xvfb of its own (no window
# manager), with DISPLAY pointing at it and SDL on X11, and exits with its
# exit code. -displayfd picks a free display number; -nolisten tcp keeps the
# server to this machine's socket. A server that does not answer once it has
# said its number (another one, starting or ending at the same moment, can
# take the number's socket) is stopped and another started, three times at
# most. The server is stopped, by its process id, however COMMAND ends.
set -euo pipefail
for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null ||
        { echo "with_xvfb.sh: $tool is not installed (Debian: xvfb, x11-utils)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/stickgame-xvfb.XXXXXX")
xvfb_pid=""
stop_xvfb() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
trap 'stop_xvfb; rm -rf "$work"' EXIT

# Starts an Xvfb; sets number to its display number once it answers, else "".
start_xvfb() {
    number=""
    rm -f "$work/displayfd"
    mkfifo "$work/displayfd"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/displayfd" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    read -r -t 10 number <"$work/displayfd" || true
    if [[ ! "$number" =~ ^[0-9]+$ ]] || ! xdpyinfo -display ":$number" >/dev/null 2>&1; then
        number=""
    fi
}

number=""
for _ in 1 2 3; do
    start_xvfb
    [[ -n "$number" ]] && break
    stop_xvfb
done
if [[ -z "$number" ]]; then
    echo "with_xvfb.sh: no Xvfb answered in three starts: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
export DISPLAY=":$number" SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
code=0
"$@" || code=$?
exit "$code"
