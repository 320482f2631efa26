"""Where the stick figure is in a picture: the box of the pixels in which a
640 x 480 RGB picture differs from the level without the figure. Shared by
the tests that play the game in a real window (Wayland, Windows) and in a
browser."""

WIDTH, HEIGHT = 640, 480

# Where the figure stands before any key, against the level without it: it
# fell from (0, 100) and stands on the floor at x = 0, half outside the
# window's left edge (where the level starts it), its feet on the bottom row.
STANDING_BOX = (0, 440, 12, 479)


def box_against(picture, background):
    """(left, top, right, bottom) of the pixels where `picture` differs from
    `background` (right and bottom inclusive), or None."""
    left = top = right = bottom = None
    for y in range(HEIGHT):
        row = slice(y * WIDTH * 3, (y + 1) * WIDTH * 3)
        a, b = picture[row], background[row]
        if a == b:
            continue
        xs = [x for x in range(WIDTH) if a[x * 3:x * 3 + 3] != b[x * 3:x * 3 + 3]]
        top = y if top is None else top
        bottom = y
        left = xs[0] if left is None else min(left, xs[0])
        right = xs[-1] if right is None else max(right, xs[-1])
    return None if top is None else (left, top, right, bottom)
