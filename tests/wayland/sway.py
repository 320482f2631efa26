"""A headless sway of its own for a test: wlroots' headless backend and
pixman renderer, no input devices, no Xwayland, one 1280 x 1024 output, the
game's window floating at its own size. sway refuses to run as root, so as
root it runs as nobody with a runtime folder of its own (mode 700); the
game, grim, wtype and swaymsg, run as the caller, connect to its sockets.
Every wait is bounded."""

import json
import os
import shutil
import subprocess
import tempfile
import time

CONFIG = """xwayland disable
output HEADLESS-1 resolution 1280x1024
for_window [app_id="stickgame"] floating enable
"""
TOOLS = ("sway", "swaymsg", "grim", "wtype")


# The exit code by which a test says it was skipped (ctest's SKIP_RETURN_CODE).
SKIPPED = 77


def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def unprivileged_impossible():
    """Why a compositor cannot run here as an unprivileged user, or None: as
    root, sway must run as nobody, who can live under no root folder closed
    to other users (a chroot's root made by mktemp -d is 0700)."""
    if os.geteuid() == 0 and os.stat("/").st_mode & 0o005 != 0o005:
        return ("the root folder is closed to other users (mode %o), so no compositor can run "
                "as an unprivileged user here; open it (chmod 755 /) to run the Wayland tests"
                % (os.stat("/").st_mode & 0o777))
    return None



def end_process(process):
    """Asks `process` to end, and kills it if it has not within 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

class Sway:
    def __init__(self, extra_config=""):
        self.folder = tempfile.mkdtemp(prefix="stickgame-sway.")
        os.chmod(self.folder, 0o755)
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        config = os.path.join(self.folder, "config")
        with open(config, "w") as f:
            f.write(CONFIG + extra_config)
        os.chmod(config, 0o644)
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            os.chown(self.runtime, 65534, 65534)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        for name in ("WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        self.log = open(os.path.join(self.folder, "sway.log"), "w")
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=self.log)
        self.env = {}
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            socks = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
            if socks and os.path.exists(os.path.join(self.runtime, "wayland-1")):
                self.env = {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": "wayland-1",
                            "SWAYSOCK": os.path.join(self.runtime, socks[0])}
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        log = self.log_text()
        self.stop()
        raise RuntimeError("sway did not start within 10 s: " + log)

    def log_text(self):
        with open(os.path.join(self.folder, "sway.log")) as f:
            return f.read()[-2000:]

    def environment(self, **extra):
        """The caller's environment pointed at this compositor, X11 hidden."""
        env = dict(os.environ, **self.env)
        for name in ("DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        env.update(extra)
        return env

    def run(self, *command, timeout=20):
        return subprocess.run(list(command), env=self.environment(), check=True,
                              capture_output=True, timeout=timeout).stdout

    def windows(self):
        """(name, app_id, pid, content rectangle) of every client window."""
        tree = json.loads(self.run("swaymsg", "-t", "get_tree"))
        found = []

        def walk(node):
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                if child.get("pid"):
                    r, w = child["rect"], child["window_rect"]
                    found.append((child.get("name"), child.get("app_id"), child["pid"],
                                  (r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])))
                walk(child)
        walk(tree)
        return found

    def wait_window(self, pid, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for window in self.windows():
                if window[2] == pid:
                    return window
            time.sleep(0.05)
        raise AssertionError("no window of pid %d within %d s" % (pid, seconds))

    def picture(self, rect, scale=1):
        """The RGB bytes on screen in `rect` (in the layout's units; `scale`
        pixels each way to a unit), read back with grim."""
        x, y, w, h = rect
        ppm = self.run("grim", "-t", "ppm", "-s", str(scale), "-g", "%d,%d %dx%d" % (x, y, w, h),
                       "-")
        header = ppm.split(b"\n", 3)
        assert header[0] == b"P6" and header[1] == b"%d %d" % (w * scale, h * scale), header[:3]
        return header[3]

    def keys(self, *arguments, background=False):
        """wtype with these arguments; a keyboard is made for it and removed after."""
        command = ["wtype"] + list(arguments)
        if background:
            return subprocess.Popen(command, env=self.environment())
        return self.run(*command)

    def stop(self):
        end_process(self.process)
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
