"""An Xvfb of its own for a test that needs X11 beside a compositor: a free
display number (-displayfd), no TCP; windows found by name with xdotool.
Every wait is bounded."""

import os
import shutil
import subprocess
import time

from sway import end_process

TOOLS = ("Xvfb", "xdotool")


class Xvfb:
    def __init__(self):
        missing = [t for t in TOOLS if shutil.which(t) is None]
        if missing:
            raise RuntimeError("missing: %s (Debian: xvfb, xdotool)" % " ".join(missing))
        reading, writing = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writing), "-nolisten", "tcp", "-screen", "0",
             "1024x768x24"], pass_fds=(writing,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(writing)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(reading, 16)
            if not chunk:
                break
            number += chunk
        os.close(reading)
        if not number.strip().isdigit():
            self.stop()
            raise RuntimeError("Xvfb gave no display number within 10 s")
        self.display = ":" + number.strip().decode()

    def windows(self, name):
        """The ids of the mapped windows named `name`."""
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                              env=dict(os.environ, DISPLAY=self.display), capture_output=True,
                              timeout=10)
        return done.stdout.split()

    def stop(self):
        end_process(self.process)
