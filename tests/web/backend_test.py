"""The browser backend's blocking calls in a real page (backend_probe.cpp in
place of the game): the program's folder is the page's, files are fetched
from beside it with the desktop's reasons and kinds of fault for one too
large, an empty or a missing one, the message box is the page's panel and the
program waits for its OK, and a sleep on the clock lasts as long as asked.

    backend_test.py SITE_FOLDER PROBE.js
"""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Chromium, StaticServer  # noqa: E402

SITE, PROBE = sys.argv[1:3]
del sys.argv[1:3]


class Backend(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="stickgame-probe-")
        for name in os.listdir(SITE):
            if not name.startswith("stickgame."):
                shutil.copy(os.path.join(SITE, name), cls.folder)
        for name in ("backend_probe.js", "backend_probe.wasm"):
            shutil.copy(os.path.join(os.path.dirname(PROBE), name), cls.folder)
        open(os.path.join(cls.folder, "empty.bmp"), "wb").close()
        index = os.path.join(cls.folder, "index.html")
        with open(index) as f:
            page = f.read()
        if '<script src="stickgame.js"></script>' not in page:
            raise RuntimeError("index.html no longer loads stickgame.js as this test expects")
        with open(index, "w") as f:
            f.write(page.replace("stickgame.js", "backend_probe.js"))
        cls.server = StaticServer(cls.folder)
        cls.browser = Chromium(width=800, height=600)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def said(self):
        return [text[len("probe: "):] for kind, text in self.page.console
                if text.startswith("probe: ")]

    def test_the_blocking_calls(self):
        self.page = self.browser.page()
        self.page.open(self.server.url("index.html"))
        self.page.wait_for("!document.getElementById('message').hidden")
        self.page.pump(0.3)
        base = self.server.url("").rstrip("/")
        atlas = os.path.getsize(os.path.join(SITE, "stick.bmp"))
        self.assertEqual(self.said(), [
            "folder " + base,
            "read stick.bmp: %d bytes" % atlas,
            "read stick.bmp: 8007000E too-large %s/stick.bmp: file too large (%d bytes, at most"
            " 100)" % (base, atlas),
            "read empty.bmp: 88760B59 not-an-image %s/empty.bmp: empty file" % base,
            "read missing.bmp: 80070002 missing %s/missing.bmp: file not found" % base,
            "box shown",
        ], "the program went on before OK")
        self.assertEqual(self.page.evaluate("document.getElementById('message-text').innerText"),
                         "its happened")
        self.page.evaluate("document.getElementById('message-ok').click(); true")
        self.page.wait_for("document.getElementById('message').hidden")
        self.page.pump(0.3)
        lines = self.said()
        self.assertEqual(lines[6], 'box closed, saying ""')
        slept = float(lines[7].split()[1])
        self.assertTrue(50 <= slept < 150, "a 50 ms sleep took %.1f ms" % slept)
        self.assertEqual(self.page.exceptions, [])
        self.page.close()


if __name__ == "__main__":
    unittest.main()
