"""measure.py BUILD_WINDOWS_FOLDER: the Windows game's figures under Wine in
Xvfb (run it in a Wine session: scripts/wine-session.sh python3
bench/windows/measure.py build-windows). Prints, one per line:
  start     from `wine64 stickgame.exe` to its window on screen, beside a
            console program that exits at once (frame_dump.exe without
            arguments): Wine's own share of a start
  passes    the passes a second over 10 s of walking (pass_rate.exe)
  cpu       the game's and wineserver's share of a core over 10 s standing
            still and 10 s walking, and wineserver's over 10 s with no game
            (Wine's own: its desktop process and services)
  sizes     stickgame.exe as shipped (stripped), the zip and the installer
A measurement, not a test: nothing here passes or fails on a figure."""

import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "windows"))
import wine_window as ww  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """A process's user+system CPU time so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def wineserver_pid():
    """The server of this session's prefix: the wineserver working in the
    folder Wine names after the prefix's device and inode (in a temporary
    folder of its own choosing)."""
    prefix = os.stat(os.environ["WINEPREFIX"])
    folder = "/server-%x-%x" % (prefix.st_dev, prefix.st_ino)
    found = subprocess.run(["pgrep", "-x", "wineserver64", "-u", str(os.getuid())],
                           capture_output=True, text=True).stdout.split()
    for pid in found:
        if os.readlink("/proc/%s/cwd" % pid).endswith(folder):
            return int(pid)
    raise SystemExit("measure.py: no wineserver64 serves %s" % os.environ["WINEPREFIX"])


def shares(game_pid, server_pid, seconds, during):
    """(game, wineserver) CPU over `seconds` of wall time while `during` runs."""
    game0, server0, wall0 = cpu_seconds(game_pid), cpu_seconds(server_pid), time.monotonic()
    during(seconds)
    wall = time.monotonic() - wall0
    return ((cpu_seconds(game_pid) - game0) / wall, (cpu_seconds(server_pid) - server0) / wall)


def start_to_window(work):
    begun = time.monotonic()
    game = ww.Game(os.path.join(BUILD, "stickgame.exe"), work)
    window = ww.wait_for_window("Form1", 30, game.process)
    return game, window, time.monotonic() - begun


def wine_alone():
    """How long Wine takes to start and end a program that exits at once."""
    begun = time.monotonic()
    subprocess.run([ww.WINE, os.path.join(BUILD, "frame_dump.exe")], capture_output=True,
                   timeout=30)
    return time.monotonic() - begun


def main():
    server = wineserver_pid()
    with tempfile.TemporaryDirectory() as work:
        starts = []
        for _ in range(3):
            game, window, took = start_to_window(work)
            starts.append(took)
            ww.activate(window)
            ww.key("key", "alt+F4")
            game.wait(15)
        alone = sorted(wine_alone() for _ in range(3))[1]
        print("start: %.2f s to the window (median of 3); Wine alone starts and ends a program "
              "in %.2f s" % (sorted(starts)[1], alone))

        idle = shares(server, server, 10, time.sleep)[1]
        game = ww.Game(os.path.join(BUILD, "stickgame.exe"), work)
        window = ww.wait_for_window("Form1", 30, game.process)
        time.sleep(3)  # fallen and at rest
        still = shares(game.process.pid, server, 10, time.sleep)
        ww.activate(window)

        def walk(seconds):
            ww.key("keydown", "d")
            time.sleep(seconds)
            ww.key("keyup", "d")

        walking = shares(game.process.pid, server, 10, walk)
        ww.activate(window)
        ww.key("key", "alt+F4")
        game.wait(15)
        print("cpu with no game: wineserver %.1f %% of a core" % (100 * idle))
        print("cpu standing still: game %.1f %%, wineserver %.1f %% of a core"
              % (100 * still[0], 100 * still[1]))
        print("cpu walking: game %.1f %%, wineserver %.1f %% of a core"
              % (100 * walking[0], 100 * walking[1]))

        out = os.path.join(work, "rate.txt")
        with open(out, "wb") as f:
            rate = subprocess.Popen([ww.WINE, os.path.join(BUILD, "pass_rate.exe")], stdout=f,
                                    stderr=subprocess.DEVNULL, cwd=BUILD)
        window = ww.wait_for_window("Form1", 30, rate)
        time.sleep(3)
        ww.activate(window)
        walk(10)
        ww.activate(window)
        ww.key("key", "alt+F4")
        rate.wait(15)
        with open(out) as f:
            print("passes walking: %s" % f.read().strip())

    exe = os.path.getsize(os.path.join(BUILD, "_CPack_Packages", "win64", "ZIP",
                                       "stickgame-1.0-win64", "stickgame.exe"))
    zipped = os.path.getsize(glob.glob(os.path.join(BUILD, "stickgame-*-win64.zip"))[0])
    setup = os.path.getsize(glob.glob(os.path.join(BUILD, "stickgame-*-win64.exe"))[0])
    print("sizes: stickgame.exe %d KB stripped, zip %d KB, installer %d KB"
          % (exe // 1024, zipped // 1024, setup // 1024))


main()
