"""letterboxed.py WINDOWED.rgb WIDTH HEIGHT SCREEN.rgb SCREEN_WIDTH SCREEN_HEIGHT

Whether a picture of the whole screen (raw RGB bytes, rows top-down) is the
window's picture scaled up by the whole factor that fits, each pixel a square
block, centred with black bars on the spare sides: exit 0, else 1 with the
number of pixels unlike that and the first of them."""

import sys


def expected_pixel(small, width, height, factor, left, top, x, y):
    """The screen's pixel (x, y) as the scaled picture has it: black in a bar."""
    sx, sy = (x - left) // factor, (y - top) // factor
    if x < left or y < top or sx >= width or sy >= height:
        return b"\0\0\0"
    at = (sy * width + sx) * 3
    return small[at:at + 3]


def main():
    small_path, width, height, large_path, screen_width, screen_height = sys.argv[1:7]
    width, height = int(width), int(height)
    screen_width, screen_height = int(screen_width), int(screen_height)
    with open(small_path, "rb") as f:
        small = f.read()
    with open(large_path, "rb") as f:
        large = f.read()
    if len(small) != width * height * 3 or len(large) != screen_width * screen_height * 3:
        print("the pictures are %d and %d bytes, not %d x %d and %d x %d RGB"
              % (len(small), len(large), width, height, screen_width, screen_height))
        return 1
    factor = min(screen_width // width, screen_height // height)
    left = (screen_width - factor * width) // 2
    top = (screen_height - factor * height) // 2
    unlike, first = 0, None
    for y in range(screen_height):
        row = large[y * screen_width * 3:(y + 1) * screen_width * 3]
        for x in range(screen_width):
            want = expected_pixel(small, width, height, factor, left, top, x, y)
            if row[x * 3:x * 3 + 3] != want:
                unlike += 1
                first = first or (x, y, row[x * 3:x * 3 + 3].hex(), want.hex())
    if unlike:
        print("%d pixels unlike the window's picture scaled %d times with bars of %d and %d; "
              "the first at (%d, %d) is %s, not %s" % ((unlike, factor, left, top) + first))
        return 1
    print("the window's picture scaled %d times, bars of %d and %d" % (factor, left, top))
    return 0


if __name__ == "__main__":
    sys.exit(main())
