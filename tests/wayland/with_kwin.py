"""with_kwin.py SCALE COMMAND...: runs COMMAND against a KWin of its own on
its virtual backend (one 1280 x 1024 output at SCALE, which KWin offers as a
fractional scale), with WAYLAND_DISPLAY and XDG_RUNTIME_DIR pointing at it
and STICKGAME_KWIN_SCALE=SCALE, and exits with its exit code; 77 (skipped)
when kwin_wayland is not installed. As root, KWin runs as nobody (as sway
does, sway.py) under a session bus of its own; it runs from a copy in its
folder, since a container refuses the installed binary's file capability
(cap_sys_resource, which KWin only uses to raise its limits). Every wait is
bounded."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sway import SKIPPED, unprivileged_impossible  # noqa: E402

SOCKET = "wayland-kwin"


def start(scale, folder):
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    binary = os.path.join(folder, "kwin_wayland")  # KWin knows itself by its name
    shutil.copy(shutil.which("kwin_wayland"), binary)
    command = ["dbus-run-session", "--", binary, "--virtual", "--socket", SOCKET,
               "--width", "1280", "--height", "1024", "--scale", scale]
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
           "XDG_RUNTIME_DIR": runtime}
    if os.geteuid() == 0:
        os.chown(runtime, 65534, 65534)
        command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
    log = open(os.path.join(folder, "kwin.log"), "w")
    process = subprocess.Popen(command, env=env, stdout=log, stderr=log, start_new_session=True)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and process.poll() is None:
        if os.path.exists(os.path.join(runtime, SOCKET)):
            return process, runtime
        time.sleep(0.05)
    stop(process)
    with open(os.path.join(folder, "kwin.log")) as f:
        raise RuntimeError("KWin did not start within 20 s: " + f.read()[-2000:])


def stop(process):
    """Ends KWin and its session bus (its process group, which it leads)."""
    if process.poll() is None:
        os.killpg(process.pid, 15)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, 9)
            process.wait()


def main():
    scale, command = sys.argv[1], sys.argv[2:]
    if unprivileged_impossible():
        print("with_kwin.py: skipped: " + unprivileged_impossible())
        return SKIPPED
    missing = [t for t in ("kwin_wayland", "dbus-run-session") if shutil.which(t) is None]
    if missing:
        print("with_kwin.py: skipped: not installed: %s (Debian: kwin-wayland, dbus)"
              % " ".join(missing))
        return SKIPPED
    folder = tempfile.mkdtemp(prefix="stickgame-kwin.")
    os.chmod(folder, 0o755)
    try:
        process, runtime = start(scale, folder)
        try:
            env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET,
                       STICKGAME_KWIN_SCALE=scale)
            env.pop("DISPLAY", None)
            return subprocess.run(command, env=env, timeout=120).returncode
        finally:
            stop(process)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
