#!/usr/bin/env python3
"""make_ico.py ATLAS ICO: cuts the atlas's first cell (the standing stick
figure, as the desktop's icon is cut: packaging/make_icon.cpp), pure black
made transparent as the game draws it, into a Windows icon with the sizes
Explorer, the taskbar and the title bar ask for: 16, 24, 32 and 48 px as
32-bit bitmaps (the cell averaged down), and 256 px as a PNG (each texel a
block, so the figure stays sharp). The same atlas always makes the same
bytes. ATLAS is an uncompressed 24- or 32-bit BMP."""
import struct
import sys
import zlib

SMALL = (16, 24, 32, 48)
LARGE = 256


def fail(message):
    sys.exit("make_ico.py: " + message)


def read_bmp(path):
    """(width, height, rows of (r, g, b) top-down)."""
    data = open(path, "rb").read()
    if data[:2] != b"BM" or len(data) < 54:
        fail("%s is not a BMP" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression not in (0, 3) or width <= 0 or height == 0:
        fail("%s: only uncompressed 24- and 32-bit BMPs are read" % path)
    stride = (width * bits // 8 + 3) // 4 * 4
    step = bits // 8
    rows = []
    for y in range(abs(height)):
        start = offset + y * stride
        if start + width * step > len(data):
            fail("%s is cut short" % path)
        rows.append([(data[start + x * step + 2], data[start + x * step + 1],
                      data[start + x * step]) for x in range(width)])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def first_cell(width, height, rows):
    """The top-left cell of a 4 x 4 atlas as RGBA, black transparent."""
    side_x, side_y = width // 4, height // 4
    if side_x < 1 or side_y < 1:
        fail("%d x %d is too small for 4 x 4 cells" % (width, height))
    return side_x, side_y, [[(r, g, b, 0 if (r, g, b) == (0, 0, 0) else 255)
                             for (r, g, b) in rows[y][:side_x]] for y in range(side_y)]


def scaled(cell, size):
    """The cell as size x size RGBA: each output pixel the alpha-weighted mean
    of the texels it covers (a block of one texel each when enlarging)."""
    width, height, texels = cell
    out = []
    for oy in range(size):
        y0, y1 = oy * height // size, max((oy + 1) * height // size, oy * height // size + 1)
        row = []
        for ox in range(size):
            x0, x1 = ox * width // size, max((ox + 1) * width // size, ox * width // size + 1)
            block = [texels[y][x] for y in range(y0, y1) for x in range(x0, x1)]
            alpha = sum(p[3] for p in block)
            if alpha == 0:
                row.append((0, 0, 0, 0))
                continue
            row.append(tuple((sum(p[c] * p[3] for p in block) + alpha // 2) // alpha
                             for c in range(3)) + ((alpha + len(block) // 2) // len(block),))
        out.append(row)
    return out


def bitmap(pixels):
    """An icon's 32-bit image: the header (twice the height, for the mask),
    the BGRA rows bottom-up, and the AND mask (all zero: the alpha rules)."""
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask = bytes((size + 31) // 32 * 4 * size)
    return header + colour + mask


def png(pixels):
    """An RGBA PNG of the pixels, with no time stamp or other chunk."""
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_ico.py ATLAS ICO")
    cell = first_cell(*read_bmp(sys.argv[1]))
    images = [(size, bitmap(scaled(cell, size))) for size in SMALL]
    images.append((LARGE, png(scaled(cell, LARGE))))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset)
        offset += len(image)
    try:
        with open(sys.argv[2], "wb") as out:
            out.write(header + entries + b"".join(image for _, image in images))
    except OSError as error:
        fail("%s: %s" % (sys.argv[2], error.strerror))


main()
