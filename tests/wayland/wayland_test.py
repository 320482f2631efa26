"""wayland_test.py GAME FRAME_DUMP ASSETS: the game on the native Wayland
backend under a headless sway (sway.py). The window is titled Form1 with
app id stickgame, 640 x 480, with no GL, EGL or Mesa library mapped; its
still picture is the null backend's frame, byte for byte; standing still it
does not wake; D walks at 400 passes a second, W jumps 84 px, a focus loss
releases a held key; the compositor's close (swaymsg kill) ends it with exit
code 0, and the compositor's death with the program's own line and exit
code 1. F11 covers the output with the window's picture letterboxed, where
standing still it does not wake, and Alt+Enter gives the 640 x 480 window
back, D held across both walking all along. On an output at scale 2 it draws each pixel as a crisp 2 x 2. With
two outputs it draws at the scale of the one it is on (the larger when it is
on both) and puts frames at its refresh rate, followed as it moves.
SDL_VIDEODRIVER picks the backend as a list tried in order (wayland is ours,
x11 SDL's, an unknown name said so); a compositor that is gone, stopped or
lacks xdg_wm_base leaves the game to X11, the stopped one given up on within
its 5 s with a line, the lacking one named as such. A compositor that leaves
the decorations to the window (sway's border csd) gets libdecor's frame,
and without a plugin for libdecor the game says so and plays."""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from figure_box import STANDING_BOX, box_against  # noqa: E402
from bare_compositor import BareCompositor  # noqa: E402
from letterboxed import unlike  # noqa: E402
from sway import SKIPPED, Sway, missing_tools, unprivileged_impossible  # noqa: E402
from xvfb import Xvfb  # noqa: E402

GAME, FRAME_DUMP, ASSETS = sys.argv[1:4]
del sys.argv[1:4]
WIDTH, HEIGHT = 640, 480
OUTPUT = (1280, 1024)  # sway.py's headless output
PIXELS_PER_SECOND = 400 * 0.5  # passes a second times the walking step
JUMP = 84  # the rise of a jump: 1.5 px a pass less 0.006 a pass, against 0.5
LOST_LINE = "stickgame stopped: the display connection was lost"
SILENT_LINE = "The Wayland compositor at wayland-1 did not answer within 5 s"
TITLE_BAR = 24  # the height of the title bar libdecor's cairo plugin draws


def frame_dump(passes, keys):
    """The null backend's frame after `passes` with `keys`, as RGB bytes."""
    with tempfile.NamedTemporaryFile(suffix=".frame") as out:
        subprocess.run([FRAME_DUMP, ASSETS, str(passes), keys, out.name], check=True,
                       timeout=60)
        words = out.read()
    rgb = bytearray(WIDTH * HEIGHT * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = words[2::4], words[1::4], words[0::4]
    return bytes(rgb)


def doubled(picture):
    """A WIDTH x HEIGHT RGB picture with each pixel a 2 x 2."""
    out = bytearray()
    for y in range(HEIGHT):
        line = picture[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        wide = b"".join(line[x * 3:x * 3 + 3] * 2 for x in range(WIDTH))
        out += wide + wide
    return bytes(out)


def wakeups(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no context switches in /proc/%d/status" % pid)


def held_still(take, seconds, interval):
    """The picture `take()` gives once two of them `interval` s apart are the
    same, or None when none is within `seconds`."""
    deadline = time.monotonic() + seconds
    last = take()
    while time.monotonic() < deadline:
        time.sleep(interval)
        now = take()
        if now == last:
            return now
        last = now
    return None


def least_differing(count, seconds=15):
    """`count()` again every half second until it is 0 or `seconds` have gone
    (on a loaded machine the game's pictures may come late); its last value."""
    deadline = time.monotonic() + seconds
    while True:
        differing = count()
        if differing == 0 or time.monotonic() > deadline:
            return differing
        time.sleep(0.5)


class Wayland(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        assert not missing_tools(), "missing: %s" % " ".join(missing_tools())
        cls.standing = frame_dump(1200, "-")
        cls.background = frame_dump(2800, "D+800,D-2800")  # the figure walked off

    def setUp(self):
        self.sway = Sway()
        self.addCleanup(self.sway.stop)
        self.err = tempfile.TemporaryFile()
        self.game = subprocess.Popen([GAME], env=self.sway.environment(),
                                     stdout=subprocess.DEVNULL, stderr=self.err)
        self.addCleanup(self.end_game)
        self.window = self.sway.wait_window(self.game.pid)

    def end_game(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        self.err.close()

    def stderr(self):
        self.err.seek(0)
        return self.err.read().decode(errors="replace")

    def picture(self):
        # Where the window is now: sway may place it again after it first
        # appears (a floating window is centred once its size is known).
        return self.sway.picture(self.sway.wait_window(self.game.pid)[3])

    def settle(self, seconds=10):
        """Waits until the picture holds still for 0.3 s; returns it."""
        picture = held_still(self.picture, seconds, 0.3)
        if picture is None:
            self.fail("the picture never held still")
        return picture

    def player(self, picture=None):
        box = box_against(picture or self.picture(), self.background)
        self.assertIsNotNone(box, "no figure on screen")
        return box

    def test_the_window_is_form1_with_the_null_backends_picture_and_no_gl(self):
        name, app_id, _, rect = self.window
        self.assertEqual((name, app_id, rect[2:]), ("Form1", "stickgame", (WIDTH, HEIGHT)))
        # A picture that holds still may still be one before the figure
        # landed on a loaded machine (the game held up): look until 15 s.
        def count():
            picture = self.settle()
            return sum(1 for i in range(0, len(picture), 3)
                       if picture[i:i + 3] != self.standing[i:i + 3])
        self.assertEqual(least_differing(count), 0, "pixels unlike the null backend's frame")
        self.assertEqual(self.player(), STANDING_BOX, "the figure is not on the floor at x 0")
        with open("/proc/%d/maps" % self.game.pid) as f:
            mapped = [line.split()[-1] for line in f if "/" in line]
        gl = sorted({m for m in mapped if any(k in os.path.basename(m).lower()
                                               for k in ("libgl", "libegl", "mesa", "dri"))})
        self.assertEqual(gl, [], "GL libraries mapped")
        with open("/proc/%d/status" % self.game.pid) as f:
            threads = [int(line.split()[1]) for line in f if line.startswith("Threads:")]
        self.assertEqual(threads, [1])

    def test_standing_still_the_game_does_not_wake(self):
        # The game comes to rest about 2 s after it starts (as on X11).
        self.settle()
        time.sleep(2.5)
        before = wakeups(self.game.pid)
        time.sleep(3)
        self.assertLessEqual(wakeups(self.game.pid) - before, 1, "woke standing still")

    def test_holding_d_walks_the_figure_at_the_pass_rate(self):
        before = self.player(self.settle())
        start = time.monotonic()
        self.sway.keys("-s", "50", "-P", "d", "-s", "2000", "-p", "d")
        held = time.monotonic() - start - 0.05
        after = self.player(self.settle())
        walked = after[2] - before[2]
        expected = 2.0 * PIXELS_PER_SECOND
        self.assertLess(abs(walked - expected), 0.02 * expected + 4,
                        "walked %d px in a hold of 2 s (wtype took %.3f s)" % (walked, held))
        self.assertGreaterEqual(after[3], HEIGHT - 10, "not down on the floor: %s" % (after,))

    def test_w_jumps_84_pixels(self):
        self.settle()
        # A walk of 1.5 s stands the figure on the floor with no block above
        # in a jump's reach (as in the browser's test).
        self.sway.keys("-s", "50", "-P", "d", "-s", "1500", "-p", "d")
        standing = self.player(self.settle())
        jump = self.sway.keys("-s", "50", "-P", "w", "-s", "1200", "-p", "w", background=True)
        tops = []
        deadline = time.monotonic() + 1.2
        while time.monotonic() < deadline:
            tops.append(self.player()[1])
        jump.wait(10)
        rise = standing[1] - min(tops)
        self.assertLessEqual(abs(rise - JUMP), 2, "rose %d px; tops %s" % (rise, tops))
        self.assertEqual(self.player(self.settle())[3], standing[3], "did not land again")

    def test_losing_the_focus_releases_a_held_key(self):
        start = self.player(self.settle())
        # wtype ends with D down: its keyboard goes, and the window loses it.
        self.sway.keys("-s", "50", "-P", "d", "-s", "500")
        stopped = self.player(self.settle())
        time.sleep(0.5)
        self.assertEqual(self.player(), stopped, "still walking: D was not released")
        self.assertGreater(stopped[2], start[2] + 40, "never walked")

    def wait_size(self, size, seconds=10):
        """The window's rectangle once it is `size` (width, height)."""
        deadline = time.monotonic() + seconds
        while True:
            rect = self.sway.wait_window(self.game.pid)[3]
            if rect[2:] == size:
                return rect
            self.assertLess(time.monotonic(), deadline, "the window is %s, not %s" % (rect, size))
            time.sleep(0.05)

    def test_f11_covers_the_output_and_alt_enter_gives_the_window_back(self):
        windowed = self.settle()
        start = self.player(windowed)
        self.sway.keys("-s", "50", "-k", "F11")
        rect = self.wait_size(OUTPUT)
        full = held_still(lambda: self.sway.picture(rect), 10, 0.3)
        self.assertEqual(unlike(windowed, WIDTH, HEIGHT, full, *OUTPUT), "", "in full screen")
        before = wakeups(self.game.pid)
        time.sleep(3)
        self.assertLessEqual(wakeups(self.game.pid) - before, 1,
                             "woke standing still in full screen")
        self.sway.keys("-s", "50", "-P", "Alt_L", "-k", "Return", "-p", "Alt_L")
        self.wait_size((WIDTH, HEIGHT))
        self.assertTrue(self.settle() == windowed, "not the window's picture after Alt+Enter")
        # D held through F11 and back (one keyboard all along) walks the
        # figure the whole time; the switch is seen while it is held.
        began = time.monotonic()
        typing = self.sway.keys("-s", "50", "-P", "d", "-s", "300", "-k", "F11", "-s", "700",
                                "-k", "F11", "-s", "700", "-p", "d", background=True)
        self.wait_size(OUTPUT, 5)
        self.wait_size((WIDTH, HEIGHT), 5)
        self.assertEqual(typing.wait(10), 0)
        held = time.monotonic() - began - 0.05
        walked = self.player(self.settle())[2] - start[2]
        self.assertGreater(walked, 0.75 * 1.7 * PIXELS_PER_SECOND,
                           "walked %d px in a hold of 1.7 s (%.2f s with wtype): D was let go"
                           % (walked, held))

    def test_ctrl_c_at_rest_ends_the_game_with_exit_code_0(self):
        # At rest the game waits with no deadline: the signal must wake it.
        self.settle()
        deadline = time.monotonic() + 15
        while True:
            before = wakeups(self.game.pid)
            time.sleep(0.5)
            if wakeups(self.game.pid) - before <= 1:
                break
            self.assertLess(time.monotonic(), deadline, "the game never came to rest")
        self.game.send_signal(signal.SIGINT)
        self.assertEqual(self.game.wait(5), 0, self.stderr())
        self.assertEqual(self.stderr(), "")

    def test_the_compositors_close_ends_the_game_with_exit_code_0(self):
        self.settle()
        self.sway.run("swaymsg", "[app_id=stickgame] kill")
        self.assertEqual(self.game.wait(10), 0, self.stderr())
        self.assertEqual(self.stderr(), "")

    def test_the_compositors_death_ends_the_game_with_its_line_and_exit_code_1(self):
        self.settle()
        self.sway.process.kill()
        self.assertEqual(self.game.wait(10), 1, self.stderr())
        self.assertIn(LOST_LINE, self.stderr())


class HiDpi(unittest.TestCase):
    """On an output at scale 2 the window is 640 x 480 in the layout and
    drawn at 1280 x 960 pixels: each of the frame's pixels a crisp 2 x 2."""

    def test_at_scale_2_each_pixel_is_a_crisp_2_by_2(self):
        standing = frame_dump(1200, "-")
        row = 2 * WIDTH * 3
        doubled = bytearray()
        for y in range(HEIGHT):
            line = standing[y * WIDTH * 3:(y + 1) * WIDTH * 3]
            wide = b"".join(line[x * 3:x * 3 + 3] * 2 for x in range(WIDTH))
            doubled += wide + wide
        # The output at scale 2 from the start, and set to 2 while the figure
        # stands still (a still game draws again at the new scale).
        for name, config, later in (("from the start", "output HEADLESS-1 scale 2\n", False),
                                    ("set while the figure stands", "", True)):
            with self.subTest(name):
                sway = Sway(config)
                self.addCleanup(sway.stop)
                game = subprocess.Popen([GAME], env=sway.environment(), stdout=subprocess.DEVNULL)
                self.addCleanup(game.kill)
                rect = sway.wait_window(game.pid)[3]
                self.assertEqual(rect[2:], (WIDTH, HEIGHT))
                if later:
                    def window_picture():
                        return sway.picture(sway.wait_window(game.pid)[3])
                    self.assertIsNotNone(held_still(window_picture, 15, 1.0),
                                         "the figure never stood still")
                    sway.run("swaymsg", "output HEADLESS-1 scale 2")
                    # The output is half as large in the layout now: the
                    # window is moved back onto it.
                    sway.run("swaymsg", "[pid=%d] move position 0 0" % game.pid)
                    rect = sway.wait_window(game.pid)[3]
                    self.assertEqual(rect[2:], (WIDTH, HEIGHT))
                # The figure lands within a second and then stands still.
                def count():
                    picture = sway.picture(sway.wait_window(game.pid)[3], 2)
                    self.assertEqual(len(picture), len(doubled))
                    return sum(1 for i in range(0, len(picture), row)
                               if picture[i:i + row] != doubled[i:i + row])
                self.assertEqual(least_differing(count), 0,
                                 "rows unlike the null backend's frame doubled")
                game.kill()
                game.wait(10)
                sway.stop()


# What the game sent, as libwayland logs it with WAYLAND_DEBUG=client.
# The game's buffers come three to a pool, the last at twice one's bytes
# (libdecor's come one to a pool, at 0).
BUFFER = re.compile(rb"create_buffer\(new id wl_buffer@(\d+), (\d+), (\d+), (\d+), (\d+), 1\)")
ATTACH = re.compile(rb"wl_surface@(\d+)\.attach\(wl_buffer@(\d+),")
BUFFER_SCALE = re.compile(rb"wl_surface@(\d+)\.set_buffer_scale\((\d+)\)")
VIEWPORT = re.compile(rb"wp_viewport@\d+\.set_destination\(")
COMMIT = re.compile(rb"-> wl_surface@\d+\.commit\(\)")


class Outputs(unittest.TestCase):
    """Two outputs, HEADLESS-1 at 1280 x 1024 and HEADLESS-2 beside it: the
    game's buffers (read from its Wayland log) are its size at the scale of
    the output it is on, the larger when it is on both, and the picture is
    the null backend's frame at that scale, byte for byte; on an output at
    30 Hz it puts at most a frame a refresh."""

    @classmethod
    def setUpClass(cls):
        cls.standing = frame_dump(1200, "-")
        cls.doubled = doubled(cls.standing)

    def start(self, config, second, on_second=False):
        """sway with `config`, HEADLESS-2 made and set to `second` (None:
        not made), and the game on HEADLESS-1 (on HEADLESS-2 when
        `on_second`)."""
        self.sway = Sway(config)
        self.addCleanup(self.sway.stop)
        if second is not None:
            self.sway.run("swaymsg", "create_output")
            self.sway.run("swaymsg", "output HEADLESS-2 " + second)
        if on_second:
            self.sway.run("swaymsg", "focus output HEADLESS-2")
        self.log = tempfile.NamedTemporaryFile(prefix="stickgame-wayland.", suffix=".log")
        self.addCleanup(self.log.close)
        self.game = subprocess.Popen([GAME], env=self.sway.environment(WAYLAND_DEBUG="client"),
                                     stdout=subprocess.DEVNULL, stderr=self.log)
        self.addCleanup(self.end_game)
        self.sway.wait_window(self.game.pid)

    def end_game(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()

    def sent(self):
        with open(self.log.name, "rb") as f:
            return f.read()

    def buffer(self):
        """The size and scale of the buffers last made: (width, height, scale)."""
        log = self.sent()
        made = BUFFER.findall(log)
        sizes = [(w, h) for _, offset, w, h, stride in made
                 if int(offset) == 2 * int(h) * int(stride)]
        if not sizes:
            return None
        # The game's surfaces: those its buffers were attached to.
        ours = {buffer for buffer, _, w, h, _ in made if (w, h) in sizes}
        surfaces = {surface for surface, buffer in ATTACH.findall(log) if buffer in ours}
        scales = [scale for surface, scale in BUFFER_SCALE.findall(log) if surface in surfaces]
        return (int(sizes[-1][0]), int(sizes[-1][1]), int(scales[-1]) if scales else 1)

    def move(self, where):
        self.sway.run("swaymsg", "[pid=%d] %s" % (self.game.pid, where))

    def command(self, command):
        """A sway command; "{game}" in it the game's window."""
        self.sway.run("swaymsg", command.replace("{game}", "[pid=%d]" % self.game.pid))

    def expect(self, buffer, picture, scale):
        """The buffers come to `buffer` within 10 s (the move, then a frame)
        and the window's picture read at `scale` to `picture` (None: not
        looked at)."""
        deadline = time.monotonic() + 10
        while self.buffer() != buffer and time.monotonic() < deadline:
            time.sleep(0.1)
        places = re.findall(rb"wl_surface@\d+\.(?:enter|leave)\(wl_output@\d+\)", self.sent())
        self.assertEqual(self.buffer(), buffer,
                         "at %s after %s" % (self.sway.wait_window(self.game.pid)[3],
                                             b" ".join(places).decode()))
        if picture is None:
            return
        row = WIDTH * scale * 3

        def count():
            got = self.sway.picture(self.sway.wait_window(self.game.pid)[3], scale)
            self.assertEqual(len(got), len(picture))
            return sum(1 for i in range(0, len(got), row) if got[i:i + row] != picture[i:i + row])
        self.assertEqual(least_differing(count), 0, "rows unlike the null backend's frame")

    def test_moved_between_outputs_it_draws_at_the_scale_of_the_one_it_is_on(self):
        # (sway's configuration, the second output (None: none at start),
        # whether the game starts on it, and the steps: sway's commands and
        # what each leaves, the buffers' size and scale, and the picture at
        # that scale)
        small, large = (WIDTH, HEIGHT, 1), (2 * WIDTH, 2 * HEIGHT, 2)
        beside = "resolution 1280x1024 position %d 0 scale %s"
        onto = "{game} move container to output HEADLESS-%d"
        cases = (
            ("from scale 1 onto scale 2, across both and back", "", beside % (1280, 2), False,
             (((), small, 1), ((onto % 2,), large, 2),
              (("{game} move absolute position 1000 100",), large, None),
              ((onto % 1,), small, 1))),
            ("the scale-2 output announced first, the window on the scale-1 one",
             "output HEADLESS-1 scale 2\n", beside % (640, 1), True,
             (((), small, 1), ((onto % 1,), large, 2))),
            # (sway 1.7 cannot unplug a headless output: "disable" leaves it on.)
            ("a scale-2 output plugged in as the game runs", "", None, False,
             (((), small, 1),
              (("create_output", "output HEADLESS-2 " + beside % (1280, 2), onto % 2), large, 2),
              ((onto % 1,), small, 1))),
            # libdecor's toplevel on a surface of its own (pictures not
            # looked at: its title bar is above them)
            ("the decorations left to the window", 'for_window [app_id="stickgame"] border csd\n',
             beside % (1280, 2), False,
             (((), small, None), ((onto % 2,), large, None), ((onto % 1,), small, None))),
            # sway 1.7 offers no fractional scale: it says 2 for 1.5 and
            # scales the buffers down; no viewport is set.
            ("an output at 1.5", "output HEADLESS-1 scale 1.5\n", beside % (854, 1), False,
             (((), large, None), ((onto % 2,), small, 1))),
        )
        for name, config, second, on_second, steps in cases:
            with self.subTest(name):
                self.start(config, second, on_second)
                for commands, buffer, scale in steps:
                    for command in commands:
                        self.command(command)
                    picture = {1: self.standing, 2: self.doubled}.get(scale)
                    self.expect(buffer, picture, scale or 1)
                self.assertIsNone(VIEWPORT.search(self.sent()))
                self.end_game()
                self.sway.stop()

    def test_on_a_30_hz_output_it_puts_at_most_a_frame_a_refresh(self):
        self.start("", "position 1280 0 mode --custom 1280x1024@30Hz")
        self.move("move container to output HEADLESS-2")
        self.move("focus")
        self.expect((WIDTH, HEIGHT, 1), self.standing, 1)
        before = len(COMMIT.findall(self.sent()))
        start = time.monotonic()
        self.sway.keys("-s", "50", "-P", "d", "-s", "2000", "-p", "d")
        seconds = time.monotonic() - start
        commits = len(COMMIT.findall(self.sent())) - before
        self.assertGreater(commits, 0, "walking put no frame")
        self.assertLessEqual(commits, 30 * seconds + 3, "%d frames in %.2f s of walking on a 30 Hz "
                             "output" % (commits, seconds))


class Choice(unittest.TestCase):
    def setUp(self):
        self.assertEqual(missing_tools(), [])
        self.sway = Sway()
        self.addCleanup(self.sway.stop)

    def run_game(self, **extra):
        """The game's exit code and stderr, run without any X display."""
        env = self.sway.environment(**extra)
        done = subprocess.run([GAME], env=env, capture_output=True, timeout=20)
        return done.returncode, done.stderr.decode(errors="replace")

    def test_sdl_videodriver_x11_keeps_the_game_off_wayland(self):
        code, err = self.run_game(SDL_VIDEODRIVER="x11")
        self.assertEqual(code, 1)
        self.assertIn("there is no display", err)
        self.assertEqual(self.sway.windows(), [])

    def test_sdl_videodriver_wayland_takes_wayland_alone(self):
        code, err = self.run_game(SDL_VIDEODRIVER="wayland", WAYLAND_DISPLAY="wayland-nobody")
        self.assertEqual(code, 1)
        self.assertIn("there is no display", err)
        self.assertIn("wayland-nobody", err)
        self.assertNotIn("X11", err)

    def test_a_compositor_that_does_not_answer_falls_back_to_x11(self):
        code, err = self.run_game(WAYLAND_DISPLAY="wayland-nobody")
        self.assertEqual(code, 1)
        self.assertIn("there is no display", err)
        self.assertIn("wayland-nobody", err)
        self.assertIn("X11", err)


class ListedDrivers(unittest.TestCase):
    """SDL_VIDEODRIVER as a list, under a sway and, where the case says, an
    Xvfb: the first name that starts wins."""

    def start(self, drivers, x11):
        """The game started with `drivers` under the sway, on the Xvfb if
        `x11`; the game, its stderr file and the Xvfb (or None)."""
        sway = Sway()
        self.addCleanup(sway.stop)
        extra = {"SDL_VIDEODRIVER": drivers}
        xvfb = None
        if x11:
            xvfb = Xvfb()
            self.addCleanup(xvfb.stop)
            extra["DISPLAY"] = xvfb.display
        err = tempfile.TemporaryFile()
        self.addCleanup(err.close)
        game = subprocess.Popen([GAME], env=sway.environment(**extra),
                                stdout=subprocess.DEVNULL, stderr=err)
        self.addCleanup(lambda g=game: g.poll() is None and (g.kill(), g.wait()))
        return sway, game, err, xvfb

    def test_the_first_name_that_starts_wins(self):
        for drivers, x11, on, line in (("wayland,x11", True, "Wayland", ""),
                                       ("x11,wayland", True, "X11", ""),
                                       ("x11,wayland", False, "Wayland", ""),
                                       ("X12, wayland", False, "Wayland",
                                        "stickgame: SDL has no video driver named 'X12'; it has "
                                        "x11, ")):
            with self.subTest(drivers=drivers, x11=x11):
                sway, game, err, xvfb = self.start(drivers, x11)
                if on == "Wayland":
                    sway.wait_window(game.pid)
                else:
                    deadline = time.monotonic() + 10
                    while not xvfb.windows("Form1") and time.monotonic() < deadline:
                        time.sleep(0.1)
                    self.assertEqual(len(xvfb.windows("Form1")), 1, "no Form1 window on X11")
                    self.assertEqual(sway.windows(), [])
                self.assertIsNone(game.poll())
                err.seek(0)
                said = err.read().decode(errors="replace")
                self.assertEqual(said.splitlines(), [said.splitlines()[0]] if line else [])
                self.assertTrue(said.startswith(line), said)
                game.kill()
                game.wait()

    def test_a_name_it_does_not_have_is_said_so(self):
        sway, game, err, _ = self.start("x12", False)
        self.assertEqual(game.wait(20), 1)
        err.seek(0)
        self.assertEqual(err.read().decode().splitlines()[0:2], [
            "stickgame cannot start: SDL_VIDEODRIVER names a video driver it does not have",
            "(SDL has no video driver named 'x12'; it has x11, KMSDRM, offscreen, dummy, evdev, "
            "and wayland is the game's own)"])
        self.assertEqual(sway.windows(), [])


class SilentCompositor(unittest.TestCase):
    """A sway stopped with SIGSTOP, whose socket still takes connections: the
    game gives up on it after 5 s with a line, then plays on X11 where there
    is one and says there is none where there is not."""

    def setUp(self):
        self.sway = Sway()
        self.addCleanup(self.sway.stop)
        self.sway.process.send_signal(signal.SIGSTOP)
        self.addCleanup(self.sway.process.send_signal, signal.SIGCONT)

    def test_without_x11_the_game_ends_saying_it_did_not_answer(self):
        start = time.monotonic()
        done = subprocess.run([GAME], env=self.sway.environment(), capture_output=True,
                              timeout=30)
        took = time.monotonic() - start
        lines = done.stderr.decode(errors="replace").splitlines()
        self.assertEqual(done.returncode, 1, lines)
        self.assertEqual(lines[0], "stickgame: " + SILENT_LINE + "; trying X11 instead")
        self.assertEqual(lines[1], "stickgame cannot start: the display did not answer")
        self.assertTrue(lines[2].startswith("(" + SILENT_LINE + "; and on X11: No display: "),
                        lines)
        self.assertGreaterEqual(took, 5)
        self.assertLess(took, 15, "the game took %.1f s to give up" % took)

    def test_with_x11_the_game_plays_there(self):
        xvfb = Xvfb()
        self.addCleanup(xvfb.stop)
        err = tempfile.TemporaryFile()
        self.addCleanup(err.close)
        for drivers in ("", "wayland,x11"):
            with self.subTest(SDL_VIDEODRIVER=drivers):
                extra = {"DISPLAY": xvfb.display}
                if drivers:
                    extra["SDL_VIDEODRIVER"] = drivers
                game = subprocess.Popen([GAME], env=self.sway.environment(**extra),
                                        stdout=subprocess.DEVNULL, stderr=err)
                self.addCleanup(lambda g=game: g.poll() is None and (g.kill(), g.wait()))
                deadline = time.monotonic() + 20
                while not xvfb.windows("Form1") and time.monotonic() < deadline:
                    time.sleep(0.2)
                self.assertEqual(len(xvfb.windows("Form1")), 1, "no Form1 window on X11")
                err.seek(0)
                self.assertEqual(err.read().decode().splitlines(),
                                 ["stickgame: " + SILENT_LINE + "; trying X11 instead"])
                game.kill()
                game.wait()
                err.seek(0)
                err.truncate()


class LackingCompositor(unittest.TestCase):
    """A compositor that answers but offers no xdg_wm_base is named as such,
    not taken for no display."""

    def test_it_is_named_as_lacking_xdg_wm_base(self):
        bare = BareCompositor()
        self.addCleanup(bare.stop)
        env = dict(os.environ, **bare.environment())
        for name in ("DISPLAY", "SDL_VIDEODRIVER"):
            env.pop(name, None)
        done = subprocess.run([GAME], env=env, capture_output=True, timeout=30)
        lacking = "The Wayland compositor at wayland-bare offers no xdg_wm_base, which the " \
                  "game's window needs"
        lines = done.stderr.decode(errors="replace").splitlines()
        self.assertEqual(done.returncode, 1, lines)
        self.assertEqual(lines[0:2], ["stickgame: " + lacking + "; trying X11 instead",
                                      "stickgame cannot start: the display lacks what its window "
                                      "needs"])
        self.assertTrue(lines[2].startswith("(" + lacking + "; and on X11: No display: "), lines)


class ClientSideDecorations(unittest.TestCase):
    """A sway that leaves the window's decorations to it (border csd): the
    window is libdecor's frame, a title bar above the game's 640 x 480; with
    no plugin for libdecor it has none, the game says so and plays."""

    def test_libdecor_draws_the_frame_or_the_game_says_it_cannot(self):
        standing = frame_dump(1200, "-")
        empty = tempfile.mkdtemp(prefix="stickgame-no-plugins.")
        self.addCleanup(os.rmdir, empty)
        for name, extra, bar in (("with libdecor's plugin", {}, TITLE_BAR),
                                 ("without a plugin", {"LIBDECOR_PLUGIN_DIR": empty}, 0)):
            with self.subTest(name):
                sway = Sway('for_window [app_id="stickgame"] border csd\n')
                self.addCleanup(sway.stop)
                err = tempfile.TemporaryFile()
                self.addCleanup(err.close)
                game = subprocess.Popen([GAME], env=sway.environment(**extra),
                                        stdout=subprocess.DEVNULL, stderr=err)
                self.addCleanup(lambda g=game: g.poll() is None and (g.kill(), g.wait()))

                def rect():
                    # libdecor's toplevel takes the place of the first one.
                    deadline = time.monotonic() + 10
                    while True:
                        found = sway.wait_window(game.pid)[3]
                        if found[3] == HEIGHT + bar or time.monotonic() > deadline:
                            return found
                        time.sleep(0.1)
                self.assertEqual(rect()[2:], (WIDTH, HEIGHT + bar))

                def count():
                    x, y, w, h = rect()
                    picture = sway.picture((x, y + bar, WIDTH, HEIGHT))
                    return sum(1 for i in range(0, len(picture), 3)
                               if picture[i:i + 3] != standing[i:i + 3])
                self.assertEqual(least_differing(count), 0, "the game's picture is not inside")
                err.seek(0)
                said = err.read().decode(errors="replace")
                if bar:
                    self.assertEqual(said, "")
                else:
                    self.assertIn("stickgame: the window has no title bar or borders: libdecor "
                                  "finds no plugin to draw them in %s (Debian: install "
                                  "libdecor-0-plugin-1-cairo)\n" % empty, said)
                self.assertIsNone(game.poll())
                game.kill()
                game.wait()
                sway.stop()


if __name__ == "__main__":
    if unprivileged_impossible():
        print("wayland_test.py: skipped: " + unprivileged_impossible())
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
