"""The browser backend's blocking calls in a real page (backend_probe.cpp in
place of the game): the program's folder is the page's, files are fetched
from beside it with the desktop's reasons and kinds of fault for one too
large, an empty or a missing one, pictures the page's decoder refuses reach
the program as damaged, the message box is the page's panel and the program
waits for its OK, and a sleep on the clock lasts as long as asked.

    backend_test.py SITE_FOLDER PROBE.js
"""

import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from chromium import Chromium, StaticServer  # noqa: E402
from image_test import FAINT, png  # noqa: E402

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
        pictures = {"see-through.png": png(3, 2, FAINT),
                    "garbled.png": png(3, 2, FAINT, data=b"not a zlib stream"),
                    "opaque.png": png(2, 1, [0xFF102030, 0xFFFFFFFF])}
        for name, data in pictures.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(data)
        index = os.path.join(cls.folder, "index.html")
        with open(index) as f:
            page = f.read()
        if 'stickgamePage.start("stickgame.js");' not in page:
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
        said = self.said()
        self.assertEqual([
            "folder " + base,
            "read stick.bmp: %d bytes" % atlas,
            "read stick.bmp: 8007000E too-large %s/stick.bmp: file too large (%d bytes, at most"
            " 100)" % (base, atlas),
            "read empty.bmp: 88760B59 not-an-image %s/empty.bmp: empty file" % base,
            "read missing.bmp: 80070002 missing %s/missing.bmp: file not found" % base,
            "decode opaque.png: 2 x 1",
            "decode see-through.png: 88760B59 damaged PNG has see-through texels, which the"
            " browser's decoder cannot give exactly",
        ], said[:-2], "the program went on before OK")
        self.assertTrue(said[-2].startswith(
            "decode garbled.png: 88760B59 damaged cannot decode PNG ("), said[-2])
        self.assertEqual(said[-1], "box shown")
        self.assertEqual(self.page.evaluate("document.getElementById('message-text').innerText"),
                         "its happened")
        self.page.evaluate("document.getElementById('message-ok').click(); true")
        self.page.wait_for("document.getElementById('message').hidden")
        self.page.pump(0.3)
        lines = self.said()
        self.assertEqual(lines[9], 'box closed, saying ""')
        slept = float(lines[10].split()[1])
        self.assertTrue(50 <= slept < 150, "a 50 ms sleep took %.1f ms" % slept)
        self.assertEqual(self.page.exceptions, [])
        self.page.close()


if __name__ == "__main__":
    unittest.main()
