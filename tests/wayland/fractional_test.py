"""fractional_test.py GAME: the game under a compositor at a fractional
scale (with_kwin.py SCALE starts one and says SCALE in STICKGAME_KWIN_SCALE):
its buffers, read from its Wayland log, are its 640 x 480 at that exact
scale, at buffer scale 1, shown at 640 x 480 through a viewport."""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

GAME = sys.argv.pop(1)
BUFFER = re.compile(rb"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),")
BUFFER_SCALE = re.compile(rb"wl_surface@\d+\.set_buffer_scale\((\d+)\)")
VIEWPORT = re.compile(rb"wp_viewport@\d+\.set_destination\((\d+), (\d+)\)")


class Fractional(unittest.TestCase):
    def test_the_buffers_are_the_window_at_the_exact_scale_shown_through_a_viewport(self):
        scale = float(os.environ["STICKGAME_KWIN_SCALE"])
        expected = (round(640 * scale), round(480 * scale))
        with tempfile.TemporaryFile() as log:
            game = subprocess.Popen([GAME], env=dict(os.environ, WAYLAND_DEBUG="client"),
                                    stdout=subprocess.DEVNULL, stderr=log)
            try:
                deadline = time.monotonic() + 20
                sizes, sent = [], b""
                while time.monotonic() < deadline and game.poll() is None:
                    log.seek(0)
                    sent = log.read()
                    sizes = [(int(w), int(h)) for w, h in BUFFER.findall(sent)]
                    if sizes and sizes[-1] == expected:
                        break
                    time.sleep(0.1)
            finally:
                game.kill()
                game.wait()
        self.assertEqual(sizes[-1:], [expected], "the buffers made")
        self.assertEqual([int(s) for s in BUFFER_SCALE.findall(sent)][-1:] or [1], [1])
        self.assertEqual([(int(w), int(h)) for w, h in VIEWPORT.findall(sent)][-1:],
                         [(640, 480)], "the viewport's size")


if __name__ == "__main__":
    unittest.main(verbosity=2)
