"""The browser build draws the desktop build's frames byte for byte: the same
frame_dump program, built natively and with Emscripten (run under node),
plays the same passes with the same keys on the null backend's fake clock,
and both write the same 640 x 480 frame.

    same_frame_test.py NATIVE_FRAME_DUMP WASM_FRAME_DUMP.js ASSETS_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import unittest

NATIVE, WASM, ASSETS = sys.argv[1:4]
del sys.argv[1:4]
NODE = os.environ.get("STICKGAME_NODE", "node")

# (name, passes, keys): standing after the fall, walking right, walking back
# left, in the air after a jump from the floor.
CASES = [
    ("standing", 1200, "-"),
    ("walking right", 1400, "D+900,D-1300"),
    ("walking left", 1500, "D+900,D-1300,A+1350"),
    ("jumping", 1100, "D+800,W+1040,W-1060"),
]


class SameFrame(unittest.TestCase):
    def dump(self, command, passes, keys):
        with tempfile.NamedTemporaryFile(suffix=".frame") as out:
            run = subprocess.run(command + [ASSETS, str(passes), keys, out.name],
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out.name, "rb") as f:
                return f.read()

    def test_each_case_gives_the_same_bytes_on_both_builds(self):
        if not os.path.exists(NATIVE):
            self.fail("no desktop frame_dump at %s: build the desktop version first "
                      "(./test.sh does)" % NATIVE)
        frames = []
        for name, passes, keys in CASES:
            native = self.dump([NATIVE], passes, keys)
            wasm = self.dump([NODE, "--no-experimental-fetch", WASM], passes, keys)
            self.assertEqual(len(native), 640 * 480 * 4, name)
            differing = sum(1 for i in range(0, len(native), 4) if native[i:i + 4] != wasm[i:i + 4])
            self.assertEqual(differing, 0, "%s: %d pixels differ" % (name, differing))
            frames.append(native)
        # Every case shows a picture of its own, so equal bytes mean something.
        self.assertEqual(len(set(frames)), len(CASES))


if __name__ == "__main__":
    unittest.main()
