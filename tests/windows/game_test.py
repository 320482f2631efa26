"""The Windows game under Wine in Xvfb with a window manager: a window
"Form1" with a 640 x 480 client area whose picture at rest is byte for byte
the null backend's frame for the same passes (frame_dump.exe), twice as
large and as sharp at 200 % (192 DPI), letterboxed in a window made wider;
F11 covers the screen with that frame letterboxed and Alt+Enter gives the
640 x 480 window back, D held across two switches still walking after
them; holding D walks the figure at 400 passes a second over a measured
hold; W lifts it 84 px, to the null backend's peak; losing the focus releases a held key; closing the window exits 0; a
missing or damaged stick.bmp shows the message box with the report (and the
same lines on stderr) and exits 1; a folder named with a space, accented and
CJK letters works. Started as Explorer starts a program (wine start /unix:
no standard streams, no console) the game plays, and a missing stick.bmp
shows the box, writes nothing and exits 1. On a console the report shows
the folder's accented and CJK letters as they are. A run recorded with keys
sent (--record, to a file named in accents and CJK letters) is written whole
when the window closes and plays in step on this build and on the Linux
build's null backend (NATIVE_NULL_GAME, its stickgame_null); a file that
cannot be made is refused in the box before the window opens.

    game_test.py BUILD_WINDOWS_FOLDER ASSETS_FOLDER NATIVE_NULL_GAME
"""

import hashlib
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from figure_box import STANDING_BOX, box_against  # noqa: E402
from letterboxed import unlike  # noqa: E402
import wine_window as ww  # noqa: E402

BUILD, ASSETS, NATIVE_NULL = sys.argv[1:4]
del sys.argv[1:4]
EXE = os.path.join(BUILD, "stickgame.exe")
WIDTH, HEIGHT = ww.WIDTH, ww.HEIGHT
PIXELS_PER_SECOND = 400 * 0.5  # passes a second times the walking step
JUMP = 84  # the height of a jump, in pixels
UNICODE_FOLDER = "stick game \u00e9t\u00e9 \u68d2\u4eba"
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPLAYS = os.path.join(SOURCE, "tests", "replays")


def windows_path(path):
    """A Unix path as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def game_version():
    """The version the game's build gives it (the top CMakeLists.txt's project line)."""
    with open(os.path.join(SOURCE, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(stickgame VERSION (\S+)", f.read()).group(1)


def atlas_hash():
    with open(os.path.join(ASSETS, "stick.bmp"), "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def play_natively(run):
    """Plays the run in file `run` on the Linux build's null backend: its
    exit code and what it said."""
    # The null window asks to close after a day of its fake time: the run ends first.
    played = subprocess.run([NATIVE_NULL, "--play", run], capture_output=True, text=True,
                            timeout=300,
                            env=dict(os.environ, STICKGAME_NULL_CLOSE_AFTER_MS="86400000"))
    return played.returncode, played.stderr


def frame_dump(passes, keys):
    """The null backend's frame after `passes` with `keys`, as RGB bytes."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "frame")
        subprocess.run([ww.WINE, os.path.join(BUILD, "frame_dump.exe"), windows_path(ASSETS),
                        str(passes), keys, windows_path(out)], check=True, timeout=120,
                       capture_output=True)
        with open(out, "rb") as f:
            words = f.read()
    rgb = bytearray(WIDTH * HEIGHT * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = words[2::4], words[1::4], words[0::4]
    return bytes(rgb)


def doubled(picture):
    """An RGB picture WIDTH x HEIGHT scaled up twice, each pixel a 2 x 2 block."""
    rows = []
    for y in range(HEIGHT):
        row = picture[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        wide = b"".join(row[x:x + 3] * 2 for x in range(0, len(row), 3))
        rows += [wide, wide]
    return b"".join(rows)


def set_dpi(dpi):
    """Wine's display DPI for programs started from now on (None: the default)."""
    key = r"HKCU\Control Panel\Desktop"
    if dpi is None:
        command = [ww.WINE, "reg", "delete", key, "/v", "LogPixels", "/f"]
    else:
        command = [ww.WINE, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                   str(dpi), "/f"]
    subprocess.run(command, capture_output=True, timeout=30, check=dpi is not None)


class Game(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standing = frame_dump(1200, "-")
        # The figure walked off the right edge: the level alone.
        cls.background = frame_dump(2800, "D+800,D-2800")

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="stickgame-windows-")
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, exe=EXE, launcher=(), args=()):
        game = ww.Game(exe, self.work, launcher, args)
        self.games.append(game)
        self.window = ww.wait_for_window("Form1", 30, game.process)
        return game

    def settle(self):
        """The picture once it stayed the same for half a second."""
        last, same_since = None, None
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            now = ww.picture(self.window)
            if now != last:
                last, same_since = now, time.monotonic()
            elif time.monotonic() - same_since >= 0.5:
                return now
            time.sleep(0.05)
        self.fail("the picture never settled")

    def player(self, picture=None):
        box = box_against(picture or ww.picture(self.window), self.background)
        self.assertIsNotNone(box, "no figure in the window")
        return box

    def hold(self, name, seconds):
        """Holds key `name` down about `seconds`; how long it was held."""
        ww.activate(self.window)
        start = time.monotonic()
        ww.key("keydown", name)
        time.sleep(seconds)
        ww.key("keyup", name)
        return time.monotonic() - start

    def close(self, game):
        ww.activate(self.window)
        ww.key("key", "alt+F4")
        self.assertEqual(game.wait(15), 0, game.stderr())

    def test_the_window_is_form1_640_by_480_showing_the_null_backends_frame(self):
        game = self.start()
        self.assertEqual(ww.size_of(self.window), (WIDTH, HEIGHT))
        picture = self.settle()
        self.assertEqual(len(picture), len(self.standing))
        differing = sum(1 for i in range(0, len(picture), 3)
                        if picture[i:i + 3] != self.standing[i:i + 3])
        self.assertEqual(differing, 0, "pixels unlike the null backend's frame")
        self.assertEqual(box_against(picture, self.background), STANDING_BOX,
                         "the figure is not on the floor at x 0")
        self.close(game)
        self.assertEqual(game.stderr(), "")

    def test_at_200_percent_the_window_is_twice_as_large_and_as_sharp(self):
        set_dpi(192)
        try:
            game = self.start()
        finally:
            set_dpi(None)
        self.assertEqual(ww.size_of(self.window), (2 * WIDTH, 2 * HEIGHT))
        self.assertTrue(self.settle() == doubled(self.standing),
                        "not the null backend's frame scaled up twice")
        self.close(game)

    def test_a_wider_window_shows_the_picture_letterboxed(self):
        game = self.start()
        self.settle()
        ww.run("xdotool", "windowsize", "--sync", str(self.window), str(2 * WIDTH), str(HEIGHT))
        self.assertEqual(ww.size_of(self.window), (2 * WIDTH, HEIGHT))
        picture = self.settle()
        bar = WIDTH // 2 * 3
        for y in range(HEIGHT):
            row = picture[y * 2 * WIDTH * 3:(y + 1) * 2 * WIDTH * 3]
            self.assertEqual(row[:bar], bytes(bar), "the left bar, row %d" % y)
            self.assertEqual(row[bar:bar + WIDTH * 3],
                             self.standing[y * WIDTH * 3:(y + 1) * WIDTH * 3], "row %d" % y)
            self.assertEqual(row[bar + WIDTH * 3:], bytes(bar), "the right bar, row %d" % y)
        self.close(game)

    def wait_size(self, size):
        """Waits up to 10 s for the window to be `size` (width, height)."""
        deadline = time.monotonic() + 10
        while ww.size_of(self.window) != size:
            self.assertLess(time.monotonic(), deadline,
                            "the window is %s, not %s" % (ww.size_of(self.window), size))
            time.sleep(0.05)

    def test_f11_covers_the_screen_and_alt_enter_gives_the_window_back(self):
        game = self.start()
        windowed = self.settle()
        screen = ww.screen_size()
        ww.activate(self.window)
        ww.key("key", "F11")
        self.wait_size(screen)
        self.assertEqual(unlike(self.standing, WIDTH, HEIGHT, self.settle(), *screen), "",
                         "in full screen")
        ww.key("key", "alt+Return")
        self.wait_size((WIDTH, HEIGHT))
        self.assertTrue(self.settle() == windowed, "not the window's picture after Alt+Enter")
        # D held through F11 and back walks the figure all along: once the
        # window is back it still walks (let go at a switch, it would stand
        # where it was), however long the switches took.
        ww.key("keydown", "d")
        ww.key("key", "F11")
        self.wait_size(screen)
        ww.key("key", "F11")
        self.wait_size((WIDTH, HEIGHT))
        self.assert_walks_on()
        ww.key("keyup", "d")
        self.close(game)

    def assert_walks_on(self):
        """Fails unless within 10 s the figure is seen 10 px further right
        than first. Just after a switch the window may still show what it
        showed before, unlike the level all over: a box wider than the
        figure could be (about 20 px) is not the figure."""
        deadline = time.monotonic() + 10
        first = None
        while True:
            box = box_against(ww.picture(self.window), self.background)
            if box is not None and box[2] - box[0] < 64:
                first = first or box
                if box[2] >= first[2] + 10:
                    return
            if time.monotonic() >= deadline:
                self.fail("the figure stood at %s: D was let go" % (first,))

    def test_holding_d_walks_the_figure_at_the_pass_rate(self):
        game = self.start()
        before = self.player(self.settle())
        held = self.hold("d", 2.0)
        after = self.player(self.settle())
        walked = after[2] - before[2]
        expected = held * PIXELS_PER_SECOND
        self.assertLess(abs(walked - expected), 0.02 * expected + 4,
                        "walked %d px in a hold worth %.1f px" % (walked, expected))
        self.assertGreaterEqual(after[3], HEIGHT - 10, "not down on the floor: %s" % (after,))
        self.close(game)

    def test_w_lifts_the_figure_84_pixels(self):
        # On the null backend: walked 1.5 s onto the floor, where no block is
        # above in a jump's reach, then W held; the figure's peak is where
        # its feet (the box's bottom: its top changes with the walking
        # frame the tick count picks) are highest.
        walk = "D+800,D-1400"
        standing = box_against(frame_dump(2200, walk), self.background)
        flight = [box_against(frame_dump(2200 + k, walk + ",W+2200"), self.background)
                  for k in range(148, 188, 4)]
        self.assertEqual(standing[1] - min(box[1] for box in flight), JUMP,
                         "the null backend's jump")
        peak = min(flight, key=lambda box: box[3])

        game = self.start()
        self.settle()
        self.hold("d", 1.5)
        self.assertEqual(self.player(self.settle())[3], standing[3], "not on the floor")
        ww.key("keydown", "w")
        bottoms = []
        end = time.monotonic() + 0.8
        while time.monotonic() < end:
            bottoms.append(self.player()[3])
        ww.key("keyup", "w")
        # Near the peak the feet stay on one row for 70 ms, over which one
        # screenshot or two are taken: the highest seen is that row or the
        # one below it.
        self.assertIn(min(bottoms) - peak[3], (0, 1), "bottoms while W was held: %s" % bottoms)
        self.assertEqual(self.player(self.settle())[3], standing[3], "did not land again")
        self.close(game)

    def test_losing_the_focus_releases_a_held_key(self):
        game = self.start()
        start = self.player(self.settle())
        other = subprocess.Popen(["xmessage", "-name", "elsewhere", "-title", "elsewhere",
                                  "elsewhere"])
        try:
            elsewhere = ww.wait_for_window("elsewhere", 10)
            ww.activate(self.window)
            ww.key("keydown", "d")
            time.sleep(0.5)
            ww.activate(elsewhere)
            time.sleep(0.5)
            ww.key("keyup", "d")
            ww.activate(self.window)
            stopped = self.player(self.settle())
            time.sleep(0.5)
            self.assertEqual(self.player(), stopped, "still walking: D was not released")
            self.assertGreater(stopped[2], start[2] + 40, "never walked")
            self.assertLess(stopped[2], start[2] + 0.75 * PIXELS_PER_SECOND)
        finally:
            other.kill()
            other.wait()
        self.close(game)

    def test_a_folder_named_with_accents_and_cjk_letters_works(self):
        folder = os.path.join(self.work, UNICODE_FOLDER)
        os.makedirs(folder)
        for name in ("stickgame.exe", "stick.bmp"):
            shutil.copy(os.path.join(BUILD, name), folder)
        game = self.start(os.path.join(folder, "stickgame.exe"))
        self.assertEqual(self.settle(), self.standing)
        self.close(game)

    def test_a_recorded_run_named_in_accents_and_cjk_letters_plays_in_step(self):
        # The run was recorded on the null backend of the Linux build; its
        # file's name reaches the game only through the wide command line.
        run = os.path.join(self.work, UNICODE_FOLDER + ".replay")
        shutil.copy(os.path.join(REPLAYS, "jumps_on_blocks.replay"), run)
        game = self.start(args=("--play", windows_path(run), "--speed", "8"))
        self.assertEqual(game.wait(60), 0, game.stderr())
        self.assertEqual(game.stderr(), "")

    def test_a_run_recorded_here_plays_in_step_here_and_on_the_linux_null_backend(self):
        # Recorded over an older file, in a folder and under a name in accents
        # and CJK letters, which reach the game only through the wide command line.
        folder = os.path.join(self.work, UNICODE_FOLDER)
        os.makedirs(folder)
        run = os.path.join(folder, "run \u00e9t\u00e9 \u68d2.replay")
        with open(run, "w", encoding="ascii") as f:
            f.write("an older run\n")
        game = self.start(args=("--record", windows_path(run)))
        self.settle()
        self.hold("d", 0.8)
        self.hold("w", 0.2)
        self.hold("a", 0.6)
        time.sleep(0.3)
        self.close(game)
        self.assertEqual(game.stderr(), "")
        self.assertEqual(os.listdir(folder), [os.path.basename(run)], "a file left beside the run")
        with open(run, encoding="ascii") as f:
            self.check_recorded(f.read().splitlines())

        game = ww.Game(EXE, self.work, args=("--play", windows_path(run), "--speed", "8"))
        self.games.append(game)
        self.assertEqual(game.wait(120), 0, game.stderr())
        self.assertEqual(game.stderr(), "", "the playback here did not play to the end")
        self.assertEqual(play_natively(run), (0, ""), "the playback on the Linux null backend")

    def check_recorded(self, lines):
        """The lines of a run recorded with D, W and A held in turn: its
        header, those keys going down and up in that order, a checkpoint
        every 400 passes and at the last, its end line."""
        shown = "\n".join(lines)
        self.assertEqual(lines[:3], ["stickgame replay 1", "game " + game_version(),
                                     "atlas " + atlas_hash()], shown)
        passes = int(re.fullmatch(r"passes (\d+)", lines[3]).group(1))
        keys = [line.split()[1:] for line in lines if line.startswith("key ")]
        walked = [(int(pass_), change, name) for pass_, change, name in keys
                  if name in ("W", "A", "D")]
        self.assertEqual([(change, name) for _, change, name in walked],
                         [("down", "D"), ("up", "D"), ("down", "W"), ("up", "W"),
                          ("down", "A"), ("up", "A")], shown)
        numbers = [pass_ for pass_, _, _ in walked]
        self.assertEqual(numbers, sorted(numbers), shown)
        # D and A, held 0.8 and 0.6 s, span passes (W's 0.2 s might come in
        # one pump on a loaded machine).
        self.assertLess(numbers[0], numbers[1], "D held for no pass: %s" % shown)
        self.assertLess(numbers[4], numbers[5], "A held for no pass: %s" % shown)
        self.assertLessEqual(numbers[-1], passes, shown)
        checks = [int(line.split()[1]) for line in lines if line.startswith("check ")]
        self.assertEqual(checks, list(range(400, passes, 400)) + [passes], shown)
        self.assertEqual(lines[-1], "end", shown)

    def test_recording_where_no_file_can_be_made_is_refused_in_the_box(self):
        # A file marked read-only (Windows would not let the rename over it
        # at the end) is refused too, though Wine would replace it.
        folder = os.path.join(self.work, UNICODE_FOLDER)
        os.makedirs(os.path.join(folder, "a folder"))
        kept = os.path.join(folder, "kept.replay")
        with open(kept, "w", encoding="ascii") as f:
            f.write("a run kept\n")
        os.chmod(kept, 0o444)
        refused = ((os.path.join(folder, "missing", "run.replay"),
                    "it cannot be created (No such file or directory)"),
                   (os.path.join(folder, "a folder"), "it is a folder"),
                   (kept, "it is read-only"))
        for path, why in refused:
            with self.subTest(path=path):
                game = ww.Game(EXE, self.work, args=("--record", windows_path(path)))
                self.games.append(game)
                self.answer_box(game)
                self.assertEqual(game.stderr().splitlines()[0],
                                 "stickgame cannot record to %s: %s" % (windows_path(path), why))
                self.assertEqual(sorted(os.listdir(folder)), ["a folder", "kept.replay"])
                self.assertEqual(os.listdir(os.path.join(folder, "a folder")), [])
                with open(kept, encoding="ascii") as f:
                    self.assertEqual(f.read(), "a run kept\n")

    def test_started_as_explorer_starts_it_with_no_streams_it_plays(self):
        game = self.start(launcher=ww.START_UNIX)
        self.assertEqual(self.settle(), self.standing)
        self.close(game)
        self.assertEqual(game.stderr(), "")

    def test_started_with_no_streams_a_missing_atlas_is_reported_in_the_box(self):
        game = self.show_report(None, ww.START_UNIX)
        self.assertEqual(game.stderr(), "", "written where there is no stream")

    def show_report(self, atlas, launcher=()):
        """Runs the game with `atlas` as its stick.bmp (None: none); its box
        must come and Return dismiss it; the game must exit 1."""
        folder = os.path.join(self.work, UNICODE_FOLDER)
        os.makedirs(folder)
        shutil.copy(EXE, folder)
        if atlas is not None:
            with open(os.path.join(folder, "stick.bmp"), "wb") as f:
                f.write(atlas)
        game = ww.Game(os.path.join(folder, "stickgame.exe"), self.work, launcher)
        self.games.append(game)
        self.answer_box(game)
        return game

    def answer_box(self, game):
        """The game's report box must come and Return dismiss it; the game must exit 1."""
        box = ww.wait_for_window("stickgame", 30, game.process)
        ww.activate(box)
        ww.key("key", "Return")
        self.assertEqual(game.wait(15), 1)

    def check_report(self, atlas, sentence):
        """The box and stderr of a game with `atlas` (show_report) must say
        `sentence` and name the file."""
        folder = os.path.join(self.work, UNICODE_FOLDER)
        lines = self.show_report(atlas).stderr().splitlines()
        path = windows_path(os.path.join(folder, "stick.bmp"))
        self.assertEqual(lines[0], "stickgame cannot start: %s: %s" % (sentence, path), lines)
        self.assertTrue(lines[1].startswith("(") and lines[1].endswith(")"), lines)

    def test_a_report_on_a_console_shows_its_accented_and_cjk_letters(self):
        # Wine makes a console of a terminal: the game's stderr is a pty here.
        folder = os.path.join(self.work, UNICODE_FOLDER)
        os.makedirs(folder)
        shutil.copy(EXE, folder)
        pid, terminal = pty.fork()
        if pid == 0:
            os.chdir(self.work)
            os.execv(ww.WINE, [ww.WINE, os.path.join(folder, "stickgame.exe")])
        self.addCleanup(os.close, terminal)
        shown = b""
        deadline = time.monotonic() + 30
        while b"stick.bmp" not in shown and time.monotonic() < deadline:
            if select.select([terminal], [], [], 0.5)[0]:
                shown += os.read(terminal, 4096)
        box = ww.wait_for_window("stickgame", 30)
        ww.activate(box)
        ww.key("key", "Return")
        try:
            while select.select([terminal], [], [], 2)[0]:
                shown += os.read(terminal, 4096)
        except OSError:
            pass  # the game ended: the terminal is closed
        self.assertEqual(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]), 1)
        # The console's drawing: cursor moves as spaces, its other escapes
        # and its own line breaks (at 80 columns) left out.
        text = shown.decode("utf-8", "replace")
        text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
        text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", text).replace("\r", "").replace("\n", "")
        self.assertIn("its picture file was not found: " +
                      windows_path(os.path.join(folder, "stick.bmp")), text)

    def test_a_missing_atlas_is_reported_in_the_box_and_on_stderr(self):
        self.check_report(None, "its picture file was not found")

    def test_a_tga_atlas_is_reported_as_a_format_windows_cannot_read(self):
        # 2 x 2 texels, uncompressed true colour, 24 bits, rows top-down.
        tga = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0x20]) + bytes(12)
        lines = self.show_report(tga).stderr().splitlines()
        path = windows_path(os.path.join(self.work, UNICODE_FOLDER, "stick.bmp"))
        self.assertEqual(lines[0], "stickgame cannot start: its picture file %s is a TGA picture, "
                         "which this version of stickgame cannot read: use BMP, PNG or JPEG"
                         % path, lines)
        self.assertTrue(lines[1].startswith("(while loading the picture: "
                                            "CreateTextureFromFileEx returned "), lines)
        self.assertNotIn("DirectX", lines[1])

    def test_a_damaged_atlas_is_reported_in_the_box_and_on_stderr(self):
        with open(os.path.join(ASSETS, "stick.bmp"), "rb") as f:
            atlas = f.read()
        self.check_report(atlas[:len(atlas) // 2], "its picture file is damaged")


if __name__ == "__main__":
    unittest.main()
