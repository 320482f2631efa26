"""The Windows installer under Wine: it installs silently (its exit code
says nothing under Wine, so the files are checked), the installed game
starts and closes with exit code 0, its Start menu shortcut leads to the
installed stickgame.exe and starts it (and, with stick.bmp gone, its
message box), and the uninstaller leaves nothing behind: no files, no Start
menu entry, no registry key. (wine start returns at once for a shortcut,
so the exit codes are those of the game started as Explorer starts it.)

    installer_test.py INSTALLER
"""

import ntpath
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_window as ww  # noqa: E402

INSTALLER = os.path.abspath(sys.argv[1])
BUILD = os.path.dirname(INSTALLER)
del sys.argv[1]
DRIVE_C = os.path.join(os.environ["WINEPREFIX"], "drive_c")
FOLDER = os.path.join(DRIVE_C, "Program Files", "stickgame")
MENU = os.path.join(DRIVE_C, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                    "stickgame")
INSTALLED = r"C:\Program Files\stickgame\stickgame.exe"
SHORTCUT = os.path.join(MENU, "stickgame.lnk")
DESKTOP = os.path.join(DRIVE_C, "users", "Public", "Desktop", "stickgame.lnk")
KEYS = (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\stickgame",
        r"HKLM\Software\stickgame")
FILES = ("stickgame.exe", "stick.bmp", "README.txt", "Uninstall.exe")


def has_key(key):
    return subprocess.run([ww.WINE, "reg", "query", key], capture_output=True,
                          timeout=30).returncode == 0


def shortcut_target(path):
    """The target of a shell link (.lnk) file as its LinkInfo names it (the
    local base path) and as its item list does (the names of the folders
    and the file under the drive), which Explorer follows first."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    assert flags & 3 == 3, "no item list or no link info in %s" % path
    at, names = 78, []
    end = at + struct.unpack_from("<H", data, 76)[0]
    while at < end - 2:
        size = struct.unpack_from("<H", data, at)[0]
        item = data[at + 2:at + size]
        if item[0] & 0x70 == 0x20:  # the drive
            names.append(item[1:item.index(b"\\", 1)].decode("ascii"))
        elif item[0] & 0x70 == 0x30:  # a folder or a file: its short name
            names.append(item[12:item.index(b"\0", 12)].decode("latin-1"))
        at += size
    info = end
    base = info + struct.unpack_from("<I", data, info + 16)[0]
    local = data[base:data.index(b"\0", base)].decode("latin-1")
    return local, "\\".join(names)


def wait_for_no_window(name, seconds):
    deadline = time.monotonic() + seconds
    while ww.windows_named(name):
        if time.monotonic() > deadline:
            raise AssertionError("the window %r stayed %g s" % (name, seconds))
        time.sleep(0.1)


def play_and_close(exe, work, launcher=ww.START_UNIX, window="Form1", key="alt+F4"):
    """Starts the game, waits for `window` (its own, or its message box) and
    closes it with `key`: the exit code, or None for a shortcut, which wine
    start does not wait for (the window must then go away)."""
    game = ww.Game(exe, work, launcher)
    try:
        found = ww.wait_for_window(window, 30, None if exe.endswith(".lnk") else game.process)
        ww.activate(found)
        ww.key("key", key)
        if exe.endswith(".lnk"):
            wait_for_no_window(window, 15)
            return None
        return game.wait(15)
    finally:
        game.kill()


def left_behind():
    """What of the installation is still there."""
    left = [path for path in (FOLDER, MENU, DESKTOP) if os.path.exists(path)]
    return left + [key for key in KEYS if has_key(key)]


def registry_value(key, name):
    """(type, data) of a registry value as reg query shows them, or None."""
    shown = subprocess.run([ww.WINE, "reg", "query", key, "/v", name], capture_output=True,
                           text=True, timeout=30)
    for line in shown.stdout.splitlines():
        fields = line.split(None, 2)
        if len(fields) >= 2 and fields[0] == name:
            return fields[1], fields[2] if len(fields) == 3 else ""
    return None


def install(*options):
    subprocess.run([ww.WINE, INSTALLER, "/S", *options], timeout=120, capture_output=True)


def uninstall():
    """Runs the uninstaller, which copies itself away and returns at once,
    and waits for it to finish."""
    subprocess.run([ww.WINE, os.path.join(FOLDER, "Uninstall.exe"), "/S"], check=True,
                   timeout=60, capture_output=True)
    deadline = time.monotonic() + 30
    while left_behind() and time.monotonic() < deadline:
        time.sleep(0.25)


class Installer(unittest.TestCase):
    def setUp(self):
        self.assertEqual(left_behind(), [], "installed before the test")

    def tearDown(self):
        if os.path.exists(os.path.join(FOLDER, "Uninstall.exe")):
            uninstall()

    def test_installs_starts_and_uninstalls_leaving_nothing(self):
        install("/DESKTOP")
        for name in FILES:
            self.assertTrue(os.path.isfile(os.path.join(FOLDER, name)), name)
        self.assertEqual(shortcut_target(SHORTCUT), (INSTALLED, INSTALLED), "Start menu")
        self.assertEqual(shortcut_target(DESKTOP), (INSTALLED, INSTALLED), "desktop")

        exe = os.path.join(FOLDER, "stickgame.exe")
        with tempfile.TemporaryDirectory() as work:
            self.assertEqual(play_and_close(exe, work), 0)
            play_and_close(SHORTCUT, work)
            atlas = os.path.join(FOLDER, "stick.bmp")
            os.rename(atlas, atlas + ".away")
            try:
                self.assertEqual(play_and_close(exe, work, window="stickgame", key="Return"), 1)
                play_and_close(SHORTCUT, work, window="stickgame", key="Return")
            finally:
                os.rename(atlas + ".away", atlas)

        uninstall()
        self.assertEqual(left_behind(), [], "left behind by the uninstaller")

    def test_the_uninstall_entry_is_complete_typed_and_one_after_an_upgrade(self):
        install()
        install()  # the same version over itself, as an upgrade goes
        entry = KEYS[0]
        size = sum(os.path.getsize(os.path.join(FOLDER, name)) for name in FILES)
        expected = {
            "DisplayName": ("REG_SZ", "stickgame"),
            "DisplayVersion": ("REG_SZ", "1.0"),
            "Publisher": ("REG_SZ", "stickgame"),
            "DisplayIcon": ("REG_SZ", INSTALLED),
            "InstallLocation": ("REG_SZ", ntpath.dirname(INSTALLED)),
            "UninstallString": ("REG_SZ", '"%s\\Uninstall.exe"' % ntpath.dirname(INSTALLED)),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        for name, value in expected.items():
            self.assertEqual(registry_value(entry, name), value, name)
        kind, kilobytes = registry_value(entry, "EstimatedSize")
        self.assertEqual(kind, "REG_DWORD")
        self.assertLess(abs(int(kilobytes, 16) - size / 1024), 8, "EstimatedSize in KB")
        listed = subprocess.run([ww.WINE, "reg", "query", ntpath.dirname(entry)],
                                capture_output=True, text=True, timeout=30).stdout
        self.assertEqual(listed.lower().count("stickgame"), 1, "entries in Apps & features")

    def test_a_running_game_stops_a_silent_install_before_any_file(self):
        with tempfile.TemporaryDirectory() as work:
            game = ww.Game(os.path.join(BUILD, "stickgame.exe"), work)
            try:
                window = ww.wait_for_window("Form1", 30, game.process)
                install()
                self.assertFalse(os.path.exists(FOLDER), "installed while the game ran")
                ww.activate(window)
                ww.key("key", "alt+F4")
                self.assertEqual(game.wait(15), 0)
            finally:
                game.kill()

    def test_the_finish_page_runs_the_game_and_makes_no_desktop_shortcut_unasked(self):
        installer = subprocess.Popen([ww.WINE, INSTALLER], stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Welcome, the folder, the Start menu folder (Install), then the
            # files are copied and the finish page comes.
            window = ww.wait_for_window("stickgame Setup", 30, installer)
            for _ in range(3):
                time.sleep(1.0)  # the page drawn and taking keys
                ww.activate(window)
                ww.key("key", "Return")
            deadline = time.monotonic() + 60
            while registry_value(KEYS[0], "EstimatedSize") is None:
                self.assertLess(time.monotonic(), deadline, "never installed")
                time.sleep(0.25)
            time.sleep(1.0)
            ww.activate(window)
            ww.key("key", "Return")  # Finish, with "Run stickgame" ticked
            installer.wait(30)
            ww.activate(ww.wait_for_window("Form1", 30))
            ww.key("key", "alt+F4")
            wait_for_no_window("Form1", 15)
            self.assertFalse(os.path.exists(DESKTOP), "a desktop shortcut nobody asked for")
        finally:
            if installer.poll() is None:
                installer.kill()
                installer.wait(10)


if __name__ == "__main__":
    unittest.main()
