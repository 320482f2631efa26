"""The page's input as the browser window hands it on, in a real page with
its own keyboard.js and touch.js (input_probe.cpp in place of the game: its
passes of 10 ms run in bursts every 100 ms, 100 ms behind the clock): a key
reaches the game with the DOM event's own timeStamp, though time moved on
before the pump read it (a listener ahead of the page's holds each event up
30 ms); a focus loss lets every held key go once, through the window alone;
a touch control's press and release reach the pass their stamps fall in,
and a control and its key held together come up with the last.

    input_test.py SITE_FOLDER PROBE.js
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
PASS_MS = 10
D, W, A = 0x20, 0x11, 0x1E

# Before the page's scripts: records each key and pointer event's timeStamp
# (as [type, timeStamp]), then holds the event up 30 ms, so that a stamp
# taken when the page handles it is 30 ms late (a touch control is pressed
# on its pointerenter, which comes first and is held up too).
HOLD_UP = """
window.domTimes = [];
for (const type of ["keydown", "keyup", "pointerenter", "pointerdown", "pointerup"]) {
  addEventListener(type, (e) => {
    if (e.repeat) return;
    if (type !== "pointerenter") domTimes.push([type, e.timeStamp]);
    const until = performance.now() + 30;
    while (performance.now() < until) {}
  }, true);
}
"""
CONTROLS = ("Object.fromEntries([...document.querySelectorAll('#touch [data-key]')].map((b) => {"
            " const r = b.getBoundingClientRect();"
            " return [b.dataset.key, [r.x + r.width / 2, r.y + r.height / 2]]; }))")


class Input(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="stickgame-input-")
        for name in os.listdir(SITE):
            if not name.startswith("stickgame."):
                shutil.copy(os.path.join(SITE, name), cls.folder)
        for name in ("input_probe.js", "input_probe.wasm"):
            shutil.copy(os.path.join(os.path.dirname(PROBE), name), cls.folder)
        index = os.path.join(cls.folder, "index.html")
        with open(index) as f:
            page = f.read()
        if 'stickgamePage.start("stickgame.js");' not in page:
            raise RuntimeError("index.html no longer loads stickgame.js as this test expects")
        with open(index, "w") as f:
            f.write(page.replace("stickgame.js", "input_probe.js"))
        cls.server = StaticServer(cls.folder)
        cls.browser = Chromium(width=800, height=600)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def open(self, phone=False):
        self.page = self.browser.page()
        if phone:
            self.page.emulate_phone(390, 844)
        self.page.open(self.server.url("index.html"), before=HOLD_UP)
        self.page.wait_for("window.stickgameBackend !== undefined")
        self.wait_heard(lambda lines: ["started"] in lines)

    def tearDown(self):
        self.assertEqual(self.page.exceptions, [])
        self.page.close()

    def heard(self):
        """What the probe heard: lists of words, numbers as numbers."""
        lines = []
        for _, text in self.page.console:
            if text.startswith("probe: "):
                words = text[len("probe: "):].split()
                lines.append([float(w) if w[0].isdigit() and "." in w else
                              int(w) if w.isdigit() else w for w in words])
        return lines

    def wait_heard(self, done, seconds=5.0):
        for _ in range(int(seconds / 0.05)):
            if done(self.heard()):
                return self.heard()
            self.page.pump(0.05)
        self.fail("the probe never heard it: %s" % self.heard())

    def keys(self):
        return [line for line in self.heard() if line[0] in ("key", "focus")]

    def assert_in_its_pass(self, stamp, dom, pass_time, what):
        """The stamp is the DOM event's own, placed up to 1 ms later (the
        browser's rounding), and the pass the first whose game time reaches it."""
        self.assertGreaterEqual(stamp, dom - 0.01, what + ": stamped before the event")
        self.assertLessEqual(stamp, dom + 2, what + ": stamped when read, not when it came")
        self.assertGreaterEqual(pass_time, stamp, what + ": handed to a pass before its stamp")
        self.assertLess(pass_time - PASS_MS, stamp, what + ": handed to a later pass")

    def test_a_key_reaches_the_game_with_its_events_own_stamp(self):
        self.open()
        # Moments apart, so that the keys fall at different points of a burst.
        steps = [("down", "KeyD", 0.03), ("down", "KeyW", 0.05), ("up", "KeyD", 0.07),
                 ("up", "KeyW", 0.02)]
        for kind, code, then in steps:
            (self.page.key_down if kind == "down" else self.page.key_up)(code)
            self.page.pump(then)
        heard = self.wait_heard(lambda lines: len([l for l in lines if l[0] == "key"]) == 4)
        keys = [line for line in heard if line[0] == "key"]
        self.assertEqual([line[1:3] for line in keys],
                         [[D, "down"], [W, "down"], [D, "up"], [W, "up"]])
        dom = self.page.evaluate("domTimes")
        self.assertEqual([t for t, _ in dom], ["keydown", "keydown", "keyup", "keyup"])
        for (_, code, kind, stamp, pass_time), (_, at) in zip(keys, dom):
            self.assert_in_its_pass(stamp, at, pass_time, "key %d %s" % (code, kind))

    def test_a_focus_loss_lets_every_held_key_go_once(self):
        # Each way the page loses the focus, with W and A held: the game's
        # keyboard hears the focus loss and no release of either, neither then
        # (from the page) nor when the keys come up afterwards.
        ways = [
            ("blur", "dispatchEvent(new Event('blur')); true"),
            ("hidden", "Object.defineProperty(document, 'visibilityState',"
                       " {value: 'hidden', configurable: true});"
                       "document.dispatchEvent(new Event('visibilitychange')); true"),
            ("another tab", None),
        ]
        for name, lose in ways:
            if getattr(self, "page", None) is not None:
                self.assertEqual(self.page.exceptions, [])
                self.page.close()
            self.open()
            self.page.key_down("KeyW")
            self.page.key_down("KeyA")
            self.wait_heard(lambda lines: len([l for l in lines if l[0] == "key"]) == 2)
            if lose is None:
                self.browser.focus_elsewhere()
            else:
                self.page.evaluate(lose)
            self.wait_heard(lambda lines: ["focus", "lost"] in [l[:2] for l in lines])
            if lose is None:
                self.page.bring_to_front()
                self.page.wait_for("document.hasFocus()")
            self.page.key_up("KeyW")
            self.page.key_up("KeyA")
            self.page.pump(0.3)
            heard = [line[:3] if line[0] == "key" else line[:2] for line in self.keys()]
            self.assertEqual(heard[:3], [["key", W, "down"], ["key", A, "down"],
                                         ["focus", "lost"]], name)
            # A keyboard device lets go of what it holds at each focus loss.
            held, releases = set(), []
            for line in heard:
                if line[0] == "focus":
                    releases += sorted(held)
                    held.clear()
                elif line[2] == "down":
                    held.add(line[1])
                elif line[1] in held:
                    held.discard(line[1])
                    releases.append(line[1])
            self.assertEqual(sorted(releases), sorted([A, W]), name + ": one release per held key")
            # After it, at most the focus lost again (a hidden tab after its blur).
            self.assertEqual([line for line in heard[3:] if line != ["focus", "lost"]], [],
                             name + ": heard after the focus loss")

    def test_a_touch_control_reaches_the_pass_its_stamp_falls_in(self):
        self.open(phone=True)
        spots = self.page.evaluate(CONTROLS)
        # Three presses and releases of walk right, each held a different time.
        for held in (0.03, 0.07, 0.12):
            self.page.touch("touchStart", (1, *spots["KeyD"]))
            self.page.pump(held)
            self.page.touch("touchEnd")
            self.page.pump(0.04)
        heard = self.wait_heard(lambda lines: len([l for l in lines if l[0] == "key"]) == 6)
        keys = [line for line in heard if line[0] == "key"]
        self.assertEqual([line[1:3] for line in keys], [[D, "down"], [D, "up"]] * 3)
        dom = self.page.evaluate("domTimes")
        self.assertEqual([t for t, _ in dom], ["pointerdown", "pointerup"] * 3)
        for (_, code, kind, stamp, pass_time), (_, at) in zip(keys, dom):
            self.assert_in_its_pass(stamp, at, pass_time, "control %d %s" % (code, kind))
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)

    def test_a_control_and_its_key_held_together_come_up_with_the_last(self):
        self.open(phone=True)
        spots = self.page.evaluate(CONTROLS)
        steps = [(lambda: self.page.key_down("KeyD"), [[D, "down"]]),
                 (lambda: self.page.touch("touchStart", (1, *spots["KeyD"])), []),
                 (lambda: self.page.key_up("KeyD"), []),
                 (lambda: self.page.touch("touchEnd"), [[D, "up"]])]
        heard = 0
        for act, expected in steps:
            act()
            self.page.pump(0.3)  # past the probe's passes, 100 ms behind
            keys = [line[1:3] for line in self.keys()]
            self.assertEqual(keys[heard:], expected, keys)
            heard = len(keys)
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)


if __name__ == "__main__":
    unittest.main()
