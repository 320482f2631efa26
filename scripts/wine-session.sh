#!/usr/bin/env bash
# wine-session.sh COMMAND...: runs COMMAND with Wine ready for the Windows
# tests: an Xvfb display of its own (2560 x 1600, room for a window at 200 %)
# with openbox as its window manager (Wine needs one: without it DestroyWindow
# and a dismissed message box stall 2 s), the Wine prefix
# build-windows/wine-prefix (made on first use, which takes a few seconds),
# and a Wine server kept running across the command's programs (each would
# otherwise wait for Wine's services to start). Everything it started is
# stopped when COMMAND ends; its exit code is COMMAND's.
set -uo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: the game needs neither, and Wine would offer to fetch them.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=/usr/lib/wine/wineserver
wine=/usr/lib/wine/wine64
for tool in Xvfb openbox "$wine" "$wineserver"; do
    command -v "$tool" >/dev/null || { echo "wine-session.sh: $tool is not installed" >&2; exit 1; }
done

xvfb_pid="" openbox_pid=""
# Stops what this script started, by process id.
stop() {
    "$wineserver" -k >/dev/null 2>&1 || true
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap stop EXIT

displays=$(mktemp)
Xvfb -displayfd 1 -screen 0 2560x1600x24 -nolisten tcp >"$displays" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [[ -s "$displays" ]] && break
    sleep 0.05
done
number=$(head -n1 "$displays")
rm -f "$displays"
[[ -n "$number" ]] || { echo "wine-session.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
# openbox runs its --startup command once its start-up has ended; a window
# mapped before then is never managed, so the command waits for that.
ready=$(mktemp -u)
openbox --startup "touch '$ready'" >/dev/null 2>&1 &
openbox_pid=$!
for _ in $(seq 1 100); do
    [[ -e "$ready" ]] && break
    sleep 0.1
done
[[ -e "$ready" ]] || { echo "wine-session.sh: openbox did not finish starting within 10 s" >&2; exit 1; }
rm -f "$ready"

mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
if ! "$wine" wineboot --init </dev/null >/dev/null 2>&1; then
    echo "wine-session.sh: wineboot could not ready the prefix $WINEPREFIX" >&2
    exit 1
fi
"$@"
