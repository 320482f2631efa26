"""The browser's decoder of PNG and JPEG (web/image.js) on the image test
pictures gives the texels they were drawn with, which are the texels the
desktop's decoder gives (tests/platform/image/decode_test.cpp): exactly for
PNG, within the same tolerance for JPEG. A picture that is not opaque, which
the browser would round, is refused, and so is a cut one, each with its kind
of refusal as a name the program goes by and words for the report."""

import os
import shutil
import struct
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from chromium import Chromium, StaticServer  # noqa: E402

FIXTURES = os.path.join(ROOT, "tests", "platform", "image", "fixtures")
RED, GREEN, BLUE, WHITE = 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF
COLOURS = [RED, GREEN, BLUE, WHITE]
GREYS = [0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF]


def pattern(palette):
    """5 x 3 texels, index (x / 2 + y) % 4, as the fixtures are drawn."""
    return [palette[(x // 2 + y) % len(palette)] for y in range(3) for x in range(5)]


def blocks():
    """16 x 16 in four solid blocks, as the JPEG fixtures are drawn."""
    return [COLOURS[(y // 8) * 2 + x // 8] for y in range(16) for x in range(16)]


# Texels that a premultiplied store rounds: low alphas, uneven colours.
FAINT = [0x01FF8040, 0x4DC86432, 0x7F030201, 0xFEFFFFFF, 0x00123456, 0x02FEFDFC]


def png(width, height, texels, data=None):
    """A width x height RGBA PNG of `texels` (0xAARRGGBB), written here with
    zlib; `data`, when given, is the IDAT chunk's bytes instead (its CRC still
    right, so that only a decoder finds the fault)."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    rows = b""
    for y in range(height):
        rows += b"\0" + b"".join(struct.pack(">I", ((t & 0xFFFFFF) << 8) | (t >> 24))
                                 for t in texels[y * width:(y + 1) * width])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows) if data is None else data) + chunk(b"IEND", b""))


def faint_png():
    """A 3 x 2 PNG of FAINT."""
    return png(3, 2, FAINT)


class BrowserDecoder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="stickgame-image-")
        shutil.copy(os.path.join(HERE, "pages", "image.html"), cls.folder)
        shutil.copy(os.path.join(ROOT, "web", "image.js"), cls.folder)
        for name in os.listdir(FIXTURES):
            shutil.copy(os.path.join(FIXTURES, name), cls.folder)
        with open(os.path.join(cls.folder, "cut.png"), "wb") as f:
            with open(os.path.join(FIXTURES, "rgb.png"), "rb") as whole:
                f.write(whole.read()[:40])
        with open(os.path.join(cls.folder, "faint.png"), "wb") as f:
            f.write(faint_png())
        cls.server = StaticServer(cls.folder)
        cls.browser = Chromium()
        cls.page = cls.browser.page()
        cls.page.open(cls.server.url("image.html"))

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.folder)

    def decode(self, name, type_):
        return self.page.evaluate("decodeFixture(%r, %r)" % (name, type_))

    def check(self, name, type_, width, height, expected, tolerance=0):
        got = self.decode(name, type_)
        self.assertNotIn("reason", got, got.get("reason"))
        self.assertEqual((got["width"], got["height"]), (width, height))
        for i, (g, e) in enumerate(zip(got["argb"], expected)):
            for shift in (0, 8, 16, 24):
                self.assertLessEqual(abs(((g >> shift) & 255) - ((e >> shift) & 255)), tolerance,
                                     "%s texel %d: %08x, want %08x" % (name, i, g, e))

    def test_png_exactly(self):
        self.check("rgb.png", "image/png", 5, 3, pattern(COLOURS))
        self.check("palette.png", "image/png", 5, 3, pattern(COLOURS))
        self.check("grey.png", "image/png", 5, 3, pattern(GREYS))
        self.check("interlaced.png", "image/png", 5, 3, pattern(COLOURS))

    def test_see_through_png_is_refused(self):
        for name in ("faint.png", "rgba.png"):
            self.assertEqual(self.decode(name, "image/png"), {
                "kind": "inexact",
                "reason": "PNG has see-through texels, which the browser's decoder cannot"
                          " give exactly"})

    def test_jpeg_within_the_desktop_tolerance(self):
        self.check("baseline.jpg", "image/jpeg", 16, 16, blocks(), tolerance=12)
        self.check("progressive.jpg", "image/jpeg", 16, 16, blocks(), tolerance=12)

    def test_without_an_image_decoder_it_is_unavailable(self):
        got = self.page.evaluate(
            "(async () => { const saved = window.ImageDecoder; window.ImageDecoder = undefined;"
            " try { return await decodeFixture('rgb.png', 'image/png'); }"
            " finally { window.ImageDecoder = saved; } })()")
        self.assertEqual(got, {
            "kind": "unavailable",
            "reason": "PNG decoding is not available (this browser has no ImageDecoder)"})

    def test_a_cut_file_is_refused_with_a_reason(self):
        got = self.decode("cut.png", "image/png")
        self.assertEqual(got.get("kind"), "undecodable", got)
        self.assertTrue(got.get("reason", "").startswith("cannot decode PNG ("), got)


if __name__ == "__main__":
    unittest.main()
