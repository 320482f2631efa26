"""measure.py GAME [RUNS]: what the game costs the machine on the native
Wayland backend under a headless sway (sway.py). Prints one line per figure,
each the median of RUNS runs (3 by default). A measurement, not a test:
ctest does not run it. Needs perf (the pass count, a uprobe on Physics: run
as root, or with perf_event_paranoid low enough).

  still, walk   the game's and the compositor's share of one core over 10 s
                standing still and walking (D and A in turn, 1 s each); the
                game's voluntary context switches (wake-ups) a second; its
                resident memory and threads
  passes        passes a second over 10 s of D held (Physics calls)"""

import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sway import Sway  # noqa: E402

GAME = os.path.realpath(sys.argv[1])
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 3


def cpu_ns(pid):
    with open("/proc/%d/schedstat" % pid) as f:
        return int(f.read().split()[0])


def status(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def start(sway):
    game = subprocess.Popen([GAME], env=sway.environment(), stdout=subprocess.DEVNULL)
    sway.wait_window(game.pid)
    time.sleep(3)  # landed and at rest
    return game


def stop(sway, game):
    sway.run("swaymsg", "[app_id=stickgame] kill")
    game.wait(10)


def cpu_run(scenario):
    sway = Sway()
    try:
        game = start(sway)
        g0, s0 = cpu_ns(game.pid), cpu_ns(sway.process.pid)
        c0, t0 = status(game.pid, "voluntary_ctxt_switches"), time.monotonic()
        if scenario == "walk":
            for _ in range(5):
                sway.keys("-P", "d", "-s", "1000", "-p", "d")
                sway.keys("-P", "a", "-s", "1000", "-p", "a")
        else:
            time.sleep(10)
        seconds = time.monotonic() - t0
        row = (100 * (cpu_ns(game.pid) - g0) / 1e9 / seconds,
               100 * (cpu_ns(sway.process.pid) - s0) / 1e9 / seconds,
               (status(game.pid, "voluntary_ctxt_switches") - c0) / seconds,
               status(game.pid, "VmRSS") / 1024, status(game.pid, "Threads"))
        stop(sway, game)
        return row
    finally:
        sway.stop()


def passes_run():
    sway = Sway()
    try:
        game = start(sway)
        hold = sway.keys("-P", "d", "-s", "11000", "-p", "d", background=True)
        time.sleep(0.5)
        stat = subprocess.run(["perf", "stat", "-x,", "-e", "probe_stickgame:Physics", "-p",
                               str(game.pid), "--", "sleep", "10"],
                              capture_output=True, text=True, check=True).stderr
        hold.wait(20)
        stop(sway, game)
        return int(re.search(r"^(\d+),", stat, re.M).group(1)) / 10
    finally:
        sway.stop()


def main():
    print("load before: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    for scenario in ("still", "walk"):
        rows = [cpu_run(scenario) for _ in range(RUNS)]
        m = [statistics.median(column) for column in zip(*rows)]
        print("%-6s game %5.2f %% of a core, compositor %5.2f %%, %4.0f wake-ups/s, "
              "%5.1f MB resident, %d threads" % (scenario, m[0], m[1], m[2], m[3], m[4]))
    subprocess.run(["perf", "probe", "-q", "-d", "probe_stickgame:*"], capture_output=True)
    subprocess.run(["perf", "probe", "-q", "-x", GAME, "Physics"], check=True)
    passes = [passes_run() for _ in range(RUNS)]
    print("passes %s a second (runs: %s)" % (statistics.median(passes),
                                             " ".join("%g" % p for p in passes)))
    print("load after: %s; machine: %d cores" % (" ".join(open("/proc/loadavg").read().split()[:3]),
                                                 os.cpu_count()))


if __name__ == "__main__":
    main()
