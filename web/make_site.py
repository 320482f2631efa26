"""Finishes the site after the program is built: the icons of the manifest,
cut from the atlas's first cell (the standing figure, pure black made
transparent, as the desktop's icon, and on opaque black inside the safe
circle for launchers that cut icons to a shape); the service worker with
the build's version, a digest of every file it caches, so a new build is a
new worker, and each file's own digest, by which the worker knows this
build's bytes; and beside the page, its scripts, the program and the atlas
their gzip and brotli copies (NAME.gz, NAME.br) for a server to send
compressed.

    make_site.py SITE_FOLDER SW_TEMPLATE ATLAS.bmp

Exits 1 with a message on stderr when a file cannot be read or written, or
the atlas is not an uncompressed 24- or 32-bit BMP.
"""

import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

ICONS = {"icon-192.png": 192, "icon-512.png": 512}
MASKABLE_ICONS = {"icon-maskable-512.png": 512}
# What the worker caches, besides the icons.
FILES = ["index.html", "keyboard.js", "touch.js", "gamepads.js", "page.js", "files.js", "image.js",
         "replay.js", "stickgame.js", "stickgame.wasm", "stick.bmp", "manifest.webmanifest"]


def fail(message):
    """Ends the build step with `message`."""
    print("make_site.py: " + message, file=sys.stderr)
    sys.exit(1)


def read_bmp(path):
    """(width, height, rows of (r, g, b) top to bottom) of an uncompressed BMP."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        fail("%s: not a BMP file" % path)
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression not in (0, 3) or width <= 0 or height == 0:
        fail("%s: only uncompressed 24- or 32-bit BMPs make icons (%d bits, compression %d)" %
             (path, bits, compression))
    step = bits // 8
    stride = (width * step + 3) // 4 * 4
    if offset + stride * abs(height) > len(data):
        fail("%s: the file is cut short" % path)
    rows = []
    for y in range(abs(height)):
        at = offset + stride * y
        rows.append([(data[at + x * step + 2], data[at + x * step + 1], data[at + x * step])
                     for x in range(width)])
    if height > 0:
        rows.reverse()  # stored bottom-up
    return width, abs(height), rows


def png(side, cell):
    """A PNG of `side` x `side` px: `cell` scaled up, each of its pixels a
    square, pure black transparent."""
    n = len(cell)
    rows = []
    for y in range(side):
        row = cell[y * n // side]
        rows.append([row[x * n // side] + ((0,) if row[x * n // side] == (0, 0, 0) else (255,))
                     for x in range(side)])
    return encode_png(rows)


def maskable_png(side, cell):
    """A PNG of `side` x `side` px for a launcher that cuts icons to its own
    shape: opaque black, the figure of `cell` (its pixels that are not pure
    black) scaled up by whole pixels as far as it stays inside the middle
    circle of 80 % of the side, which every shape keeps."""
    spots = [(x, y) for y, row in enumerate(cell) for x, c in enumerate(row) if c != (0, 0, 0)]
    if not spots:
        fail("the atlas's first cell is all black: no figure for the icon")
    left, top = min(x for x, _ in spots), min(y for _, y in spots)
    width = max(x for x, _ in spots) - left + 1
    height = max(y for _, y in spots) - top + 1
    scale = max(1, int(0.8 * side / (width * width + height * height) ** 0.5))
    x0, y0 = (side - width * scale) // 2, (side - height * scale) // 2
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            cx, cy = (x - x0) // scale, (y - y0) // scale
            inside = 0 <= cx < width and 0 <= cy < height
            row.append((cell[top + cy][left + cx] if inside else (0, 0, 0)) + (255,))
        rows.append(row)
    return encode_png(rows)


def encode_png(rows):
    """A PNG of RGBA rows, top to bottom."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel)
    height = len(rows)

    def chunk(kind, body):
        """One PNG chunk: length, kind, body, CRC."""
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def compress(site, names):
    """Beside each of `names`, its gzip copy (NAME.gz) and its brotli copy
    (NAME.br), for a server that sends a client the smallest it accepts;
    a copy no smaller than the file is not made (and one left from before
    removed)."""
    brotli = shutil.which("brotli")
    if brotli is None:
        fail("brotli is missing (scripts/install-deps.sh --web installs it)")
    for name in names:
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            body = f.read()
        copies = {".gz": gzip.compress(body, 9, mtime=0)}
        done = subprocess.run([brotli, "--best", "--stdout", path], capture_output=True)
        if done.returncode != 0:
            fail("%s: brotli failed: %s" % (path, done.stderr.decode(errors="replace").strip()))
        copies[".br"] = done.stdout
        for ending, copy in copies.items():
            if len(copy) < len(body):
                write_if_changed(path + ending, copy)
            elif os.path.exists(path + ending):
                os.remove(path + ending)


def write_if_changed(path, data):
    """Writes `data` to `path` unless it holds it already (no needless rebuilds)."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    """Cuts the icons, digests the site and writes its worker."""
    if len(sys.argv) != 4:
        print("usage: make_site.py SITE_FOLDER SW_TEMPLATE ATLAS.bmp", file=sys.stderr)
        sys.exit(2)
    site, template, atlas = sys.argv[1:]
    width, height, rows = read_bmp(atlas)
    side = min(width, height) // 4
    if side == 0:
        fail("%s: %dx%d is too small for 4 x 4 cells" % (atlas, width, height))
    cell = [row[:side] for row in rows[:side]]
    try:
        for name, size in ICONS.items():
            write_if_changed(os.path.join(site, name), png(size, cell))
        for name, size in MASKABLE_ICONS.items():
            write_if_changed(os.path.join(site, name), maskable_png(size, cell))
        digests = {}
        version = hashlib.sha256()
        for name in FILES + list(ICONS) + list(MASKABLE_ICONS):
            with open(os.path.join(site, name), "rb") as f:
                digests[name] = hashlib.sha256(f.read()).hexdigest()
            version.update(name.encode() + b"\0" + bytes.fromhex(digests[name]))
        with open(template) as f:
            worker = f.read()
        worker = worker.replace("@VERSION@", version.hexdigest()[:16])
        worker = worker.replace("@DIGESTS@", json.dumps(digests, indent=4))
        write_if_changed(os.path.join(site, "sw.js"), worker.encode())
        compress(site, FILES + ["sw.js"])
    except OSError as error:
        fail(str(error))


if __name__ == "__main__":
    main()
