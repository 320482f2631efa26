"""The game in headless Chromium, on the browser backend: the starting
picture on the 640 x 480 canvas is the frame the same passes give on the null
backend (and so on the desktop, see same_frame_test.py); a still world wakes
the page for nothing (no animation frame, timer, pass or picture put) until a
key comes; holding D walks the figure off its ledge and along the floor at 400
passes a second; W lifts it; on a phone the touch controls walk and jump as
the keys do; losing the focus releases a held key; leaving the
page ends the loop; after one visit the game loads and plays with the server
gone, and shows its first picture at once from a server that never answers;
the page paints before it asks for the program, its WebAssembly and its
atlas, and asks for the last two itself; the first visit asks for each
file once; a new build takes over at the next
load while a page already playing keeps its own build whole; a page
without its atlas shows the report naming the
atlas's address, and the loop never starts; an atlas shipped as PNG gives the
same picture through the browser's decoder. No test sees an uncaught
exception. Each test waits for the world at rest (at_rest.py) before it reads
a settled picture. The same tests run in Firefox ESR with STICKGAME_BROWSER=firefox
(firefox.py).

    game_test.py SITE_FOLDER FRAME_DUMP.js ASSETS_FOLDER
"""

import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from figure_box import STANDING_BOX, box_against  # noqa: E402
from at_rest import wait_for_rest  # noqa: E402
from chromium import Chromium, SilentServer, StaticServer  # noqa: E402
from firefox import Firefox  # noqa: E402

SITE, FRAME_DUMP, ASSETS = sys.argv[1:4]
del sys.argv[1:4]
WEB = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                   "web")
NODE = os.environ.get("STICKGAME_NODE", "node")
BROWSERS = {"chromium": Chromium, "firefox": Firefox}
BROWSER = BROWSERS[os.environ.get("STICKGAME_BROWSER", "chromium")]
WIDTH, HEIGHT = 640, 480
PIXELS_PER_SECOND = 400 * 0.5  # passes a second times the walking step
BLOCKS = [(50 * i, 50 * i) for i in range(1, 10)] + [(20 * i, 50 * i) for i in range(1, 10)]

# Records when each key went down and up, by the page's clock.
KEY_TIMES = ("window.keyTimes = [];"
             "for (const t of ['keydown', 'keyup']) addEventListener(t, (e) => {"
             " if (!e.repeat) keyTimes.push([e.type, e.code, e.timeStamp]); }); true")

# Counts the page's wakes from before its scripts run: animation frame
# callbacks, timer callbacks, messages posted (the short sleep's hop).
WAKES = ("window.wakes = { frames: 0, timers: 0, messages: 0 };"
         "const frame = requestAnimationFrame, timer = setTimeout, every = setInterval;"
         "const post = MessagePort.prototype.postMessage;"
         "const counted = (f, kind) => (...a) => { wakes[kind] += 1; return f(...a); };"
         "window.requestAnimationFrame = (f) => frame(counted(f, 'frames'));"
         "window.setTimeout = (f, ...a) => timer(counted(f, 'timers'), ...a);"
         "window.setInterval = (f, ...a) => every(counted(f, 'timers'), ...a);"
         "MessagePort.prototype.postMessage = function (...a) {"
         " wakes.messages += 1; return post.apply(this, a); };")
# Records when each touch control went down and up, by the page's clock.
TOUCH_TIMES = ("window.keyTimes = [];"
               "for (const b of document.querySelectorAll('#touch [data-key]'))"
               " for (const t of ['pointerdown', 'pointerup'])"
               "  b.addEventListener(t, (e) => keyTimes.push("
               "   [t == 'pointerdown' ? 'keydown' : 'keyup', b.dataset.key, e.timeStamp])); true")
CONTROLS = ("Object.fromEntries([...document.querySelectorAll('#touch [data-key]')].map((b) => {"
            " const r = b.getBoundingClientRect();"
            " return [b.dataset.key, [r.x + r.width / 2, r.y + r.height / 2]]; }))")
# Records the size and place of every picture put on the canvas.
PUTS = ("window.putSizes = [];"
        "const put = CanvasRenderingContext2D.prototype.putImageData;"
        "CanvasRenderingContext2D.prototype.putImageData = function (image, ...at) {"
        " putSizes.push([image.width, image.height, ...at]); return put.call(this, image, ...at);"
        " };")
COSTS = ("[wakes.frames, wakes.timers, wakes.messages, stickgameBackend.pumps, "
         "stickgameBackend.puts]")


# Which build the page is: its program's mark and its page's.
BUILD = ("[window.stickgameBuild || null, document.querySelector('meta[name=build]') &&"
         " document.querySelector('meta[name=build]').content]")
# The sum of the atlas's bytes, as the page is given it.
FETCHED_ATLAS = ("fetch('stick.bmp').then((r) => r.arrayBuffer()).then((b) =>"
                 " new Uint8Array(b).reduce((s, x) => s + x, 0))")


def atlas_sum(folder):
    with open(os.path.join(folder, "stick.bmp"), "rb") as f:
        return sum(f.read())


def worker_of(folder):
    with open(os.path.join(folder, "sw.js")) as f:
        return f.read()


def version_of(folder):
    """The build's version, as its service worker names it."""
    return re.search(r'const kVersion = "(\w+)";', worker_of(folder)).group(1)


def site_files(folder):
    """The files the build's service worker keeps."""
    found = re.search(r"const kDigests = (\{.*?\});", worker_of(folder), re.S)
    return sorted(json.loads(found.group(1)))


def frame_dump(passes, keys):
    """The null backend's frame after `passes` with `keys`, as RGB bytes."""
    with tempfile.NamedTemporaryFile(suffix=".frame") as out:
        subprocess.run([NODE, "--no-experimental-fetch", FRAME_DUMP, ASSETS, str(passes), keys,
                        out.name], check=True, timeout=120)
        with open(out.name, "rb") as f:
            words = f.read()
    rgb = bytearray(WIDTH * HEIGHT * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = words[2::4], words[1::4], words[0::4]
    return bytes(rgb)


def rgb_of(rgba):
    rgb = bytearray(len(rgba) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(rgb)


# A scripted gamepad with the standard mapping: connectPad() and
# disconnectPad() fire the window's events, setPad(button, pressed) and
# setAxis(x) change it, and pad.reads counts the page's reads of the pads.
PAD = """
window.pad = { reads: 0, down: 0, up: 0, state: { index: 0, mapping: "standard", connected: true,
  timestamp: 0, axes: [0, 0, 0, 0],
  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) } };
navigator.getGamepads = () => { pad.reads += 1; return [pad.state]; };
const padEvent = (type) => { const e = new Event(type); e.gamepad = pad.state; dispatchEvent(e); };
window.connectPad = () => padEvent("gamepadconnected");
window.disconnectPad = () => { pad.state.connected = false; padEvent("gamepaddisconnected"); };
window.setPad = (button, pressed) => {
  pad.state.timestamp = performance.now();
  pad.state.buttons[button].pressed = pressed;
  if (button === 15) { pad[pressed ? "down" : "up"] = pad.state.timestamp; }
};
window.setAxis = (x) => { pad.state.timestamp = performance.now(); pad.state.axes[0] = x; };
"""

class Game(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standing = frame_dump(1200, "-")
        # The figure walked off the right edge: the level alone.
        cls.background = frame_dump(2800, "D+800,D-2800")
        cls.browser = BROWSER(width=800, height=600)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, missing=(), site=SITE, phone=None, before=None):
        self.missing = missing
        self.server = StaticServer(site, missing=missing)
        self.page = self.browser.page()
        if phone is not None:
            self.page.emulate_phone(*phone)
        self.page.open(self.server.url("index.html"), before=before or WAKES)
        self.page.evaluate(TOUCH_TIMES if phone else KEY_TIMES)

    def tearDown(self):
        self.page.pump(0.05)
        if "stickgame.wasm" not in self.missing:  # the runtime's abort throws
            self.assertEqual(self.page.exceptions, [])
        if not self.missing:
            self.assertEqual([m for m in self.page.console if m[0] in ("error", "warning")
                              and "willReadFrequently" not in m[1]], [])
        self.page.close()
        self.server.close()

    def canvas(self):
        width, height, rgba = self.page.canvas_pixels()
        self.assertEqual((width, height), (WIDTH, HEIGHT))
        return rgb_of(rgba)

    def settle(self):
        """Waits until the game rests with its picture on the canvas; returns it."""
        wait_for_rest(self.page)
        return self.canvas()

    def player(self, picture=None):
        box = box_against(picture or self.canvas(), self.background)
        self.assertIsNotNone(box, "no figure on the canvas")
        return box

    def held_seconds(self, code):
        times = self.page.evaluate("keyTimes")
        down = [t for kind, c, t in times if c == code and kind == "keydown"]
        up = [t for kind, c, t in times if c == code and kind == "keyup"]
        return (up[-1] - down[0]) / 1000

    def test_the_starting_picture_is_the_null_backends_frame(self):
        self.open()
        picture = self.settle()
        self.assertEqual(self.page.evaluate("getComputedStyle(canvas).visibility"), "visible")
        for x, y in BLOCKS:
            at = (y * WIDTH + x) * 3
            self.assertNotEqual(picture[at:at + 3], b"\0\0\0", "no block at (%d, %d)" % (x, y))
        self.assertEqual(picture[(100 * WIDTH + 600) * 3:][:3], b"\0\0\0")
        differing = sum(1 for i in range(0, len(picture), 3)
                        if picture[i:i + 3] != self.standing[i:i + 3])
        self.assertEqual(differing, 0, "pixels unlike the null backend's frame")
        self.assertEqual(self.player(picture), STANDING_BOX, "the figure is not on the floor at x 0")

    def test_a_still_world_wakes_the_page_for_nothing_until_a_key_comes(self):
        self.open()
        start = self.player(self.settle())
        # The moving game wakes by animation frames; a timer of the test's
        # own shows that timers are counted too.
        self.page.evaluate("new Promise((done) => setTimeout(done, 0))")
        before = self.page.evaluate(COSTS)
        self.assertGreater(before[0], 0, "no animation frame counted on the way to rest")
        self.assertGreater(before[1], 0, "no timer counted")
        self.page.pump(1.0)
        self.assertEqual(self.page.evaluate(COSTS), before,
                         "[animation frames, timers, messages, pumps, pictures put] at rest")
        self.assertFalse(self.page.evaluate("stickgameBackend.frameRequested"))
        self.page.key_down("KeyD")
        self.page.pump(0.25)
        self.page.key_up("KeyD")
        self.assertGreater(self.player(self.settle())[2], start[2] + 20,
                           "the key did not end the rest")

    def test_a_walking_figure_wakes_the_page_by_its_animation_frames(self):
        self.open()
        self.settle()
        before = self.page.evaluate(COSTS)
        self.page.key_down("KeyD")
        self.page.pump(1.0)
        self.page.key_up("KeyD")
        after = self.page.evaluate(COSTS)
        frames, timers, messages = (b - a for a, b in zip(before[:3], after[:3]))
        self.assertGreater(frames, 30, "too few animation frames for a second of walking")
        # The passes run in the frames' callbacks, not in timers between them.
        self.assertLessEqual(timers + messages, frames / 10,
                             "%d timers and %d messages beside %d frames" %
                             (timers, messages, frames))

    def test_each_put_is_the_changed_rectangle_alone_at_most_once_a_frame(self):
        self.missing = ()
        self.server = StaticServer(SITE)
        self.page = self.browser.page()
        self.page.open(self.server.url("index.html"), before=WAKES + PUTS)
        self.settle()
        first = self.page.evaluate("putSizes.length")
        frames0 = self.page.evaluate("wakes.frames")
        self.page.key_down("KeyD")
        self.page.pump(1.0)
        self.page.key_up("KeyD")
        self.settle()
        puts = self.page.evaluate("putSizes")[first:]
        frames = self.page.evaluate("wakes.frames") - frames0
        self.assertGreater(len(puts), 30, "too few pictures put for a second of walking")
        self.assertLessEqual(len(puts), frames, "more puts than animation frames")
        for width, height, *at in puts:
            # The figure's old and new places: far less than the frame.
            self.assertEqual(len(at), 2, "a put with a dirty rectangle: %s" % (at,))
            self.assertLess(width * height, WIDTH * HEIGHT / 16, (width, height, at))

    def test_holding_d_walks_the_figure_along_the_floor_at_the_pass_rate(self):
        self.open()
        before = self.player(self.settle())
        self.page.key_down("KeyD")
        self.page.pump(2.0)
        self.page.key_up("KeyD")
        after = self.player(self.settle())
        walked = after[2] - before[2]
        expected = self.held_seconds("KeyD") * PIXELS_PER_SECOND
        self.assertLess(abs(walked - expected), 0.02 * expected + 4,
                        "walked %d px in a hold worth %.1f px" % (walked, expected))
        self.assertGreaterEqual(after[3], HEIGHT - 10, "not down on the floor: %s" % (after,))

    def test_w_lifts_the_figure_off_what_it_stands_on(self):
        self.open()
        self.settle()
        # A walk of 1.2 to 1.8 s stands the figure on the floor with no block
        # above in a jump's reach; after 1 s it stood under the top of the
        # block at (180, 450), and a jump landed on that.
        self.page.key_down("KeyD")
        self.page.pump(1.5)
        self.page.key_up("KeyD")
        standing = self.player(self.settle())
        self.page.key_down("KeyW")
        tops = []
        for _ in range(10):
            self.page.pump(0.04)
            tops.append(self.player()[1])
        self.page.key_up("KeyW")
        self.assertLess(min(tops), standing[1] - 30, "tops while W was held: %s" % tops)
        self.assertEqual(self.player(self.settle())[3], standing[3], "did not land again")

    def test_a_phone_walks_and_jumps_with_the_touch_controls(self):
        self.open(phone=(390, 844))
        before = self.player(self.settle())
        # A tap on the picture shows the controls where the page cannot tell
        # a phone by its pointer (Firefox), and presses nothing.
        self.page.touch("touchStart", (9, 195, 422))
        self.page.touch("touchEnd")
        self.page.wait_for("!document.getElementById('touch').hidden")
        spots = self.page.evaluate(CONTROLS)
        # As in the W test: a walk of 1.2 to 1.8 s leaves no block above in
        # a jump's reach (a figure jumping into one is hidden behind it).
        self.page.touch("touchStart", (1, *spots["KeyD"]))
        self.page.pump(1.5)
        self.page.touch("touchEnd")
        standing = self.player(self.settle())
        walked = standing[2] - before[2]
        expected = self.held_seconds("KeyD") * PIXELS_PER_SECOND
        self.assertLess(abs(walked - expected), 0.02 * expected + 4,
                        "walked %d px in a touch worth %.1f px" % (walked, expected))
        self.page.touch("touchStart", (2, *spots["KeyW"]))
        tops = []
        for _ in range(10):
            self.page.pump(0.04)
            tops.append(self.player()[1])
        self.page.touch("touchEnd")
        self.assertLess(min(tops), standing[1] - 30, "tops while jump was held: %s" % tops)
        self.assertEqual(self.player(self.settle())[3], standing[3], "did not land again")

    def test_a_gamepad_walks_jumps_and_lets_go_when_unplugged(self):
        self.open(before=WAKES + PAD)
        before = self.player(self.settle())
        self.assertEqual(self.page.evaluate("pad.reads"), 0, "read with no pad connected")
        self.page.evaluate("connectPad(); true")
        self.page.evaluate("setPad(15, true); true")  # the d-pad right
        self.page.pump(1.5)
        self.page.evaluate("setPad(15, false); true")
        standing = self.player(self.settle())
        seconds = self.page.evaluate("(pad.up - pad.down) / 1000")
        walked = standing[2] - before[2]
        expected = seconds * PIXELS_PER_SECOND
        self.assertLess(abs(walked - expected), 0.02 * expected + 6,
                        "walked %d px in a press worth %.1f px" % (walked, expected))
        self.page.evaluate("setPad(0, true); true")  # the bottom button
        tops = []
        for _ in range(10):
            self.page.pump(0.04)
            tops.append(self.player()[1])
        self.assertLess(min(tops), standing[1] - 30, "tops while the button was held: %s" % tops)
        self.page.evaluate("setAxis(-1); true")  # the stick full left, then the pad unplugged
        self.page.pump(0.2)
        self.page.evaluate("disconnectPad(); true")
        stopped = self.player(self.settle())
        self.page.pump(0.3)
        self.assertEqual(self.player(), stopped, "still walking after the pad was unplugged")
        reads = self.page.evaluate("pad.reads")
        self.page.pump(0.3)
        self.assertEqual(self.page.evaluate("pad.reads"), reads, "read after it was unplugged")

    def test_the_full_screen_button_enters_and_leaves_with_the_keys_working(self):
        self.open()
        start = self.player(self.settle())
        window = "[innerWidth, innerHeight, document.activeElement.id]"
        before = self.page.evaluate(window)
        for entered in (True, False):
            self.page.evaluate("document.getElementById('fullscreen').click(); true")
            self.page.wait_for("!!document.fullscreenElement == %s" % str(entered).lower())
            self.page.wait_for("document.activeElement.id == 'canvas'")
            # The picture as large as the window (or the screen) allows.
            self.page.wait_for("Math.abs(canvas.getBoundingClientRect().height -"
                               " Math.min(innerHeight, innerWidth * 3 / 4)) < 1")
            self.page.key_down("KeyD")
            self.page.pump(0.3)
            self.page.key_up("KeyD")
            moved = self.player(self.settle())
            self.assertGreater(moved[2], start[2] + 30, "no walk, full screen %s" % entered)
            start = moved
        self.page.wait_for("%s.join() == %r" % (window, ",".join(map(str, before))))

    def test_losing_the_focus_releases_a_held_key(self):
        self.open()
        start = self.player(self.settle())
        self.page.key_down("KeyD")
        self.page.pump(0.5)
        self.browser.focus_elsewhere()
        self.page.pump(0.5)
        self.page.bring_to_front()
        stopped = self.player(self.settle())
        self.page.pump(0.5)
        self.assertEqual(self.player(), stopped, "still walking: D was not released")
        self.assertGreater(stopped[2], start[2] + 40, "never walked")
        self.assertLess(stopped[2], start[2] + 0.75 * PIXELS_PER_SECOND)

    def test_leaving_the_page_is_a_close_request_that_ends_the_loop(self):
        self.open()
        self.settle()
        self.page.evaluate("dispatchEvent(new PageTransitionEvent('pagehide')); true")
        self.page.pump(0.2)
        pumps = self.page.evaluate("stickgameBackend.pumps")
        self.page.pump(0.3)
        self.assertEqual(self.page.evaluate("stickgameBackend.pumps"), pumps, "still running")
        self.assertTrue(self.page.evaluate("document.getElementById('error').hidden"))

    def test_an_atlas_shipped_as_png_is_decoded_by_the_browser_to_the_same_picture(self):
        folder = tempfile.mkdtemp(prefix="stickgame-png-site-")
        try:
            for name in os.listdir(SITE):
                shutil.copy(os.path.join(SITE, name), folder)
            # The loader goes by the file's bytes, not its name.
            subprocess.run(["convert", os.path.join(ASSETS, "stick.bmp"),
                            "PNG24:" + os.path.join(folder, "stick.bmp")], check=True)
            with open(os.path.join(folder, "stick.bmp"), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.open(site=folder)
            self.assertEqual(self.settle(), self.standing)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def wait_for_offline_copy(self, version=None, page=None):
        """Waits until the service worker is active with its cache filled and
        no other build's beside it (`version`'s, when given); returns the
        cache's name."""
        page = page or self.page
        kept = ("navigator.serviceWorker.ready.then(async (r) => r.active.state == 'activated' &&"
                " !r.installing && !r.waiting &&"
                " (await caches.keys()).filter((n) => n.startsWith('stickgame-')))")
        if version is not None:
            kept = "%s.then((n) => n.length == 1 && n[0] == %r && n)" % (
                kept, "stickgame-" + version)
        name = page.wait_for("%s.then((n) => n.length == 1 && n)" % kept)
        # Every file of the site: the page, its seven scripts, the program's
        # two, the atlas, the manifest and its three icons.
        self.assertEqual(page.evaluate(
            "caches.open(%r).then((c) => c.keys()).then((k) => k.length)" % name[0]), 15)
        return name[0]

    def test_after_one_visit_the_game_loads_and_plays_with_the_server_gone(self):
        self.open()
        self.settle()
        self.wait_for_offline_copy()
        url = self.server.url("index.html")
        self.server.close()
        self.page.open(url)
        self.assertEqual(self.settle(), self.standing)
        before = self.player()
        self.page.key_down("KeyD")
        self.page.pump(0.5)
        self.page.key_up("KeyD")
        self.assertGreater(self.player(self.settle())[2], before[2] + 40, "did not walk offline")
        self.server = StaticServer(SITE)  # for tearDown

    def test_after_one_visit_a_server_that_never_answers_delays_nothing(self):
        self.open()
        self.settle()
        self.wait_for_offline_copy()
        url, port = self.server.url("index.html"), self.server.port
        self.server.close()
        with SilentServer(port):
            # The first picture within 300 ms of the navigation (a loaded
            # machine may take longer once: three tries).
            times = []
            while len(times) < 3 and (not times or times[-1] > 300):
                self.page.open(url)
                times.append(self.page.wait_for(
                    "window.stickgameBackend && stickgameBackend.firstPut >= 0 &&"
                    " stickgameBackend.firstPut"))
            self.assertLessEqual(times[-1], 300, "ms from navigation to the first picture")
            self.assertEqual(self.settle(), self.standing)
        self.server = StaticServer(SITE)  # for tearDown

    def test_the_page_paints_before_it_asks_for_its_program(self):
        # The first animation frame's time, from before the page's scripts:
        # this callback runs first in that frame, before the frame is painted.
        self.open(before="window.firstFrameAt = -1; requestAnimationFrame(() => {"
                         " firstFrameAt = performance.now(); });")
        self.settle()
        asked = self.page.evaluate(
            "(() => { const first = {}; for (const e of performance.getEntriesByType('resource')) {"
            " const name = e.name.split('/').pop();"
            " if (!(name in first) || e.startTime < first[name].startTime) first[name] = e; }"
            " return ['stickgame.js', 'stickgame.wasm', 'stick.bmp'].map((n) => first[n] ?"
            " [n, first[n].initiatorType, first[n].startTime >= firstFrameAt] : [n]); })()")
        self.assertGreater(self.page.evaluate("firstFrameAt"), 0)
        # The atlas and the program's WebAssembly asked for by the page, not
        # once the program runs.
        self.assertEqual(asked, [["stickgame.js", "script", True],
                                 ["stickgame.wasm", "fetch", True], ["stick.bmp", "fetch", True]])

    def test_the_first_visit_fetches_each_file_once(self):
        # A server that lets the browser keep what it sends (and asks it to
        # check again before using it), as a player's server does.
        self.missing = ()
        self.server = StaticServer(SITE, cache_control="no-cache")
        self.page = self.browser.page()
        self.page.open(self.server.url("index.html"))
        self.settle()
        self.wait_for_offline_copy()
        asked = collections.Counter(self.server.asked)
        self.assertEqual(sorted(asked), sorted(["sw.js"] + site_files(SITE)))
        self.assertEqual([name for name, count in asked.items() if count > 1], [], asked)

    def next_build(self, folder):
        """Makes the copy of the site in `folder` the next build: its program,
        its page and its atlas (the colours turned over) new, and so its
        worker's version; returns the version."""
        with open(os.path.join(folder, "stickgame.js"), "a") as f:
            f.write('\nglobalThis.stickgameBuild = "next";\n')
        with open(os.path.join(folder, "index.html")) as f:
            page = f.read()
        self.assertIn("<title>", page)
        with open(os.path.join(folder, "index.html"), "w") as f:
            f.write(page.replace("<title>", '<meta name="build" content="next"><title>'))
        atlas = os.path.join(folder, "stick.bmp")
        subprocess.run(["convert", os.path.join(ASSETS, "stick.bmp"), "-negate", "BMP3:" + atlas],
                       check=True)
        subprocess.run([sys.executable, os.path.join(WEB, "make_site.py"), folder,
                        os.path.join(WEB, "sw.js"), atlas], check=True)
        return version_of(folder)

    def test_a_new_build_takes_over_at_the_next_launch_and_a_playing_page_keeps_its_own(self):
        folder = tempfile.mkdtemp(prefix="stickgame-update-site-")
        other = None
        try:
            for name in os.listdir(SITE):
                shutil.copy(os.path.join(SITE, name), folder)
            old_atlas = atlas_sum(folder)
            self.open(site=folder)
            playing = self.page
            self.settle()
            old = self.wait_for_offline_copy(version_of(folder))
            playing.open(self.server.url("index.html"))  # the next visit, from the cache
            self.settle()
            playing.evaluate("window.stayed = true")
            new = self.next_build(folder)
            new_atlas = atlas_sum(folder)
            self.assertNotEqual(new_atlas, old_atlas)
            # Another tab, the playing one left open: each load is one build
            # whole; once the next build's worker has its files (it looks for
            # them at the first load), the next load is the next build.
            other = self.browser.page()
            url = self.server.url("index.html")
            builds = []
            for load in range(2):
                other.open(url)
                wait_for_rest(other)
                picture = rgb_of(other.canvas_pixels()[2])
                builds.append(other.evaluate(BUILD) + [picture == self.standing])
                self.assertIn(builds[-1], [[None, None, True], ["next", "next", False]], builds)
                if load == 0:
                    other.wait_for("caches.has('stickgame-%s').then((h) => h &&"
                                   " navigator.serviceWorker.getRegistration()).then((r) =>"
                                   " r && !r.installing && !r.waiting)" % new)
            self.assertEqual(builds[-1], ["next", "next", False])
            self.assertEqual(other.evaluate(FETCHED_ATLAS), new_atlas)
            # The playing page was not reloaded: it plays its build, whose
            # files it is still given, and says the next one is ready.
            self.assertTrue(playing.evaluate("window.stayed === true"), "the page was reloaded")
            self.assertEqual(playing.evaluate(BUILD), [None, None])
            self.assertEqual(playing.evaluate(FETCHED_ATLAS), old_atlas)
            self.assertTrue(playing.evaluate("!document.getElementById('update').hidden"))
            playing.bring_to_front()  # a hidden tab has no animation frames
            self.assertEqual(self.settle(), self.standing)
            before = self.player()
            playing.key_down("KeyD")
            playing.pump(0.3)
            playing.key_up("KeyD")
            self.assertGreater(self.player(self.settle())[2], before[2] + 20, "no walk")
            # Once no page plays the old build, its cache goes.
            self.assertIn(old, playing.evaluate("caches.keys()"))
            playing.close_tab()
            self.page = other
            other = None
            deadline = time.monotonic() + 20
            while old in self.page.evaluate("caches.keys()") and time.monotonic() < deadline:
                self.page.open(url)
                self.page.pump(0.5)
            self.wait_for_offline_copy(new)
        finally:
            if other is not None:
                other.close()
            shutil.rmtree(folder, ignore_errors=True)

    def test_a_page_without_its_atlas_reports_its_address_and_never_runs(self):
        self.open(missing=("stick.bmp",))
        url = self.server.url("stick.bmp")
        report = self.page.wait_for("!document.getElementById('error').hidden && "
                                    "document.getElementById('error').innerText")
        self.assertIn("stickgame cannot start: its picture file was not found: " + url, report)
        self.assertIn(url + ": file not found", report.split("\n\n")[1])
        self.page.pump(0.3)
        logged = [text for kind, text in self.page.console if kind == "error"]
        self.assertTrue(any(url + ": file not found" in text for text in logged), logged)
        self.assertEqual(self.page.evaluate("stickgameBackend.pumps"), 0)
        self.assertEqual(self.page.evaluate("getComputedStyle(canvas).visibility"), "hidden")

    def test_a_page_without_its_program_reports_that_it_cannot_run(self):
        self.open(missing=("stickgame.wasm",))
        report = self.page.wait_for("!document.getElementById('error').hidden && "
                                    "document.getElementById('error').innerText")
        self.assertIn("stickgame stopped: its program could not run in this page", report)
        self.assertIn(self.server.url("stickgame.wasm") + ": file not found", report)

    def test_a_page_with_a_damaged_program_reports_that_it_cannot_run(self):
        folder = tempfile.mkdtemp(prefix="stickgame-damaged-site-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        for name in os.listdir(SITE):
            shutil.copy(os.path.join(SITE, name), folder)
        with open(os.path.join(folder, "stickgame.wasm"), "wb") as f:
            f.write(b"\0asm\1\0\0\0 not the program's sections")
        self.open(site=folder)
        self.missing = ("stickgame.wasm",)  # its report on the console, as a missing one's
        report = self.page.wait_for("!document.getElementById('error').hidden && "
                                    "document.getElementById('error').innerText")
        self.assertIn("stickgame stopped: its program could not run in this page", report)
        self.assertIn(self.server.url("stickgame.wasm") + ": not a program this browser can run",
                      report)


if __name__ == "__main__":
    unittest.main()
