"""Replays in the page, in headless Chromium (or Firefox ESR with
STICKGAME_BROWSER=firefox): each run of the corpus played through
index.html?play=URL at eight times its speed ends with the page saying it
played in step, with keys pressed meanwhile ignored (and on a phone, the
touch controls); every bad file of the
desktop's table, a fetch that fails and a file that is no replay are refused
before the loop starts, in the reader's words naming the URL and the line;
a file dropped on the page, or picked with the page's button, plays the same
way and is named by its own name; a run recorded with ?record and saved with
"Save the run" is a download in the desktop's format (in Chromium the
browser's own download, in a folder of the test's) that plays in step on the
native null backend; recording a still world rests (no pump, no picture put)
until a key, which is recorded; after one visit a replay plays with the site from
the service worker's cache, the replay itself never kept there.

    replay_test.py SITE_FOLDER REPLAYS_FOLDER STICKGAME_NULL

STICKGAME_REPLAYS, when set, names the runs of the corpus to play (by
default every one).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from at_rest import wait_for_rest  # noqa: E402
from chromium import Chromium, StaticServer  # noqa: E402
from firefox import Firefox  # noqa: E402

SITE, REPLAYS, STICKGAME_NULL = sys.argv[1:4]
del sys.argv[1:4]
BROWSERS = {"chromium": Chromium, "firefox": Firefox}
BROWSER = BROWSERS[os.environ.get("STICKGAME_BROWSER", "chromium")]
CORPUS = os.environ.get("STICKGAME_REPLAYS", "").split() or sorted(
    name[:-len(".replay")] for name in os.listdir(REPLAYS) if name.endswith(".replay"))
GOOD = "walk_off_screen"
# A run's passes at eight times its speed, and time to spare on a loaded machine.
PASSES_A_SECOND = 400 * 8

# What a panel says once it shows (while the page reloads there is none).
PANEL = ("(() => { const panel = document.getElementById(%r);"
         " return !!panel && !panel.hidden && document.getElementById(%r).textContent; })()")
MESSAGE = PANEL % ("message", "message-text")
REPORT = PANEL % ("error", "error-text")
# Where each touch control's middle is, by the key it stands for.
CONTROLS = ("Object.fromEntries([...document.querySelectorAll('#touch [data-key]')].map((b) => {"
            " const r = b.getBoundingClientRect();"
            " return [b.dataset.key, [r.x + r.width / 2, r.y + r.height / 2]]; }))")
# The loop never ran a pass (the window is made after the file is read).
NO_PASS = "!window.stickgameBackend || stickgameBackend.pumps == 0"
RECORD_BUTTON = "document.getElementById('record')"
# The page's message pumps and pictures put (none while the game rests).
PUMPS = "[stickgameBackend.pumps, stickgameBackend.puts]"
# Catches what the page offers as a download: [name, text] for each.
DOWNLOADS = ("window.downloads = [];"
             "const click = HTMLAnchorElement.prototype.click;"
             "HTMLAnchorElement.prototype.click = function () {"
             " if (this.download) { const name = this.download;"
             "  fetch(this.href).then((r) => r.text()).then((t) => downloads.push([name, t])); }"
             " return click.call(this); };")


def lines_of(name):
    with open(os.path.join(REPLAYS, name + ".replay")) as f:
        return f.read().split("\n")


def bad_files():
    """The desktop's bad files, cut from the good run: name -> (bytes, the
    words the page must show after the file's URL)."""
    good = lines_of(GOOD)

    def with_line(n, text):
        return "\n".join(good[:n - 1] + [text] + good[n:]).encode()
    out_of_order = "\n".join(good[:4] + [good[5], good[4]] + good[6:]).encode()
    first_check = next(i for i, line in enumerate(good) if line.startswith("check "))
    out_of_step = list(good)
    words = out_of_step[first_check].split()
    words[2] = "0" * 64
    out_of_step[first_check] = " ".join(words)
    return {
        "empty": (b"", ": empty file"),
        "truncated": ("\n".join(good).encode()[:300], ", line "),
        "newer_version": (with_line(1, "stickgame replay 2"),
                          ", line 1: the replay is in format 2, written by a newer stickgame"),
        "out_of_order": (out_of_order, ", line 6: pass "),
        "beyond_the_run": (with_line(5, "key 99999 down A"),
                           ", line 5: pass 99999 is beyond the run's end"),
        "unknown_key": (with_line(5, "key 99 down Q"), ", line 5: \"Q\" is no key"),
        "line_too_long": (with_line(5, "key 99 down A " + "x" * 300),
                          ", line 5: the line is longer than 200 characters"),
        "binary": (bytes(range(256)) * 16 + b"stickgame replay 1\n\0\1\2\n",
                   ", line 1: the line holds bytes that are not text"),
        "out_of_step": ("\n".join(out_of_step).encode(), None),
    }


class ReplayPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The site with the corpus and the bad files beside it, in replays/.
        cls.folder = tempfile.mkdtemp(prefix="stickgame-replay-site-")
        for name in os.listdir(SITE):
            os.symlink(os.path.join(os.path.abspath(SITE), name), os.path.join(cls.folder, name))
        os.mkdir(os.path.join(cls.folder, "replays"))
        for name in CORPUS + [GOOD]:
            shutil.copy(os.path.join(REPLAYS, name + ".replay"),
                        os.path.join(cls.folder, "replays"))
        for name, (data, _) in bad_files().items():
            with open(os.path.join(cls.folder, "replays", name), "wb") as f:
                f.write(data)
        os.mkdir(os.path.join(cls.folder, "replays", "a_folder"))
        cls.browser = BROWSER(width=800, height=600)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.server = StaticServer(self.folder)
        self.page = self.browser.page()

    def tearDown(self):
        self.page.pump(0.05)
        self.assertEqual(self.page.exceptions, [])
        self.page.close()
        self.server.close()

    def open(self, query, before=None):
        self.page.open(self.server.url("index.html" + query), before=before)

    def played_in_step(self, shown, url, passes):
        self.assertIn("the replay %s played in step to its end at pass %d" % (url, passes), shown)
        self.assertTrue(self.page.evaluate("document.getElementById('error').hidden"))

    def test_the_corpus_plays_in_step_at_eight_times_its_speed(self):
        for name in CORPUS:
            with self.subTest(name):
                url = self.server.url("replays/%s.replay" % name)
                passes = int(next(line.split()[1] for line in lines_of(name)
                                  if line.startswith("passes ")))
                self.open("?play=replays/%s.replay&speed=8" % name)
                # The player's keys go nowhere while a run plays.
                self.page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
                for key in ["KeyD", "KeyW", "KeyA"]:
                    self.page.key_down(key)
                    self.page.pump(0.1)
                    self.page.key_up(key)
                shown = self.page.wait_for(MESSAGE, timeout=60 + passes / PASSES_A_SECOND * 3)
                self.played_in_step(shown, url, passes)

    def test_the_touch_controls_do_not_play_while_a_run_plays(self):
        self.page.emulate_phone(390, 844)
        self.open("?play=replays/%s.replay&speed=2" % GOOD)
        self.page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
        # A tap on the picture shows the controls where the page cannot tell
        # a phone by its pointer (Firefox).
        self.page.touch("touchStart", (9, 195, 422))
        self.page.touch("touchEnd")
        spots = self.page.wait_for("!document.getElementById('touch').hidden && %s" % CONTROLS)
        for finger, key in enumerate(["KeyA", "KeyW", "KeyD"]):
            self.page.touch("touchStart", (finger + 1, *spots[key]))
            self.page.pump(0.3)
            self.page.touch("touchEnd")
        self.assertIn("played in step", self.page.wait_for(MESSAGE, timeout=60))

    def test_bad_files_are_refused_in_the_readers_words_before_the_loop(self):
        cases = {name: words for name, (_, words) in bad_files().items()}
        cases.update({"a_folder/": ", line 1: ", "missing": ": file not found",
                      "../index.html": ", line 1: "})
        for name, words in cases.items():
            with self.subTest(name):
                url = self.server.url("replays/" + name).replace("/replays/../", "/")
                self.open("?play=replays/" + name)
                report = self.page.wait_for(REPORT, timeout=60)
                if words is None:  # plays up to its checkpoint, then goes out of step
                    self.assertIn("the replay went out of step at pass 400: the world's tables "
                                  "should hash to " + "0" * 64, report)
                    continue
                self.assertIn("stickgame cannot play the replay " + url + words, report)
                self.assertTrue(self.page.evaluate(NO_PASS))

    def test_a_speed_the_game_does_not_take_is_said_in_the_message_panel(self):
        self.open("?play=replays/%s.replay&speed=9" % GOOD)
        shown = self.page.wait_for(MESSAGE)
        self.assertIn("the speed \"9\" is not a number from 0.25 to 8.", shown)


    def drop(self, name, data):
        """Drops a file `name` holding `data` on the page, as a player drags it there."""
        self.page.evaluate(
            "(() => { const t = new DataTransfer();"
            " t.items.add(new File([new Uint8Array(%s)], %r));"
            " document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: t,"
            " bubbles: true, cancelable: true })); return true; })()" % (list(data), name))

    def test_a_dropped_file_plays_and_is_named_by_its_name(self):
        with open(os.path.join(REPLAYS, GOOD + ".replay"), "rb") as f:
            good = f.read()
        passes = int(re.search(rb"\npasses (\d+)\n", good).group(1))
        self.open("")
        self.page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
        self.drop("my run.replay", good)
        self.page.wait_for("location.search.includes('dropped')")
        shown = self.page.wait_for(MESSAGE, timeout=60)
        self.played_in_step(shown, "my run.replay", passes)
        # A name that reads as HTML shows as the words it is.
        data, words = bad_files()["unknown_key"]
        name = "<img src=x onerror=alert(1)> run.replay"
        self.drop(name, data)
        self.page.wait_for("location.search.includes('img')")
        report = self.page.wait_for(REPORT)
        self.assertIn("stickgame cannot play the replay " + name + words, report)
        self.assertEqual(self.page.evaluate("document.querySelectorAll('img').length"), 0)
        self.assertTrue(self.page.evaluate(NO_PASS))

    def test_a_file_picked_with_the_pages_button_plays(self):
        if BROWSER is not Chromium:
            self.skipTest("the file picker is filled through Chromium's DevTools")
        path = os.path.abspath(os.path.join(REPLAYS, GOOD + ".replay"))
        self.open("")
        self.page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
        button = self.page.evaluate("[document.getElementById('open-replay').ariaLabel,"
                                    " document.getElementById('open-replay').tabIndex]")
        self.assertEqual(button, ["Play a replay file", 0])
        document = self.page.call("DOM.getDocument")["root"]["nodeId"]
        picker = self.page.call("DOM.querySelector", nodeId=document, selector="#replay-file")
        self.page.call("DOM.setFileInputFiles", files=[path], nodeId=picker["nodeId"])
        self.page.wait_for("location.search.includes('dropped')")
        shown = self.page.wait_for(MESSAGE, timeout=60)
        self.assertIn("the replay %s.replay played in step" % GOOD, shown)

    def record(self):
        """Opens the page recording, its downloads caught (in Chromium also
        the browser's own, in a folder of the test's); returns that folder."""
        downloads = tempfile.mkdtemp(prefix="stickgame-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        if BROWSER is Chromium:
            self.page.call("Browser.setDownloadBehavior", behavior="allow",
                           downloadPath=downloads)
        self.open("?record", before=DOWNLOADS)
        self.page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
        self.assertEqual(self.page.evaluate(RECORD_BUTTON + ".ariaLabel"), "Save the run")
        return downloads

    def save_and_play_natively(self, downloads, keys):
        """Saves the run with "Save the run": a download in the desktop's
        format holding at least `keys` key changes, that plays in step on
        the native null backend."""
        self.page.evaluate(RECORD_BUTTON + ".click(); true")
        shown = self.page.wait_for(MESSAGE)
        name, text = self.page.wait_for("downloads.length == 1 && downloads[0]")
        self.assertRegex(name, r"^stickgame-\d{8}-\d{6}\.replay$")
        self.assertIn("stickgame recorded the run of ", shown)
        self.assertIn(" passes to " + name, shown)
        self.assertRegex(text, r"^stickgame replay 1\ngame \S+\natlas [0-9a-f]{64}\npasses \d+\n")
        self.assertGreaterEqual(len(re.findall(r"\nkey \d+ (down|up) ", text)), keys)
        self.assertEqual(self.page.evaluate(RECORD_BUTTON + ".ariaLabel"), "Record a run")
        path = os.path.join(downloads, name)
        if BROWSER is Chromium:  # the browser's own download, once it is whole
            for _ in range(100):
                if os.path.exists(path) and os.path.getsize(path) == len(text):
                    break
                self.page.pump(0.1)
            with open(path) as f:
                self.assertEqual(f.read(), text)
        else:
            with open(path, "w") as f:
                f.write(text)
        played = subprocess.run([STICKGAME_NULL, "--play", path], capture_output=True,
                                text=True, timeout=120,
                                env=dict(os.environ, STICKGAME_NULL_CLOSE_AFTER_MS="86400000"))
        self.assertEqual((played.returncode, played.stderr), (0, ""))

    def test_a_recorded_run_is_saved_as_a_download_that_plays_in_step_natively(self):
        downloads = self.record()
        for key, seconds in [("KeyD", 0.6), ("KeyW", 0.2), ("KeyA", 0.4)]:
            self.page.key_down(key)
            self.page.pump(seconds)
            self.page.key_up(key)
            self.page.pump(0.3)
        self.save_and_play_natively(downloads, 6)

    def test_a_run_recorded_standing_still_rests_and_a_key_ends_the_rest(self):
        downloads = self.record()
        wait_for_rest(self.page)
        before = self.page.evaluate(PUMPS)
        self.page.pump(3.0)
        self.assertEqual(self.page.evaluate(PUMPS), before,
                         "[pumps, pictures put] while recording a still world")
        self.page.key_down("KeyD")
        self.page.pump(0.25)
        self.page.key_up("KeyD")
        wait_for_rest(self.page)
        self.assertGreater(self.page.evaluate(PUMPS)[0], before[0], "the key did not end the rest")
        self.save_and_play_natively(downloads, 2)

    def test_after_one_visit_a_replay_comes_from_the_network_and_is_never_kept(self):
        if BROWSER is not Chromium:
            self.skipTest("the service worker's cache is looked at in Chromium")
        self.open("")
        wait_for_rest(self.page)
        self.page.wait_for("navigator.serviceWorker.ready.then((r) => r.active.state =="
                           " 'activated' && !r.installing && !r.waiting)")
        self.open("?play=replays/%s.replay&speed=8" % GOOD)
        self.assertIn("played in step", self.page.wait_for(MESSAGE, timeout=60))
        # The site's files came from the worker's cache, the replay from the server.
        came = dict(self.page.evaluate("performance.getEntriesByType('resource').map((e) =>"
                                       " [e.name.replace(/^.*?:\\/\\/[^/]*\\//, ''),"
                                       " e.deliveryType || 'network'])"))
        self.assertEqual((came["stickgame.wasm"], came["replays/%s.replay" % GOOD]),
                         ("cache-storage", "network"))
        kept = self.page.evaluate("caches.keys().then((names) => Promise.all(names.map((n) =>"
                                  " caches.open(n).then((c) => c.keys())))).then((all) =>"
                                  " all.flat().map((r) => r.url))")
        self.assertTrue(any(url.endswith("/stickgame.wasm") for url in kept), kept)
        self.assertEqual([url for url in kept if "replays/" in url], [])

if __name__ == "__main__":
    unittest.main()
