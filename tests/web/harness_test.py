"""The browser harness on a page of its own: it opens pages from its server,
evaluates JavaScript, sends real key events, reads canvas pixels and
collects console messages and uncaught exceptions."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import BrowserError, Chromium, StaticServer  # noqa: E402

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")


class Harness(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StaticServer(PAGES, missing=["hidden.html"])
        cls.browser = Chromium()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.page = self.browser.page()
        self.page.open(self.server.url("probe.html"))

    def tearDown(self):
        self.page.close()

    def test_evaluates_and_awaits(self):
        self.assertEqual(self.page.evaluate("document.title"), "probe")
        self.assertEqual(self.page.evaluate("new Promise(r => setTimeout(() => r(6 * 7), 10))"), 42)
        with self.assertRaises(BrowserError):
            self.page.evaluate("no_such_name.x")

    def test_runs_a_script_before_the_pages_own_on_that_load_only(self):
        self.page.open(self.server.url("probe.html"),
                       before="window.early = [document.getElementById('canvas'), "
                              "typeof window.keys]")
        self.assertEqual(self.page.evaluate("window.early"), [None, "undefined"])
        self.assertEqual(self.page.evaluate("typeof window.keys"), "object")
        self.page.open(self.server.url("probe.html"))
        self.assertEqual(self.page.evaluate("typeof window.early"), "undefined")

    def test_reads_canvas_pixels(self):
        width, height, rgba = self.page.canvas_pixels("#canvas")
        self.assertEqual((width, height, len(rgba)), (4, 2, 32))
        self.assertEqual(rgba[0:4], bytes([255, 0, 0, 255]))
        self.assertEqual(rgba[12:16], bytes([0, 255, 0, 255]))
        self.assertEqual(rgba[16:20], bytes([0, 0, 255, 255]))
        self.assertEqual(rgba[4:8], bytes([0, 0, 0, 0]))

    def test_sends_key_events_by_code(self):
        self.page.key_down("KeyD")
        self.page.key_down("KeyD", repeat=True)
        self.page.key_up("KeyD")
        self.page.key_down("Space")
        self.page.key_up("Space")
        self.assertEqual(self.page.evaluate("window.keys"), [
            ["keydown", "KeyD", "d", False], ["keydown", "KeyD", "d", True],
            ["keyup", "KeyD", "d", False], ["keydown", "Space", " ", False],
            ["keyup", "Space", " ", False]])

    def test_collects_console_and_uncaught_exceptions(self):
        self.page.wait_for("true")
        self.page.pump(0.2)
        self.assertIn(("log", "probe loaded"), self.page.console)
        self.assertIn(("warning", "probe warns 7"), self.page.console)
        self.assertEqual(len(self.page.exceptions), 1, self.page.exceptions)
        self.assertIn("probe throws", self.page.exceptions[0])

    def test_gives_and_takes_the_focus(self):
        self.assertTrue(self.page.evaluate("document.hasFocus()"))
        self.page.evaluate("window.seen = []; for (const t of ['blur', 'focus'])"
                           " addEventListener(t, () => seen.push(t));"
                           " document.addEventListener('visibilitychange',"
                           " () => seen.push(document.visibilityState)); true")
        self.browser.focus_elsewhere()
        self.page.wait_for("seen.length >= 2")
        self.assertFalse(self.page.evaluate("document.hasFocus()"))
        self.page.bring_to_front()
        self.page.wait_for("seen.length >= 4")
        seen = self.page.evaluate("seen")  # each pair comes in either order
        self.assertCountEqual(seen[:2], ["blur", "hidden"])
        self.assertCountEqual(seen[2:], ["visible", "focus"])

    def test_finds_the_renderer_processes(self):
        pids = self.browser.renderer_pids()
        self.assertGreater(len(pids), 0)
        for pid in pids:
            with open("/proc/%d/stat" % pid) as f:
                self.assertGreater(len(f.read().split()), 14)

    def test_server_refuses_what_it_is_told_to_hide(self):
        status = self.page.evaluate("fetch('hidden.html').then(r => r.status)")
        self.assertEqual(status, 404)
        status = self.page.evaluate("fetch('probe.html').then(r => r.status)")
        self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
