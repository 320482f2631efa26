"""The Windows installer under Wine: it installs silently (its exit code
says nothing under Wine, so the files are checked), the installed game
starts and closes with exit code 0, and the uninstaller leaves nothing
behind: no files, no Start menu entry, no registry key.

    installer_test.py INSTALLER
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_window as ww  # noqa: E402

INSTALLER = os.path.abspath(sys.argv[1])
del sys.argv[1]
DRIVE_C = os.path.join(os.environ["WINEPREFIX"], "drive_c")
FOLDER = os.path.join(DRIVE_C, "Program Files", "stickgame")
MENU = os.path.join(DRIVE_C, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                    "stickgame")
KEYS = (r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\stickgame",
        r"HKLM\Software\stickgame")
FILES = ("stickgame.exe", "stick.bmp", "README.txt", "Uninstall.exe")


def has_key(key):
    return subprocess.run([ww.WINE, "reg", "query", key], capture_output=True,
                          timeout=30).returncode == 0


def left_behind():
    """What of the installation is still there."""
    left = [path for path in (FOLDER, MENU) if os.path.exists(path)]
    return left + [key for key in KEYS if has_key(key)]


class Installer(unittest.TestCase):
    def test_installs_starts_and_uninstalls_leaving_nothing(self):
        self.assertEqual(left_behind(), [], "installed before the test")
        subprocess.run([ww.WINE, INSTALLER, "/S"], check=True, timeout=120, capture_output=True)
        for name in FILES:
            self.assertTrue(os.path.isfile(os.path.join(FOLDER, name)), name)
        self.assertTrue(os.path.isfile(os.path.join(MENU, "stickgame.lnk")))
        shown = subprocess.run([ww.WINE, "reg", "query", KEYS[0], "/v", "DisplayName"],
                               capture_output=True, text=True, timeout=30).stdout
        self.assertIn("stickgame", shown, "not listed in Apps & features")

        with tempfile.TemporaryDirectory() as work:
            game = ww.Game(os.path.join(FOLDER, "stickgame.exe"), work)
            try:
                window = ww.wait_for_window("Form1", 30, game.process)
                ww.activate(window)
                ww.key("key", "alt+F4")
                self.assertEqual(game.wait(15), 0, game.stderr())
            finally:
                game.kill()

        # The uninstaller copies itself away and returns at once: wait for it.
        subprocess.run([ww.WINE, os.path.join(FOLDER, "Uninstall.exe"), "/S"], check=True,
                       timeout=60, capture_output=True)
        deadline = time.monotonic() + 30
        while left_behind() and time.monotonic() < deadline:
            time.sleep(0.25)
        self.assertEqual(left_behind(), [], "left behind by the uninstaller")


if __name__ == "__main__":
    unittest.main()
