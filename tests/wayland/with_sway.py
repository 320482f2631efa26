"""with_sway.py COMMAND...: runs COMMAND against a headless sway of its own
(sway.py), with WAYLAND_DISPLAY, XDG_RUNTIME_DIR and SWAYSOCK pointing at it,
and exits with its exit code."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sway import SKIPPED, Sway, missing_tools, unprivileged_impossible  # noqa: E402

if unprivileged_impossible():
    print("with_sway.py: skipped: " + unprivileged_impossible())
    sys.exit(SKIPPED)
if missing_tools():
    sys.exit("with_sway.py: missing: %s" % " ".join(missing_tools()))
sway = Sway()
try:
    code = subprocess.run(sys.argv[1:], env=sway.environment()).returncode
finally:
    sway.stop()
sys.exit(code)
