"""Waiting for the game in a page to come to rest, for the browser tests and
measure.py: the world is still and the program waits for an event
(stickgameBackend.resting, which the backend sets), and its last picture is
on the canvas (no animation frame is pending to put it). A quiet spell of
wall time is no such sign: under load a jump can put nothing for a while in
mid-air."""

import time

STATE = ("window.stickgameBackend ? [stickgameBackend.resting, stickgameBackend.frameRequested, "
         "stickgameBackend.pumps, stickgameBackend.puts] : null")


def wait_for_rest(page, timeout=30.0):
    """Waits until the game rests with its picture on the canvas; raises
    AssertionError, saying what the backend was doing, when it has not
    within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        state = page.evaluate(STATE)
        if state is not None and state[0] is True and not state[1] and state[3] > 0:
            return
        if time.monotonic() > deadline:
            raise AssertionError(
                "the game did not come to rest within %.0f s: %s" %
                (timeout, "no backend on the page" if state is None else
                 "resting %s, animation frame pending %s, %d pumps, %d pictures put" %
                 tuple(state)))
        page.pump(0.02)
