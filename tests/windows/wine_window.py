"""The game's window under Wine in Xvfb, as the Windows tests see it: the
program started with wine64, its X window found by caption, its client area
read as RGB bytes, keys sent with xdotool (XTEST) to the activated window.
Wine maps a window's client area as an X window of its own size under the
window manager's frame, so the window found by caption is the client area."""

import os
import subprocess
import time

WINE = "/usr/lib/wine/wine64"
WIDTH, HEIGHT = 640, 480


def run(*command, timeout=20):
    """Runs a tool to its end; its standard output."""
    return subprocess.run(command, check=True, timeout=timeout, capture_output=True,
                          text=True).stdout


def windows_named(name, visible=True):
    """The ids of the X windows captioned `name` exactly, the visible ones
    only unless told otherwise (an NSIS installer's window, once it has
    changed pages, is no longer seen as visible, though it is)."""
    found = subprocess.run(["xdotool", "search", *(["--onlyvisible"] if visible else []),
                            "--name", "^%s$" % name],
                           capture_output=True, text=True, timeout=10)
    return [int(w) for w in found.stdout.split()]


def wait_for_window(name, seconds, process=None, visible=True):
    """The id of the first (visible) window captioned `name` within `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        ids = windows_named(name, visible)
        if ids:
            return ids[0]
        if process is not None and process.poll() is not None:
            raise AssertionError("the program ended (exit %d) before a window %r came"
                                 % (process.returncode, name))
        time.sleep(0.05)
    raise AssertionError("no window %r within %g s" % (name, seconds))


def size_of(window):
    """(width, height) of an X window ("root": the screen)."""
    out = run("xwininfo", *(["-root"] if window == "root" else ["-id", str(window)]))
    fields = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    return int(fields["Width"]), int(fields["Height"])


def screen_size():
    """(width, height) of the X screen."""
    return size_of("root")


def picture(window):
    """The window's pixels as RGB bytes, rows top-down."""
    out = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"],
                         check=True, timeout=10, capture_output=True).stdout
    return out


def activate(window):
    run("xdotool", "windowactivate", "--sync", str(window))


def key(action, name, window=None):
    """xdotool's keydown, keyup or key of `name` (to `window` when given)."""
    command = ["xdotool", action]
    if window is not None:
        command += ["--window", str(window)]
    run(*(command + [name]))


# Starts a program as Explorer (and a file manager's "open with Wine") does:
# through the shell, with no standard streams and no console.
START_UNIX = ("start", "/wait", "/unix")


class Game:
    """stickgame.exe under Wine, started in its folder with its output kept;
    `launcher` goes between wine64 and the program (START_UNIX, say). `exe`
    may be a shortcut (.lnk) for START_UNIX; wine start /wait ends with the
    program's exit code, but returns at once for a shortcut. `args` follow
    the program."""

    def __init__(self, exe, work, launcher=(), args=()):
        self.err_path = os.path.join(work, "stderr.txt")
        self.err = open(self.err_path, "wb")
        self.started = time.monotonic()
        if not exe.endswith(".lnk"):
            exe = os.path.abspath(exe)
        folder = os.path.dirname(exe) if os.path.isabs(exe) else work
        self.process = subprocess.Popen([WINE, *launcher, exe, *args], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.err,
                                        cwd=folder)

    def wait(self, seconds):
        """The exit code within `seconds`."""
        code = self.process.wait(timeout=seconds)
        self.err.close()
        return code

    def stderr(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        if not self.err.closed:
            self.err.close()
