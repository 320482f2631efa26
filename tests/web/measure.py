"""Measures the browser version in headless Chromium (a measuring tool, not
a test; timings on a shared machine are noisy):
  - passes a second over 10 s of walking (the page's message pumps, one a pass)
  - key press -> the canvas changed (the first putImageData after the key's
    event), against the animation frame's length
  - the renderer process's CPU standing still (at rest) and walking, from /proc,
    and beside it the floor: a bare page putting a 60 x 60 ImageData on a
    640 x 480 canvas each animation frame (the compositor's share alone)
  - touch press on a phone's walk control -> the canvas changed, and beside it
    the same on a bare page that puts at the next animation frame after the
    press (the soonest a put shows: what the browser's touch delivery allows)
  - offline: with the server gone, reload -> first frame (the service worker's
    cache)
  - in Firefox ESR: page load -> first frame, passes a second over 10 s of
    walking
  - page load -> first frame put on the canvas (ms after navigation start)
  - the size of stickgame.wasm and stickgame.js, gzip -9
  - on web.sh's server (web/serve.py) and on Python's own (http.server, no
    compression): Lighthouse's performance, largest contentful paint, time
    to interactive, accessibility, best practices and SEO (its default
    mobile emulation, the median of 3 runs, each a first visit), and the
    bytes each server sends for a first visit and a later one (load.py)

    measure.py SITE_FOLDER           all of it
    measure.py --load SITE_FOLDER    only the last step
    measure.py --cost SITE_FOLDER [ROUNDS]
        only the renderer walking beside the floor page, in ROUNDS rounds
        (5 by default) of the one and the other by turns in one browser, and
        the program's own time in each animation frame's callback and the
        page's clock reads a frame
    measure.py --first-frame SITE_FOLDER [LOADS]
        only a first visit on a phone from web.sh's server (serve.py) to the
        page's first paint and to the game's first frame on the canvas, in
        LOADS loads (5 by default) as it is and again throttled as
        Lighthouse's browser throttling has a slow 4G phone
    measure.py --calls SITE_FOLDER
        only the program's calls out to the page (its WebAssembly imports)
        in a walking frame, by name: all of them, the exception trampolines
        (invoke_*, a call that may throw made from a function that cleans
        up after it) and the suspensions (the calls that yield, each made
        twice: to suspend, and again when the program resumes)
    measure.py --still SITE_FOLDER [SECONDS]
        only the message pumps and pictures put a second standing still
        over SECONDS (10 by default), 3 s after the page opened, playing
        (index.html) and recording (index.html?record)
"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from at_rest import wait_for_rest  # noqa: E402
from chromium import Chromium, StaticServer  # noqa: E402
from firefox import Firefox  # noqa: E402
import load  # noqa: E402

ONLY_LOAD = sys.argv[1:2] == ["--load"]
ONLY_COST = sys.argv[1:2] == ["--cost"]
ONLY_FIRST_FRAME = sys.argv[1:2] == ["--first-frame"]
ONLY_STILL = sys.argv[1:2] == ["--still"]
ONLY_CALLS = sys.argv[1:2] == ["--calls"]
ARGS = (sys.argv[2:] if ONLY_LOAD or ONLY_COST or ONLY_FIRST_FRAME or ONLY_STILL or ONLY_CALLS
        else sys.argv[1:])
SITE = ARGS[0] if ARGS else os.path.join("build-web", "site")
TICKS = os.sysconf("SC_CLK_TCK")

PUTS = ("window.putTimes = [];"
        "const put = CanvasRenderingContext2D.prototype.putImageData;"
        "CanvasRenderingContext2D.prototype.putImageData = function (...a) {"
        " putTimes.push(performance.now()); return put.apply(this, a); };"
        "window.keyTimes = [];"
        "addEventListener('keydown', (e) => keyTimes.push(e.timeStamp)); true")


# The floor: a page that only puts a 60 x 60 picture, of another colour each
# time, on a 640 x 480 canvas at every animation frame.
FLOOR = ("data:text/html,<canvas width=640 height=480></canvas><script>"
         "const c = document.querySelector('canvas').getContext('2d', { alpha: false });"
         "const patch = new ImageData(60, 60); let n = 0;"
         "const frame = () => { patch.data.fill(n++ %25 2 ? 255 : 40);"
         " c.putImageData(patch, 290, 210); requestAnimationFrame(frame); };"
         "requestAnimationFrame(frame);</script>")

# The floor for a touch: a bare phone page whose one control, pressed, puts a
# 10 x 10 picture on a 640 x 480 canvas at the next animation frame (as soon
# as a put can be shown); with the same handlers as the game's controls.
TOUCH_FLOOR = ("data:text/html,<meta name=viewport content='width=device-width'>"
               "<style>html,body{margin:0;touch-action:none}"
               "canvas{display:block;width:390px}"
               "%23b{position:fixed;left:100px;top:500px;width:100px;height:100px}</style>"
               "<canvas width=640 height=480></canvas><div id=b></div><script>"
               "const c = document.querySelector('canvas').getContext('2d', { alpha: false });"
               "const patch = new ImageData(10, 10); let n = 0;"
               "const show = () => { patch.data.fill(n++ %25 2 ? 255 : 40);"
               " c.putImageData(patch, 300, 200); };"
               "const b = document.getElementById('b');"
               "b.addEventListener('touchstart', (e) => e.preventDefault(), { passive: false });"
               "b.addEventListener('pointerdown', (e) => { e.preventDefault();"
               " requestAnimationFrame(show); }, { passive: false });"
               "window.stickgameBackend = { resting: true, frameRequested: false, puts: 1 };"
               "</script>")

# The centres of the phone's walk controls, right and left.
WALKS = ("['KeyD', 'KeyA'].map((k) => { const r = document.querySelector("
         "'#touch [data-key=' + k + ']').getBoundingClientRect();"
         " return [r.x + r.width / 2, r.y + r.height / 2]; })")


# Times the backend's animation frame callback (the program's passes run in
# it, and the put): its total and count, read as callbackTime; and counts the
# page's clock reads (performance.now(), the program's and the page's own),
# read as clockReads.
TIME_CALLBACKS = ("window.clockReads = 0; const now = performance.now.bind(performance);"
                  "performance.now = () => { clockReads += 1; return now(); };"
                  "window.callbackTime = [0, 0];"
                  "const timed = stickgameBackend.onAnimationFrame;"
                  "stickgameBackend.onAnimationFrame = (t) => { const s = now();"
                  " try { timed(t); } finally {"
                  " callbackTime[0] += now() - s; callbackTime[1] += 1; } }; true")

# Counts the program's calls out to the page, by import name, read as
# importCalls: every function in the imports the page makes the program with
# is wrapped before the page's scripts run. And the animation frames the
# backend is called in, read as framesCalled.
COUNT_IMPORTS = ("window.importCalls = {};"
                 "const wrap = (imports) => { for (const module of Object.values(imports)) {"
                 " for (const [key, f] of Object.entries(module)) {"
                 " if (typeof f !== 'function') continue;"
                 " const name = f.name || key; importCalls[name] = 0;"
                 " module[key] = function (...a) { importCalls[name] += 1;"
                 " return f.apply(this, a); }; } } };"
                 "for (const how of ['instantiate', 'instantiateStreaming']) {"
                 " const real = WebAssembly[how].bind(WebAssembly);"
                 " WebAssembly[how] = (source, imports) => { if (imports) wrap(imports);"
                 " return real(source, imports); }; }")
COUNT_FRAMES = ("window.framesCalled = 0; const counted = stickgameBackend.onAnimationFrame;"
                "stickgameBackend.onAnimationFrame = (t) => { framesCalled += 1; counted(t); };"
                "for (const name in importCalls) importCalls[name] = 0; true")
# The page's calls that suspend the program (Asyncify's imports).
YIELDING = ("stickgame_web_sleep", "stickgame_web_wait_frame", "stickgame_web_wait_event",
            "stickgame_web_message", "stickgame_web_read", "stickgame_web_decode")


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        total += int(fields[11]) + int(fields[12])
    return total / TICKS


def renderer_shares(pids, play):
    """Each renderer's CPU while `play()` runs, in % of a core, the largest first."""
    cpu0, t0 = [cpu_seconds([pid]) for pid in pids], time.monotonic()
    play()
    cpu1, t1 = [cpu_seconds([pid]) for pid in pids], time.monotonic()
    return sorted((100 * (b - a) / (t1 - t0) for a, b in zip(cpu0, cpu1)), reverse=True)


def walk(page):
    """10 s of walking, right and left by turns."""
    for i in range(5):
        key = "KeyD" if i % 2 == 0 else "KeyA"
        page.key_down(key)
        page.pump(2.0)
        page.key_up(key)


def press_latencies(page, press, release, event):
    """Press -> the first putImageData after it, ms, for 20 presses of D and A
    by turns; `event` is the DOM event whose timeStamp is the press."""
    wait_for_rest(page)
    page.evaluate(PUTS.replace("'keydown'", repr(event)))
    latencies = []
    for i in range(20):
        page.evaluate("putTimes.length = 0; keyTimes.length = 0; true")
        press(i)
        page.pump(0.15)
        release(i)
        pressed, puts = page.evaluate("[keyTimes[0], putTimes]")
        after = [t for t in puts if t >= pressed]
        if after:
            latencies.append(after[0] - pressed)
        wait_for_rest(page)
    return latencies


def first_frames(page, url, loads=5):
    """Page load -> first frame put, ms after navigation start, per load."""
    times = []
    for _ in range(loads):
        page.open(url)
        page.wait_for("window.stickgameBackend && stickgameBackend.firstPut >= 0")
        times.append(page.evaluate("stickgameBackend.firstPut"))
    return times


def passes_walking(page):
    """(passes a second, pictures put a second, seconds) over walk()."""
    pumps0, puts0 = page.evaluate("[stickgameBackend.pumps, stickgameBackend.puts]")
    page0 = page.evaluate("performance.now()")
    walk(page)
    pumps1, puts1 = page.evaluate("[stickgameBackend.pumps, stickgameBackend.puts]")
    seconds = (page.evaluate("performance.now()") - page0) / 1000
    return (pumps1 - pumps0) / seconds, (puts1 - puts0) / seconds, seconds


def offline_and_firefox():
    """The offline reload in Chromium and the Firefox figures."""
    server = StaticServer(SITE)
    url = server.url("index.html")
    with Chromium(width=800, height=600) as browser:
        page = browser.page()
        page.open(url)
        page.wait_for("navigator.serviceWorker.ready.then((r) => r.active.state == 'activated')")
        server.close()
        loads = first_frames(page, url)
        print("offline (server gone) reload -> first frame: median %.1f ms, max %.1f ms "
              "(of %d loads)" % (statistics.median(loads), max(loads), len(loads)))
    with StaticServer(SITE) as server, Firefox(width=800, height=600) as browser:
        page = browser.page()
        loads = first_frames(page, server.url("index.html"))
        print("Firefox: page load -> first frame: median %.1f ms, max %.1f ms (of %d loads)" %
              (statistics.median(loads), max(loads), len(loads)))
        wait_for_rest(page)
        print("Firefox: passes a second over %.1f s of walking: %.1f; pictures put a second: "
              "%.1f" % (lambda p: (p[2], p[0], p[1]))(passes_walking(page)))


def load_figures(required):
    """Lighthouse's figures and the bytes on the wire on each server. When
    Lighthouse is missing, says how to install it: an error when `required`."""
    command = load.find_lighthouse()
    if command is None:
        print(load.INSTALL, file=sys.stderr)
        if required:
            sys.exit(1)
    for name in load.SERVERS:
        with load.Server(SITE, name) as server:
            if command is not None:
                figures, short = load.lighthouse(command, server.url())
                print("Lighthouse %s on %s (median of 3): " % (load.LIGHTHOUSE_VERSION, name) +
                      ", ".join("%s %.2f" % item for item in figures.items()))
                if short:
                    print("  below 1.0 or warned: " + "; ".join(short))
            first, later = load.wire_bytes(server.port)
            print("%s sent %d bytes for a first visit, %d for a later one" % (name, first, later))


def floor_share(browser):
    """The floor page's renderer share over 10 s, in a tab of its own."""
    floor = browser.page()
    floor.open(FLOOR)
    floor.pump(1.0)
    share = renderer_shares(browser.renderer_pids(), lambda: floor.pump(10.0))[0]
    floor.open("about:blank")
    floor.close()
    return share


def cost_rounds(rounds):
    """The floor and the game walking by turns, in one browser: each round's
    shares and their ratio, and the program's time in a frame's callback."""
    ratios, callbacks = [], []
    with StaticServer(SITE) as server, Chromium(width=800, height=600) as browser:
        for round_ in range(rounds):
            floor = floor_share(browser)
            page = browser.page()
            page.open(server.url("index.html"))
            wait_for_rest(page)
            page.evaluate(TIME_CALLBACKS)
            share = renderer_shares(browser.renderer_pids(), lambda: walk(page))[0]
            spent, frames = page.evaluate("callbackTime")
            reads = page.evaluate("clockReads")
            page.open("about:blank")
            page.close()
            ratios.append(share / floor)
            callbacks.append(spent / frames)
            print("round %d: floor %.1f %%, walking %.1f %% of a core, walking / floor %.2f; "
                  "a frame's callback %.3f ms (%d frames), %.1f clock reads a frame" %
                  (round_ + 1, floor, share, ratios[-1], callbacks[-1], frames, reads / frames))
    print("walking / floor: median %.2f (%.2f to %.2f); a frame's callback: median %.3f ms; "
          "load average %s" % (statistics.median(ratios), min(ratios), max(ratios),
                               statistics.median(callbacks), os.getloadavg()[0]))


def call_counts():
    """The program's calls out to the page a frame over 10 s of walking."""
    with StaticServer(SITE) as server, Chromium(width=800, height=600) as browser:
        page = browser.page()
        page.open(server.url("index.html"), before=COUNT_IMPORTS)
        wait_for_rest(page)
        pumps0 = page.evaluate("stickgameBackend.pumps")
        page.evaluate(COUNT_FRAMES)
        walk(page)
        calls = page.evaluate("importCalls")
        frames = page.evaluate("framesCalled")
        passes = page.evaluate("stickgameBackend.pumps") - pumps0
    if not calls:
        sys.exit("measure.py: the page made its program without WebAssembly.instantiate or "
                 "instantiateStreaming, so its calls could not be counted")
    made = {name.lstrip("_"): count for name, count in calls.items() if count > 0}
    trampolines = sum(c for name, c in made.items() if name.startswith("invoke_"))
    suspensions = sum(c for name, c in made.items() if name in YIELDING) / 2
    print("%d frames, %d passes (%.2f a frame) over 10 s of walking" %
          (frames, passes, passes / frames))
    print("calls out to the page: %.2f a frame; exception trampolines (invoke_*) %.2f a frame; "
          "suspensions %.2f a frame" % (sum(made.values()) / frames, trampolines / frames,
                                       suspensions / frames))
    for name, count in sorted(made.items(), key=lambda item: -item[1]):
        print("  %-36s %.2f a frame" % (name, count / frames))


# Lighthouse's browser throttling of its slow 4G phone (--throttling-method=
# devtools): each request 562.5 ms late, 1474.56 kbit/s down, 675 up, and the
# processor 4 times slower.
SLOW_PHONE = {"latency": 562.5, "downloadThroughput": 1474.56 * 1024 / 8,
              "uploadThroughput": 675 * 1024 / 8}
SLOW_PHONE_CPU = 4

FIRST_PAINT = ("performance.getEntriesByName('first-contentful-paint').map((e) => e.startTime)"
               ".concat([-1])[0]")


def first_visits(page, url, loads):
    """[(first paint, first frame put)] in ms after navigation start, per
    load, each as a first visit (no cache, no service worker)."""
    times = []
    for _ in range(loads):
        page.open(url)
        page.wait_for("window.stickgameBackend && stickgameBackend.firstPut >= 0", timeout=60)
        times.append((page.evaluate(FIRST_PAINT), page.evaluate("stickgameBackend.firstPut")))
    return times


def first_frame_figures(loads):
    """A first visit's first paint and first frame, unthrottled and throttled."""
    with load.Server(SITE, "serve.py") as server, Chromium(width=800, height=600) as browser:
        for throttled in (False, True):
            page = browser.page()
            page.emulate_phone(390, 844)
            page.call("Network.enable")
            page.call("Network.setCacheDisabled", cacheDisabled=True)
            page.call("Network.setBypassServiceWorker", bypass=True)
            if throttled:
                page.call("Network.emulateNetworkConditions", offline=False, **SLOW_PHONE)
                page.call("Emulation.setCPUThrottlingRate", rate=SLOW_PHONE_CPU)
            times = first_visits(page, server.url("index.html"), loads)
            page.close()
            print("%s: first paint median %.0f ms, first frame median %.0f ms (%s; %d loads)" %
                  ("throttled as a slow 4G phone" if throttled else "unthrottled",
                   statistics.median(t[0] for t in times), statistics.median(t[1] for t in times),
                   ", ".join("%.0f" % t[1] for t in times), loads))
    print("load average %.1f" % os.getloadavg()[0])


def still_figures(seconds):
    """Pumps and pictures put a second standing still, playing and recording."""
    with StaticServer(SITE) as server, Chromium(width=800, height=600) as browser:
        for query in ("", "?record"):
            page = browser.page()
            page.open(server.url("index.html" + query))
            page.wait_for("window.stickgameBackend && stickgameBackend.pumps > 0")
            page.pump(3.0)
            state = "[stickgameBackend.pumps, stickgameBackend.puts, performance.now()]"
            before = page.evaluate(state)
            page.pump(seconds)
            after = page.evaluate(state)
            spent = (after[2] - before[2]) / 1000
            print("standing still at index.html%s: %.1f pumps a second, %.1f pictures put a "
                  "second (%.1f s)" % (query, (after[0] - before[0]) / spent,
                                       (after[1] - before[1]) / spent, spent))
            page.close()
    print("load average %.1f" % os.getloadavg()[0])


def check_arguments():
    """Prints the usage for --help, and a sentence for a site folder that is
    not there; exits in both cases."""
    if sys.argv[1:2] in (["--help"], ["-h"]):
        print(__doc__.strip())
        sys.exit(0)
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit("measure.py: %s is not a built site (no index.html in it); build it with "
                 "scripts/build-web.sh, or run measure.py --help" % SITE)


def main():
    check_arguments()
    if ONLY_STILL:
        still_figures(float(ARGS[1]) if len(ARGS) > 1 else 10.0)
        return
    if ONLY_FIRST_FRAME:
        first_frame_figures(int(ARGS[1]) if len(ARGS) > 1 else 5)
        return
    if ONLY_LOAD:
        load_figures(required=True)
        return
    if ONLY_COST:
        cost_rounds(int(ARGS[1]) if len(ARGS) > 1 else 5)
        return
    if ONLY_CALLS:
        call_counts()
        return
    server = StaticServer(SITE)
    browser = Chromium(width=800, height=600)

    floor_cpu = floor_share(browser)
    page = browser.page()

    loads = []
    for _ in range(5):
        page.open(server.url("index.html"))
        page.wait_for("window.stickgameBackend && stickgameBackend.firstPut >= 0")
        loads.append(page.evaluate("stickgameBackend.firstPut"))
    print("page load -> first frame: median %.1f ms, max %.1f ms (of %d loads)" %
          (statistics.median(loads), max(loads), len(loads)))

    wait_for_rest(page)
    pids = browser.renderer_pids()
    shares = renderer_shares(pids, lambda: page.pump(10.0))
    print("renderer CPU standing still (10 s at rest): %.2f %% of a core in the game's "
          "renderer; all %d renderers %.2f %%" % (shares[0], len(shares), sum(shares)))

    pumps0, puts0 = page.evaluate("[stickgameBackend.pumps, stickgameBackend.puts]")
    page0 = page.evaluate("performance.now()")
    shares = renderer_shares(pids, lambda: walk(page))
    pumps1, puts1 = page.evaluate("[stickgameBackend.pumps, stickgameBackend.puts]")
    page1 = page.evaluate("performance.now()")
    print("passes a second over %.1f s of walking: %.1f; pictures put a second: %.1f" %
          ((page1 - page0) / 1000, (pumps1 - pumps0) / ((page1 - page0) / 1000),
           (puts1 - puts0) / ((page1 - page0) / 1000)))
    print("renderer CPU while walking: %.1f %% of a core in the game's renderer; all %d "
          "renderers %.1f %%" % (shares[0], len(shares), sum(shares)))
    print("the floor page (a 60 x 60 put each frame): %.1f %% of a core; walking / floor: "
          "%.2f" % (floor_cpu, shares[0] / floor_cpu))

    keys = ["KeyD", "KeyA"]
    latencies = press_latencies(page, lambda i: page.key_down(keys[i % 2]),
                                lambda i: page.key_up(keys[i % 2]), "keydown")
    interval = page.evaluate("stickgameBackend.frameInterval")
    print("key press -> canvas changed: median %.1f ms, max %.1f ms (%d presses; an animation "
          "frame is %.1f ms)" % (statistics.median(latencies), max(latencies), len(latencies),
                                 interval))

    phone = browser.page()
    phone.emulate_phone(390, 844)
    phone.open(server.url("index.html"))
    wait_for_rest(phone)
    spots = phone.evaluate(WALKS)
    latencies = press_latencies(phone, lambda i: phone.touch("touchStart", (1, *spots[i % 2])),
                                lambda i: phone.touch("touchEnd"), "pointerdown")
    print("touch press (phone, walk controls) -> canvas changed: median %.1f ms, max %.1f ms "
          "(%d presses)" % (statistics.median(latencies), max(latencies), len(latencies)))
    floor = browser.page()
    floor.emulate_phone(390, 844)
    floor.open(TOUCH_FLOOR)
    latencies = press_latencies(floor, lambda i: floor.touch("touchStart", (1, 150, 550)),
                                lambda i: floor.touch("touchEnd"), "pointerdown")
    print("the touch floor (a bare page putting at the next animation frame): median %.1f ms, "
          "max %.1f ms" % (statistics.median(latencies), max(latencies)))
    browser.close()
    server.close()
    offline_and_firefox()

    sizes = {}
    for name in ("stickgame.wasm", "stickgame.js"):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    print("sizes: " + ", ".join("%s %d bytes (%d gzip -9)" % (n, r, g) for n, (r, g) in sizes.items())
          + "; together %d bytes compressed" % sum(g for _, g in sizes.values()))
    load_figures(required=False)


if __name__ == "__main__":
    main()
