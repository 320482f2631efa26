#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND on an Xvfb of its own (no window
# manager), with DISPLAY pointing at it and SDL on X11, and exits with its
# exit code. -displayfd picks a free display number; -nolisten tcp keeps the
# server to this machine's socket. The server is stopped, by its process id,
# however COMMAND ends.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "with_xvfb.sh: Xvfb is not installed (Debian: xvfb)" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/stickgame-xvfb.XXXXXX")
xvfb_pid=""
stop() {
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
number=""
read -r -t 10 number <"$work/displayfd" || true
if [[ ! "$number" =~ ^[0-9]+$ ]]; then
    echo "with_xvfb.sh: Xvfb gave no display number within 10 s: $(cat "$work/xvfb.log")" >&2
    exit 1
fi
export DISPLAY=":$number" SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY
code=0
"$@" || code=$?
exit "$code"
