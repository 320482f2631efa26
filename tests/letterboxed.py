"""letterboxed.py WINDOWED.rgb WIDTH HEIGHT SCREEN.rgb SCREEN_WIDTH SCREEN_HEIGHT

Whether a picture of the whole screen (raw RGB bytes, rows top-down) is the
window's picture letterboxed as the game does it: as large as fits with its
aspect kept, centred, black bars on the spare sides, each screen pixel
showing the picture's pixel whose area holds its centre. Exit 0, else 1 with
the number of pixels unlike that and the first of them. The X11 scenario
runs it; the Windows and Wayland tests import it (unlike)."""

import sys


def box(screen_width, screen_height, width, height):
    """(left, top, box width, box height) of the picture on the screen."""
    box_width, box_height = screen_width, screen_height
    if screen_width * height > screen_height * width:
        box_width = screen_height * width // height
    else:
        box_height = screen_width * height // width
    return ((screen_width - box_width) // 2, (screen_height - box_height) // 2, box_width,
            box_height)


def texels(source, output):
    """For each of `output` pixels, the one of `source` whose area holds its centre."""
    return [(2 * d + 1) * source // (2 * output) for d in range(output)]


def letterboxed(small, width, height, screen_width, screen_height):
    """The screen's picture (RGB bytes) of the window's picture letterboxed."""
    left, top, box_width, box_height = box(screen_width, screen_height, width, height)
    columns, rows = texels(width, box_width), texels(height, box_height)
    black_row = bytes(screen_width * 3)
    out = []
    for y in range(screen_height):
        if y < top or y >= top + box_height:
            out.append(black_row)
            continue
        line = small[rows[y - top] * width * 3:(rows[y - top] + 1) * width * 3]
        middle = b"".join(line[c * 3:c * 3 + 3] for c in columns)
        out.append(bytes(left * 3) + middle + bytes((screen_width - left - box_width) * 3))
    return b"".join(out)


def unlike(small, width, height, large, screen_width, screen_height):
    """"" when `large` is `small` letterboxed, else what is unlike it, in words."""
    if len(small) != width * height * 3 or len(large) != screen_width * screen_height * 3:
        return ("the pictures are %d and %d bytes, not %d x %d and %d x %d RGB"
                % (len(small), len(large), width, height, screen_width, screen_height))
    want = letterboxed(small, width, height, screen_width, screen_height)
    differing = [i // 3 for i in range(0, len(want), 3) if want[i:i + 3] != large[i:i + 3]]
    if not differing:
        return ""
    x, y = differing[0] % screen_width, differing[0] // screen_width
    at = differing[0] * 3
    return ("%d pixels unlike the window's picture letterboxed in %d x %d (box %s); the first "
            "at (%d, %d) is %s, not %s" % (len(differing), screen_width, screen_height,
                                           box(screen_width, screen_height, width, height), x, y,
                                           large[at:at + 3].hex(), want[at:at + 3].hex()))


def main():
    small_path, width, height, large_path, screen_width, screen_height = sys.argv[1:7]
    with open(small_path, "rb") as f:
        small = f.read()
    with open(large_path, "rb") as f:
        large = f.read()
    width, height = int(width), int(height)
    screen_width, screen_height = int(screen_width), int(screen_height)
    problem = unlike(small, width, height, large, screen_width, screen_height)
    if problem:
        print(problem)
        return 1
    print("the window's picture letterboxed in the box %s"
          % (box(screen_width, screen_height, width, height),))
    return 0


if __name__ == "__main__":
    sys.exit(main())
