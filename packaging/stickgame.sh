#!/bin/sh
# The stickgame launcher on the PATH. The program reads stick.bmp from the
# folder that holds it, so it lives with the atlas in its own folder
# (@STICKGAME_FROM_BIN@ from this bin folder); exec keeps the launcher's
# process for the game.
set -e
here=$(dirname "$(readlink -f "$0")")
exec "$here/@STICKGAME_FROM_BIN@/stickgame" "$@"
