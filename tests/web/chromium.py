"""Drives headless Chromium over the DevTools protocol for the browser tests.

Debian's chromium and python3-websocket only: no npm, no downloaded browser.
Run the tests with /usr/bin/python3 (another python on PATH may not see
Debian's packages).

    with StaticServer(folder) as server, Chromium() as browser:
        page = browser.page()
        page.open(server.url("index.html"))
        page.open(url, before="window.early = 1")  # run before the page's scripts
        page.evaluate("document.title")            # -> "Form1"
        page.key_down("KeyD"); page.key_up("KeyD")  # real key events
        page.emulate_phone(390, 844); page.touch("touchStart", (1, x, y))
        width, height, rgba = page.canvas_pixels("#canvas")
        page.console, page.exceptions               # collected as they come
        browser.focus_elsewhere()                    # the page is blurred and hidden
        page.bring_to_front()                        # shown and focused again

A new page is brought to the front, so it has the focus (a headless tab
has none until then) and receives key events as a player's tab would.

StaticServer serves one folder on a free loopback port; `missing` names
files it answers 404 for even when they exist, and it lists what it was
asked for. SilentServer takes connections on a port and never answers. Chromium runs with a fresh
profile and HOME in a temporary folder (removed on close), --no-sandbox only
when running as root, and no network of its own (no GPU, QUIC, sync,
component updates or background requests).
"""

import base64
import ctypes
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


def _die_with_parent():
    """In the browser's process before it starts: the kernel ends it when the
    test that started it dies, even by a timeout's SIGKILL, so no browser is
    left running after a test."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, 9)

# Keys by DOM code: (key, Windows virtual-key code). Letters and digits are
# filled in below; the rest are the keys the tests use.
_KEYS = {
    "Space": (" ", 0x20),
    "Enter": ("Enter", 0x0D),
    "Escape": ("Escape", 0x1B),
    "Tab": ("Tab", 0x09),
    "ArrowLeft": ("ArrowLeft", 0x25),
    "ArrowUp": ("ArrowUp", 0x26),
    "ArrowRight": ("ArrowRight", 0x27),
    "ArrowDown": ("ArrowDown", 0x28),
    "PageDown": ("PageDown", 0x22),
    "ShiftLeft": ("Shift", 0x10),
    "ControlLeft": ("Control", 0x11),
    "F5": ("F5", 0x74),
}
for _c in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
    _KEYS["Key" + _c] = (_c.lower(), ord(_c))
for _d in "0123456789":
    _KEYS["Digit" + _d] = (_d, ord(_d))


class BrowserError(Exception):
    """A failure of the browser or of a protocol call."""


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    missing = frozenset()
    cache_control = "no-store"
    asked = None  # the list each request's path is added to

    def do_GET(self):
        path = self.path.split("?")[0].lstrip("/")
        self.asked.append(path)
        if path in self.missing:
            self.send_error(404, "Not Found")
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", self.cache_control)
        super().end_headers()

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves `folder` on 127.0.0.1 at a free port (or `port`) until closed;
    `asked` lists the path of every GET, in order."""

    def __init__(self, folder, missing=(), cache_control="no-store", port=0):
        self.asked = []
        handler = type("Handler", (_QuietHandler,), {"missing": frozenset(missing),
                                                      "cache_control": cache_control,
                                                      "asked": self.asked})
        handler.extensions_map = dict(handler.extensions_map, **{".wasm": "application/wasm",
                                                                  ".js": "text/javascript"})
        self._server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(handler, directory=str(folder)))
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class SilentServer:
    """A server that takes connections on 127.0.0.1 at `port` and never
    answers (a hanging network), until closed."""

    def __init__(self, port):
        self._socket = socket.socket()
        self._socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._socket.bind(("127.0.0.1", port))
        self._socket.listen(64)
        self._held = []
        self._thread = threading.Thread(target=self._hold, daemon=True)
        self._thread.start()

    def _hold(self):
        while True:
            try:
                self._held.append(self._socket.accept()[0])
            except OSError:
                return  # closed

    def close(self):
        try:
            self._socket.shutdown(socket.SHUT_RDWR)  # wakes the accept
        except OSError:
            pass
        self._socket.close()
        self._thread.join()
        for connection in self._held:
            connection.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _chromium_binary():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("chromium is not installed (scripts/install-deps.sh --test)")


class Chromium:
    """A headless Chromium with a throw-away profile."""

    def __init__(self, width=800, height=600, timeout=20.0):
        self._home = tempfile.mkdtemp(prefix="stickgame-chromium-")
        profile = os.path.join(self._home, "profile")
        args = [_chromium_binary(), "--headless=new", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--no-default-browser-check",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-extensions", "--mute-audio",
                "--user-data-dir=" + profile, "--remote-debugging-port=0",
                "--remote-allow-origins=*",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        env = dict(os.environ, HOME=self._home)
        self._log = open(os.path.join(self._home, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self._log, stderr=self._log,
                                        preexec_fn=_die_with_parent)
        self.port = self._wait_for_port(profile, timeout)
        self._spare = None

    def _wait_for_port(self, profile, timeout):
        marker = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("chromium ended at start (code %d): %s" %
                                   (self.process.returncode, self.log_tail()))
            try:
                with open(marker) as f:
                    first = f.readline().strip()
                if first:
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise BrowserError("chromium did not open its DevTools port: " + self.log_tail())

    def log_tail(self):
        self._log.flush()
        with open(os.path.join(self._home, "chromium.log"), "rb") as f:
            return f.read()[-2000:].decode("utf-8", "replace")

    def _json(self, path, method="GET"):
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path),
                                         method=method)
        with urllib.request.urlopen(request, timeout=10) as response:
            return json.load(response)

    def page(self):
        """A new tab, connected, in front and focused."""
        target = self._json("/json/new?about:blank", method="PUT")
        page = Page(target["webSocketDebuggerUrl"], target["id"])
        page.bring_to_front()
        return page

    def focus_elsewhere(self):
        """Brings a blank tab of its own to the front: every other tab gets a
        real blur and is hidden (visibilitychange)."""
        if self._spare is None:
            self._spare = self.page()
        else:
            self._spare.bring_to_front()

    def renderer_pids(self):
        """Process ids of Chromium's renderer processes (for /proc readings)."""
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % entry, "rb") as f:
                    cmd = f.read()  # one string: Chromium rewrites its title
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                continue
            if b" --type=renderer " in cmd.replace(b"\0", b" ") and self._descends(ppid):
                pids.append(int(entry))
        return pids

    def _descends(self, pid):
        while pid > 1:
            if pid == self.process.pid:
                return True
            try:
                with open("/proc/%d/stat" % pid) as f:
                    pid = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                return False
        return False

    def close(self):
        if self._spare is not None:
            self._spare.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
        shutil.rmtree(self._home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """One tab: protocol calls, with console messages and uncaught exceptions
    collected as they arrive."""

    def __init__(self, ws_url, target_id, timeout=20.0):
        self.target_id = target_id
        self.timeout = timeout
        # A canvas's pixels come as one large message, which the library's
        # UTF-8 check, in Python, takes most of a second over: the browser's
        # messages are UTF-8 already.
        self._ws = websocket.create_connection(ws_url, timeout=timeout, suppress_origin=True,
                                                skip_utf8_validation=True)
        self._next_id = 0
        self._events = []
        self.console = []     # (level, text) of console calls and log entries
        self.exceptions = []  # text of each uncaught exception
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")

    def close(self):
        self._ws.close()

    def close_tab(self):
        """Closes the tab itself, and the connection to it."""
        self.call("Page.close")
        self.close()

    def _handle_event(self, message):
        method, params = message["method"], message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            self.console.append((params["type"], text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            exc = details.get("exception", {})
            self.exceptions.append(exc.get("description", details.get("text", "")))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            self.console.append((entry["level"], entry["text"]))
        self._events.append(message)

    def call(self, method, **params):
        """Sends one protocol command and returns its result."""
        self._next_id += 1
        ident = self._next_id
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self._ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"].get("message")))
                return message.get("result", {})
            if "method" in message:
                self._handle_event(message)

    def wait_event(self, method, timeout=None):
        """Waits for the next event named `method` (or one already seen)."""
        for i, message in enumerate(self._events):
            if message["method"] == method:
                del self._events[i]
                return message.get("params", {})
        deadline = time.monotonic() + (timeout or self.timeout)
        while time.monotonic() < deadline:
            self._ws.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                message = json.loads(self._ws.recv())
            except websocket.WebSocketTimeoutException:
                break
            finally:
                self._ws.settimeout(self.timeout)
            if "method" in message:
                self._handle_event(message)
                if message["method"] == method:
                    self._events.remove(message)
                    return message.get("params", {})
        raise BrowserError("no %s within the time allowed" % method)

    def pump(self, seconds):
        """Lets `seconds` pass while collecting events."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self._ws.settimeout(left)
            try:
                message = json.loads(self._ws.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self._ws.settimeout(self.timeout)
            if "method" in message:
                self._handle_event(message)

    def bring_to_front(self):
        """Shows this tab and gives it the focus."""
        self.call("Page.bringToFront")

    def open(self, url, before=None):
        """Loads `url` and waits for its load event. `before`, when given, is
        JavaScript run in the new document before any of its own scripts
        (this load only)."""
        self._events = [m for m in self._events if m["method"] != "Page.loadEventFired"]
        early = None
        if before is not None:
            early = self.call("Page.addScriptToEvaluateOnNewDocument", source=before)
        try:
            result = self.call("Page.navigate", url=url)
            if result.get("errorText"):
                raise BrowserError("cannot open %s: %s" % (url, result["errorText"]))
            self.wait_event("Page.loadEventFired")
        finally:
            if early is not None:
                self.call("Page.removeScriptToEvaluateOnNewDocument",
                          identifier=early["identifier"])

    def evaluate(self, expression, await_promise=True):
        """The value of a JavaScript expression (promises awaited); a thrown
        exception raises BrowserError."""
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise, userGesture=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text"))
            raise BrowserError("evaluating %r: %s" % (expression[:80], text))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=None, interval=0.02):
        """Waits until `expression` is truthy and returns its value."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("still false after the time allowed: " + expression)
            self.pump(interval)

    def _key(self, kind, code, repeat=False, modifiers=0):
        key, vk = _KEYS[code] if code in _KEYS else (code, 0)
        params = dict(type=kind, code=code, key=key, windowsVirtualKeyCode=vk,
                      nativeVirtualKeyCode=vk, autoRepeat=repeat, modifiers=modifiers)
        if kind == "keyDown" and len(key) == 1 and not modifiers & 2:
            params["text"] = key
        self.call("Input.dispatchKeyEvent", **params)

    def key_down(self, code, repeat=False, modifiers=0):
        """Presses the key at DOM `code` (a repeat when `repeat`). Modifiers:
        1 Alt, 2 Ctrl, 4 Meta, 8 Shift."""
        self._key("keyDown", code, repeat, modifiers)

    def key_up(self, code, modifiers=0):
        """Releases the key at DOM `code`."""
        self._key("keyUp", code, modifiers=modifiers)

    def emulate_phone(self, width, height):
        """Makes the tab a phone's screen of `width` x `height` CSS px: a
        mobile viewport at 3 device px to the CSS px, touch as its primary
        pointer (pointer: coarse), up to five fingers."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=3, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, kind, *points):
        """One touch event: kind "touchStart" (the fingers down, old and new),
        "touchMove" (where they are now), "touchEnd" (the fingers lifted; none
        lifts them all) or "touchCancel"; each point is (id, x, y) in CSS px."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[dict(id=i, x=x, y=y) for i, x, y in points])

    def canvas_pixels(self, selector="canvas"):
        """(width, height, RGBA bytes) of a 2D canvas's picture."""
        value = self.evaluate("""(() => {
            const c = document.querySelector(%s);
            const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
            let s = "";
            for (let i = 0; i < d.length; i += 0x8000)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];
        })()""" % json.dumps(selector))
        return value[0], value[1], base64.b64decode(value[2])

    def screenshot(self):
        """A PNG of the tab as shown."""
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
