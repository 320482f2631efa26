"""The game's page in headless Chromium, before the game runs on it: the
canvas and its fit, the error report, the message box with one OK, the
buttons at the top right, files read from beside the page, the keyboard glue (set-1 codes by key place, no
repeats, page actions stopped, the key events alone: a focus loss lets no key
go here, the game's window does), and the touch controls (shown on a phone,
placed beside or below the picture, each pressed and released as its key).

    page_test.py SITE_FOLDER   (build-web/site)
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Chromium, StaticServer  # noqa: E402

SITE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join("build-web", "site")

RECORD = "window.got = []; stickgameKeyboard.attach((k, d) => window.got.push([k, d])); true"
TOUCHES = ("window.got = []; stickgameTouch.attach((k, d, t) => window.got.push([k, d, t]));"
           "window.downs = []; addEventListener('pointerdown', (e) => downs.push(e.timeStamp));"
           " true")
CONTROLS = ("[...document.querySelectorAll('#touch [data-key]')].filter((b) => !b.hidden).map((b) => {"
            " const r = b.getBoundingClientRect(); return [b.dataset.key, r.x, r.y, r.width,"
            " r.height]; })")
A, D, W = 0x1E, 0x20, 0x11


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The page alone: a copy of the site whose index.html does not load
        # the game (game_test.py tests the page with it).
        cls.folder = tempfile.mkdtemp(prefix="stickgame-page-")
        for name in os.listdir(SITE):
            if not name.startswith("stickgame."):
                shutil.copy(os.path.join(SITE, name), cls.folder)
        index = os.path.join(cls.folder, "index.html")
        with open(index) as f:
            page = f.read()
        start = '<script>stickgamePage.start("stickgame.js");</script>\n'
        early = '["stickgame.wasm", "stick.bmp"].map('
        for line in (start, early):
            if line not in page:
                raise RuntimeError("index.html no longer asks for %r as this test expects" % line)
        page = page.replace(start, "").replace(early, "[].map(")
        with open(index, "w") as f:
            f.write(page)
        cls.server = StaticServer(cls.folder)
        cls.browser = Chromium(width=800, height=600)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.page = self.browser.page()
        self.page.open(self.server.url("index.html"))

    def tearDown(self):
        self.page.pump(0.05)
        self.assertEqual(self.page.exceptions, [])
        self.assertEqual([m for m in self.page.console if m[0] in ("error", "warning")
                          and "stickgame" not in m[1] and "Form1" not in m[1]], [])
        self.page.close()

    def box(self, selector):
        return self.page.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return [r.x, r.y, r.width, r.height]; })()" % selector)

    def test_title_and_canvas(self):
        self.assertEqual(self.page.evaluate("document.title"), "Form1")
        self.assertEqual(self.page.evaluate("[canvas.width, canvas.height]"), [640, 480])
        self.assertEqual(self.page.evaluate("getComputedStyle(canvas).imageRendering"),
                         "pixelated")
        self.assertTrue(self.page.evaluate("document.getElementById('error').hidden"))
        self.assertTrue(self.page.evaluate("document.getElementById('message').hidden"))

    def test_canvas_fits_the_viewport_with_its_shape_kept(self):
        for width, height, expected in [(800, 600, [0, 0, 800, 600]),
                                        (1000, 500, [(1000 - 2000 / 3) / 2, 0, 2000 / 3, 500]),
                                        (320, 900, [0, (900 - 240) / 2, 320, 240])]:
            self.page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                           deviceScaleFactor=1, mobile=False)
            got = self.box("#canvas")
            for g, e in zip(got, expected):
                self.assertAlmostEqual(g, e, delta=0.5, msg="%dx%d: %s" % (width, height, got))
        self.page.call("Emulation.clearDeviceMetricsOverride")

    def test_error_report_shows_over_the_canvas_and_on_the_console(self):
        self.page.evaluate("stickgamePage.showError('Form1', "
                           "'http://x/stick.bmp: file not found')")
        self.assertFalse(self.page.evaluate("document.getElementById('error').hidden"))
        self.assertEqual(self.page.evaluate("document.getElementById('error').innerText"),
                         "Form1\nhttp://x/stick.bmp: file not found")
        panel, canvas = self.box("#error"), self.box("#canvas")
        self.assertTrue(canvas[0] <= panel[0] and panel[0] + panel[2] <= canvas[0] + canvas[2])
        self.page.pump(0.05)
        self.assertIn(("error", "Form1: http://x/stick.bmp: file not found"),
                      self.page.console)

    def test_message_has_one_ok_and_waits_for_it(self):
        self.page.evaluate("window.dismissed = false; stickgamePage.showMessage('Form1', "
                           "'its happened').then(() => { window.dismissed = true; }); true")
        self.assertFalse(self.page.evaluate("document.getElementById('message').hidden"))
        self.assertEqual(self.page.evaluate(
            "[...document.querySelectorAll('#message button')].map(b => b.textContent)"), ["OK"])
        self.assertEqual(self.page.evaluate("document.getElementById('message-text').textContent"),
                         "its happened")
        self.page.key_down("KeyD")
        self.page.key_up("KeyD")
        self.assertFalse(self.page.evaluate("window.dismissed"))
        self.page.key_down("Enter")
        self.page.key_up("Enter")
        self.page.wait_for("window.dismissed")
        self.assertTrue(self.page.evaluate("document.getElementById('message').hidden"))
        self.assertEqual(self.page.evaluate("document.activeElement.id"), "canvas")

    def test_files_come_from_beside_the_page(self):
        with open(os.path.join(SITE, "stick.bmp"), "rb") as f:
            atlas = f.read()
        got = self.page.evaluate("stickgameFiles.read('stick.bmp', 1 << 26).then(r =>"
                                 " [r.url, r.bytes.length, Array.from(r.bytes.subarray(0, 2))])")
        self.assertEqual(got, [self.server.url("stick.bmp"), len(atlas), list(atlas[:2])])
        self.assertEqual(self.page.evaluate("stickgameFiles.read('nothing/stick.bmp', 100)"),
                         {"url": self.server.url("nothing/stick.bmp"), "kind": "not-found",
                          "reason": "file not found"})
        self.assertEqual(self.page.evaluate("stickgameFiles.read('stick.bmp', 100)"),
                         {"url": self.server.url("stick.bmp"), "kind": "too-large",
                          "reason": "file too large (%d bytes, at most 100)" % len(atlas)})
        self.page.console.clear()  # the 404 is logged by the browser itself

    def test_keys_give_set1_codes_once_per_press(self):
        self.page.evaluate(RECORD)
        self.page.key_down("KeyD")
        self.page.key_down("KeyD", repeat=True)
        self.page.key_down("KeyD", repeat=True)
        self.page.key_down("KeyW")
        self.page.key_up("KeyD")
        self.page.key_up("KeyW")
        self.page.key_up("KeyA")  # never went down: told as it came, the window ignores it
        self.page.key_down("ArrowLeft")
        self.page.key_up("ArrowLeft")
        self.assertEqual(self.page.evaluate("window.got"), [
            [0x20, True], [0x11, True], [0x20, False], [0x11, False], [0x1E, False],
            [0xCB, True], [0xCB, False]])

    def test_every_code_of_the_table_arrives_as_its_set1_code(self):
        self.page.evaluate(RECORD)
        table = self.page.evaluate("stickgameKeyboard.codes")
        self.assertGreater(len(table), 100)
        skipped = {"F5", "F11", "F12", "BrowserBack", "BrowserForward", "BrowserRefresh",
                   "BrowserHome", "Power", "Sleep",  # the browser acts on these itself
                   "OSLeft", "OSRight"}  # older names of MetaLeft and MetaRight
        expected = []
        for code in sorted(table):
            if code in skipped:
                continue
            self.page.key_down(code)
            self.page.key_up(code)
            expected += [[table[code], True], [table[code], False]]
        self.assertEqual(self.page.evaluate("window.got"), expected)

    def test_game_keys_do_not_scroll_or_type(self):
        self.page.evaluate(RECORD + "; window.stopped = {};"
                           "addEventListener('keydown', e => { stopped[e.code] ="
                           " e.defaultPrevented; }); true")
        for code in ["KeyW", "KeyA", "KeyD", "Space", "ArrowDown", "PageDown", "Tab"]:
            self.page.key_down(code)
            self.page.key_up(code)
        self.page.key_down("F2")
        self.page.key_up("F2")
        self.page.key_down("KeyC", modifiers=2)
        self.page.key_up("KeyC", modifiers=2)
        self.assertEqual(self.page.evaluate("stopped"), {
            "KeyW": True, "KeyA": True, "KeyD": True, "Space": True, "ArrowDown": True,
            "PageDown": True, "Tab": False, "F2": False, "KeyC": False})

    def test_tab_takes_the_focus_to_the_full_screen_button_and_back_with_a_ring(self):
        self.page.evaluate(RECORD)
        focus = ("[document.activeElement.id, document.activeElement.matches(':focus-visible'),"
                 " getComputedStyle(document.activeElement).outlineStyle]")
        self.assertEqual(self.page.evaluate(focus), ["canvas", False, "none"])
        self.page.key_down("Tab")
        self.page.key_up("Tab")
        self.assertEqual(self.page.evaluate(focus), ["fullscreen", True, "solid"])
        self.page.key_down("Tab", modifiers=8)
        self.page.key_up("Tab", modifiers=8)
        self.assertEqual(self.page.evaluate(focus), ["canvas", True, "solid"])
        # The game is told of every key, Tab among them.
        self.assertIn([0x0F, True], self.page.evaluate("got"))
        # Space presses the button with the focus.
        self.page.key_down("Tab")
        self.page.key_up("Tab")
        self.page.evaluate("window.clicked = 0; document.getElementById('fullscreen')"
                           ".addEventListener('click', () => { clicked += 1; }); true")
        self.page.key_down("Space")
        self.page.key_up("Space")
        self.page.wait_for("clicked == 1")
        self.page.pump(0.2)
        self.page.evaluate("document.fullscreenElement ? document.exitFullscreen().then(() => true)"
                           " : true")

    def test_tab_goes_on_to_the_record_and_replay_buttons_named_for_screen_readers(self):
        # Each stop of Tab after the canvas: its id, its name, and its place
        # in the row at the top right (none covers another).
        stops = []
        for _ in range(3):
            self.page.key_down("Tab")
            self.page.key_up("Tab")
            stops.append(self.page.evaluate(
                "(() => { const e = document.activeElement, r = e.getBoundingClientRect();"
                " return [e.id, e.getAttribute('aria-label'), r.x, r.y, r.width]; })()"))
        self.assertEqual([stop[:2] for stop in stops], [["fullscreen", "Full screen"],
                                                        ["record", "Record a run"],
                                                        ["open-replay", "Play a replay file"]])
        for left, right in zip(stops[1:], stops):
            self.assertLessEqual(left[2] + left[4], right[2], (left, right))
            self.assertEqual(left[3], right[3])
        self.page.evaluate("document.getElementById('canvas').focus(); true")

    def test_a_screen_reader_finds_the_game_named_and_described(self):
        document = self.page.call("DOM.getDocument")["root"]["nodeId"]
        canvas = self.page.call("DOM.querySelector", nodeId=document, selector="#canvas")
        nodes = self.page.call("Accessibility.getPartialAXTree", nodeId=canvas["nodeId"],
                               fetchRelatives=False)["nodes"]
        node = nodes[0]
        self.assertEqual(node["name"]["value"], "stickgame")
        description = node["description"]["value"]
        for words in ["A and D walk", "W jumps", "Tab"]:
            self.assertIn(words, description)
        self.assertTrue(node["properties"] and any(
            p["name"] == "focusable" and p["value"]["value"] for p in node["properties"]))

    def test_only_the_picture_and_the_controls_take_a_fingers_gestures(self):
        self.page.emulate_phone(390, 844)
        self.page.evaluate(TOUCHES)
        actions = self.page.evaluate(
            "['html', 'body', '#error', '#message', '#too-small', '#canvas', '#fullscreen',"
            " '#touch [data-key]'].map((s) => getComputedStyle(document.querySelector(s))"
            ".touchAction)")
        self.assertEqual(actions, ["auto"] * 5 + ["none"] * 3)
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)

    def test_a_focus_loss_lets_no_key_go_here(self):
        # The keyboard reports the key events alone: a window that loses the
        # focus (it stays visible), a tab hidden (it keeps the focus) and the
        # focus taken to another window each leave a held key to the game's
        # window, which lets it go; its own release is reported when it comes.
        record = RECORD.replace("(k, d)", "(k, d, t)").replace("[k, d]", "[k, d, t]")
        ups = "window.ups = []; addEventListener('keyup', (e) => ups.push(e.timeStamp)); true"
        for name, event in [
                ("blur", "dispatchEvent(new Event('blur')); true"),
                ("hidden", "Object.defineProperty(document, 'visibilityState',"
                           " {value: 'hidden', configurable: true});"
                           "document.dispatchEvent(new Event('visibilitychange')); true"),
                ("another window", None)]:
            self.page.open(self.server.url("index.html"))
            self.page.evaluate(record)
            self.page.evaluate(ups)
            self.page.key_down("KeyW")
            if event is None:
                self.browser.focus_elsewhere()
                self.page.wait_for("!document.hasFocus()")
                self.page.bring_to_front()
                self.page.wait_for("document.hasFocus()")
            else:
                self.page.evaluate(event)
            self.page.pump(0.05)
            self.assertEqual([[k, d] for k, d, _ in self.page.evaluate("got")], [[0x11, True]],
                             name)
            self.page.key_up("KeyW")
            got = self.page.evaluate("got")
            self.assertEqual([[k, d] for k, d, _ in got], [[0x11, True], [0x11, False]], name)
            self.assertEqual(got[1][2], self.page.evaluate("ups[0]"), name)

    def test_a_page_that_cannot_run_the_game_says_why_in_words(self):
        # Each case: how the page is opened, the script started, and words
        # of the report that must show.
        cases = [
            ("opened from a file", "file://" + os.path.join(self.folder, "index.html"), None,
             "stickgame.js", ["must be served by a web server", "./web.sh",
                              "http://127.0.0.1:8000/"]),
            ("a browser without WebAssembly", self.server.url("index.html"),
             "delete globalThis.WebAssembly", "stickgame.js", ["has no WebAssembly"]),
            # An older browser's WebAssembly: it refuses SIMD (0xFD-prefixed) code.
            ("a browser without WebAssembly SIMD", self.server.url("index.html"),
             "const validate = WebAssembly.validate;"
             " WebAssembly.validate = (b) => !new Uint8Array(b).includes(0xFD) && validate(b)",
             "stickgame.js", ["needs a newer browser", "Safari 16.4"]),
            ("the program's script missing", self.server.url("index.html"), None,
             "nothing.js", ["could not load its program: " + self.server.url("nothing.js")]),
        ]
        for name, url, before, script, words in cases:
            self.page.open(url, before=before)
            self.assertEqual(self.page.evaluate("stickgamePage.start(%r)" % script),
                             script == "nothing.js", name)  # whether it started loading
            report = self.page.wait_for("!document.getElementById('error').hidden &&"
                                        " document.getElementById('error').innerText")
            for word in words:
                self.assertIn(word, report, name)
        self.page.console.clear()  # the missing script's 404, logged by the browser

    def test_the_site_is_an_installable_app_with_the_games_icon(self):
        manifest = self.page.call("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])
        data = json.loads(manifest["data"])
        self.assertEqual([data["id"], data["name"], data["display"]],
                         ["stickgame", "stickgame", "fullscreen"])
        self.assertNotIn("orientation", data)  # both layouts play
        self.assertIn("walks and jumps", data["description"])
        # Each icon is the standing figure at its size: opaque where the
        # figure is, clear around it; the maskable one opaque throughout,
        # the figure inside the middle circle of 80 % that any shape keeps.
        picture = ("fetch(%r).then((r) => r.blob()).then(createImageBitmap).then((b) => {"
                   " const c = new OffscreenCanvas(b.width, b.height).getContext('2d');"
                   " c.drawImage(b, 0, 0); const d = c.getImageData(0, 0, b.width, b.height).data;"
                   " let opaque = 0, far = 0; for (let i = 0; i < d.length; i += 4) {"
                   "  opaque += d[i + 3] == 255; const x = i / 4 %% b.width + 0.5,"
                   "  y = Math.floor(i / 4 / b.width) + 0.5;"
                   "  if (d[i] + d[i + 1] + d[i + 2] > 0) far = Math.max(far, Math.hypot("
                   "   x - b.width / 2, y - b.height / 2) / b.width); }"
                   " return [b.width, b.height, d[3], opaque / (b.width * b.height), far]; })")
        purposes = []
        for icon in data["icons"]:
            side = int(icon["sizes"].split("x")[0])
            got = self.page.evaluate(picture % icon["src"])
            purposes.append(icon["purpose"])
            self.assertEqual(got[:2], [side, side], icon)
            if icon["purpose"] == "maskable":
                self.assertEqual(got[2:4], [255, 1], icon)
                self.assertTrue(0.25 < got[4] <= 0.4, "the figure reaches %s of the side" % got[4])
            else:
                self.assertEqual(got[2], 0, icon)
                self.assertTrue(0.1 < got[3] < 0.6, "opaque share %s" % got[3])
        self.assertEqual(sorted(purposes), ["any", "any", "maskable"])
        # A picture of the game for a wide screen and one for a phone.
        self.assertEqual(sorted(s["form_factor"] for s in data["screenshots"]), ["narrow", "wide"])
        for shot in data["screenshots"]:
            width, height = map(int, shot["sizes"].split("x"))
            self.assertEqual(self.page.evaluate(picture % shot["src"])[:2], [width, height])
            self.assertEqual(width > height, shot["form_factor"] == "wide", shot)
        self.assertEqual(self.page.call("Page.getInstallabilityErrors")["installabilityErrors"],
                         [])

    def controls(self):
        """{DOM code: (x, y, width, height)} of the touch controls."""
        return {key: box for key, *box in self.page.evaluate(CONTROLS)}

    def test_touch_controls_are_hidden_with_keyboard_and_mouse_until_a_touch(self):
        self.page.evaluate(TOUCHES)
        self.assertTrue(self.page.evaluate("document.getElementById('touch').hidden"))
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page.touch("touchStart", (1, 400, 300))
        self.page.touch("touchEnd")
        self.assertFalse(self.page.evaluate("document.getElementById('touch').hidden"))
        self.assertEqual(self.page.evaluate("got"), [])  # a touch on the picture presses nothing

    def test_touch_controls_show_on_a_touch_screen_as_the_program_is_asked_for(self):
        # Before the program has come (here a script that does nothing): the
        # page is laid out as it plays from the start. A keyboard-and-mouse device waits
        # for a touch.
        for phone, shown in [(False, False), (True, True)]:
            if phone:
                self.page.emulate_phone(390, 844)
            self.page.open(self.server.url("index.html"))
            self.assertTrue(self.page.evaluate("document.getElementById('touch').hidden"))
            self.assertEqual(self.page.evaluate(
                "stickgamePage.start('data:text/javascript,') &&"
                " [!touch.hidden, touch.dataset.where]"),
                [shown, "below" if shown else None])
            if shown:
                self.assertEqual(len(self.controls()), 3)

    def test_touch_controls_sit_beside_or_below_the_picture_never_over_it(self):
        self.page.evaluate(TOUCHES)
        # Where a 4:3 tablet (1024 x 768) or a phone just short of room
        # beside (740 x 360) has none, the picture shrinks to make it.
        for width, height, where in [(390, 844, "below"), (844, 390, "beside"),
                                     (1024, 768, "below"), (360, 560, "below"),
                                     (800, 360, "beside"), (740, 360, "beside"),
                                     (200, 400, "below"), (192, 192, "below")]:
            self.page.emulate_phone(width, height)
            self.page.evaluate("stickgameTouch.layout(); true")
            self.page.wait_for("!document.getElementById('touch').hidden &&"
                               " document.getElementById('touch').dataset.where == %r" % where)
            x, y, w, h = self.box("#canvas")
            got = self.controls()
            case = "%dx%d %s: picture %s, controls %s" % (width, height, where, (x, y, w, h), got)
            self.assertAlmostEqual(w * 3, h * 4, delta=2, msg=case)
            self.assertGreaterEqual(h, 120, case)
            self.assertTrue(self.page.evaluate("document.getElementById('too-small').hidden"))
            boxes = list(got.values())
            for i, (bx, by, bw, bh) in enumerate(boxes):
                self.assertGreaterEqual(min(bw, bh), 48, case)
                self.assertTrue(0 <= bx and bx + bw <= width and 0 <= by and by + bh <= height,
                                case)
                for ox, oy, ow, oh in [(x, y, w, h)] + boxes[i + 1:]:  # the picture, the others
                    self.assertFalse(bx < ox + ow and ox < bx + bw and by < oy + oh and oy < by + bh,
                                     case)
            if where == "below":
                self.assertTrue(all(by >= y + h for _, by, _, _ in boxes), case)
            else:
                self.assertLessEqual(got["KeyD"][0] + got["KeyD"][2], x, case)
                self.assertGreaterEqual(got["KeyW"][0], x + w, case)
            self.assertLess(got["KeyA"][0] + got["KeyA"][2], got["KeyD"][0], case)
            self.assertLess(got["KeyD"][0] + got["KeyD"][2], got["KeyW"][0], case)
            self.assertEqual(self.page.evaluate(
                "getComputedStyle(document.querySelector('#touch [data-key]')).touchAction"),
                "none")
        self.page.call("Emulation.clearDeviceMetricsOverride")

    def test_a_window_too_small_for_the_controls_says_so_and_shows_none(self):
        self.page.evaluate(TOUCHES)
        for width, height in [(150, 150), (191, 400), (400, 191)]:
            self.page.emulate_phone(width, height)
            self.page.evaluate("stickgameTouch.layout(); true")
            self.page.wait_for("document.getElementById('touch').dataset.where == 'none'")
            self.assertEqual(self.controls(), {}, "%dx%d" % (width, height))
            note = self.box("#too-small")
            self.assertTrue(0 <= note[0] and note[0] + note[2] <= width, note)
            self.assertIn("too small to play by touch",
                          self.page.evaluate("document.getElementById('too-small').innerText"))
        self.page.emulate_phone(390, 844)  # turned, or made larger: the controls again
        self.page.evaluate("stickgameTouch.layout(); true")
        self.page.wait_for("document.getElementById('touch').dataset.where == 'below'")
        self.assertEqual(len(self.controls()), 3)
        self.assertTrue(self.page.evaluate("document.getElementById('too-small').hidden"))
        self.page.call("Emulation.clearDeviceMetricsOverride")

    def test_the_report_and_the_message_use_a_phones_width(self):
        self.page.emulate_phone(360, 640)
        text = "http://127.0.0.1/stick.bmp: " + "a long reason of many words " * 8
        self.page.evaluate("stickgamePage.showError('stickgame', %r)" % text)
        x, y, w, h = self.box("#error")
        self.assertTrue(8 <= x and x + w <= 352 and w >= 330, (x, y, w, h))
        self.assertTrue(0 <= y and y + h <= 640 and h < 320, (x, y, w, h))
        self.page.evaluate("stickgamePage.showMessage('Form1', %r); true" % text)
        x, y, w, h = self.box("#message")
        self.assertTrue(8 <= x and x + w <= 352 and w >= 330, (x, y, w, h))
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)

    def test_touch_controls_press_and_release_as_their_keys(self):
        # Each case: touch events on the controls (by name, or "picture" for
        # a spot on the game's picture), then the presses expected.
        cases = [
            ("walk and jump with two fingers",
             [("touchStart", (1, "KeyD")), ("touchStart", (1, "KeyD"), (2, "KeyW")),
              ("touchEnd", (2, "KeyW")), ("touchEnd",)],
             [[D, True], [W, True], [W, False], [D, False]]),
            ("a finger slid off its control", [("touchStart", (1, "KeyA")),
                                               ("touchMove", (1, "picture")), ("touchEnd",)],
             [[A, True], [A, False]]),
            ("a finger slid from one control to the next", [("touchStart", (1, "KeyA")),
                                                            ("touchMove", (1, "KeyD")),
                                                            ("touchEnd",)],
             [[A, True], [A, False], [D, True], [D, False]]),
            ("a cancelled touch", [("touchStart", (1, "KeyW")), ("touchCancel",)],
             [[W, True], [W, False]]),
            ("a touch held as the page loses the focus: let go when it lifts",
             [("touchStart", (1, "KeyA")), ("blur",), ("touchEnd",)], [[A, True], [A, False]]),
        ]
        self.page.emulate_phone(390, 844)
        for name, events, expected in cases:
            self.page.open(self.server.url("index.html"))
            self.page.evaluate(TOUCHES)
            spots = {key: (x + w / 2, y + h / 2) for key, (x, y, w, h) in self.controls().items()}
            spots["picture"] = (195, 422)
            for kind, *points in events:
                if kind == "blur":
                    self.page.evaluate("dispatchEvent(new Event('blur')); true")
                    continue
                self.page.touch(kind, *[(i, *spots[spot]) for i, spot in points])
            self.page.pump(0.05)
            got = self.page.evaluate("got")
            self.assertEqual([[k, d] for k, d, _ in got], expected, name)
            # The first press is stamped with its pointerdown's time.
            self.assertEqual(got[0][2], self.page.evaluate("downs[0]"), name)
        self.page.call("Emulation.clearDeviceMetricsOverride")
        self.page.call("Emulation.setTouchEmulationEnabled", enabled=False)


if __name__ == "__main__":
    unittest.main()
