#!/usr/bin/env python3
"""make_ico.py PNG ICO: wraps the desktop's icon (a PNG the host build's
make_icon cuts from stick.bmp) into a Windows icon file holding that PNG as
its one image, as Windows reads them since Vista. stickgame.ico beside this
script was made so: make_ico.py build/packaging/stickgame.png stickgame.ico"""
import struct
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_ico.py PNG ICO")
    png = open(sys.argv[1], "rb").read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"make_ico.py: {sys.argv[1]} is not a PNG")
    width, height = struct.unpack(">II", png[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        sys.exit(f"make_ico.py: {width} x {height} is too large for an icon")
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(sys.argv[2], "wb") as out:
        out.write(header + entry + png)


main()
