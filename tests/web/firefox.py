"""Drives headless Firefox ESR over WebDriver BiDi for the browser tests,
with the same calls as chromium.py's Page, so a test runs on either browser.

Debian's firefox-esr and python3-websocket only: no geckodriver, no npm.
Firefox starts with --remote-debugging-port and prints "WebDriver BiDi
listening on ws://127.0.0.1:PORT"; the session is at /session (connected
without an Origin header, which it refuses).

    with StaticServer(folder) as server, Firefox() as browser:
        page = browser.page()
        page.open(server.url("index.html"), before="window.early = 1")
        page.evaluate("document.title")             # -> "Form1"
        page.key_down("KeyD"); page.key_up("KeyD")   # real key events
        page.touch("touchStart", (1, x, y)); page.touch("touchEnd")
        browser.focus_elsewhere(); page.bring_to_front()

Firefox runs with a fresh profile and HOME in a temporary folder (removed on
close) and no network but this machine's: every other address goes to a
proxy on port 9 of the loopback, where nothing answers.
"""

import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websocket

from chromium import BrowserError, _die_with_parent, _KEYS

# The profile's settings: nothing fetched from elsewhere, nothing asked.
_PREFS = {
    "network.proxy.type": 1,
    "network.proxy.http": "127.0.0.1",
    "network.proxy.http_port": 9,
    "network.proxy.share_proxy_settings": True,
    "network.proxy.no_proxies_on": "localhost, 127.0.0.1",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "app.update.auto": False,
    "app.update.disabledForTesting": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "extensions.update.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "media.autoplay.default": 0,
}

# WebDriver's key values for the keys a test presses without a character.
_SPECIAL = {"Enter": "\ue007", "Escape": "\ue00c", "Tab": "\ue004", "ArrowLeft": "\ue012",
            "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
            "PageDown": "\ue00f", "ShiftLeft": "\ue008", "ControlLeft": "\ue009",
            "F5": "\ue035", "Space": " "}


def _value(remote):
    """A BiDi remote value as a Python value (nodes and the like as None)."""
    kind, value = remote.get("type"), remote.get("value")
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        return {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                "-Infinity": float("-inf")}.get(value, value) if isinstance(value, str) else value
    if kind in ("string", "boolean"):
        return value
    if kind == "bigint":
        return int(value)
    if kind in ("array", "set"):
        return [_value(v) for v in value]
    if kind in ("object", "map"):
        return {(k if isinstance(k, str) else _value(k)): _value(v) for k, v in value}
    return None


class _Connection:
    """The BiDi session's socket: commands by id, events handed to whoever
    listens for their context."""

    def __init__(self, url, timeout):
        self.timeout = timeout
        # A canvas's pixels come as one large message, which the library's
        # UTF-8 check, in Python, takes most of a second over: the browser's
        # messages are UTF-8 already.
        self._ws = websocket.create_connection(url, timeout=timeout, suppress_origin=True,
                                               skip_utf8_validation=True)
        self._next_id = 0
        self.listeners = []  # callables taking each event message

    def call(self, method, **params):
        """Sends one command and returns its result, handing on the events."""
        self._next_id += 1
        ident = self._next_id
        self._ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self._ws.recv())
            if message.get("id") == ident:
                if message.get("type") == "error":
                    raise BrowserError("%s: %s: %s" % (method, message.get("error"),
                                                       message.get("message")))
                return message.get("result", {})
            if message.get("type") == "event":
                self._dispatch(message)

    def pump(self, seconds):
        """Hands on the events that come within `seconds`."""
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
            if message.get("type") == "event":
                self._dispatch(message)

    def _dispatch(self, message):
        """Gives an event to every listener."""
        for listener in self.listeners:
            listener(message)

    def close(self):
        """Closes the socket."""
        self._ws.close()


class Firefox:
    """A headless Firefox ESR with a throw-away profile."""

    def __init__(self, width=800, height=600, timeout=30.0):
        binary = shutil.which("firefox-esr") or shutil.which("firefox")
        if binary is None:
            raise BrowserError("firefox-esr is not installed (scripts/install-deps.sh --test)")
        self._home = tempfile.mkdtemp(prefix="stickgame-firefox-")
        profile = os.path.join(self._home, "profile")
        os.mkdir(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in _PREFS.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self._log = open(os.path.join(self._home, "firefox.log"), "wb")
        env = dict(os.environ, HOME=self._home, MOZ_HEADLESS="1")
        env.pop("DISPLAY", None)
        self.process = subprocess.Popen(
            [binary, "--headless", "--no-remote", "--profile", profile,
             "--remote-debugging-port=0", "--width=%d" % width, "--height=%d" % height,
             "about:blank"], env=env, stdin=subprocess.DEVNULL, stdout=self._log,
            stderr=self._log, preexec_fn=_die_with_parent)
        self.size = (width, height)
        self._connection = _Connection(self._wait_for_address(timeout) + "/session", timeout)
        self._connection.call("session.new", capabilities={})
        self._connection.call("session.subscribe", events=["log.entryAdded"])
        self._spare = None

    def _wait_for_address(self, timeout):
        """The BiDi address Firefox prints once it listens."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise BrowserError("firefox ended at start (code %d): %s" %
                                   (self.process.returncode, self.log_tail()))
            found = re.search(r"WebDriver BiDi listening on (ws://[0-9.:]+)", self.log_tail())
            if found:
                return found.group(1)
            time.sleep(0.05)
        raise BrowserError("firefox did not open its BiDi port: " + self.log_tail())

    def log_tail(self):
        """The end of Firefox's output, for the reports of its failures."""
        self._log.flush()
        with open(os.path.join(self._home, "firefox.log"), "rb") as f:
            return f.read()[-4000:].decode("utf-8", "replace")

    def page(self):
        """A new tab, in front."""
        context = self._connection.call("browsingContext.create", type="tab")["context"]
        page = Page(self._connection, context)
        page.call("browsingContext.setViewport", context=context,
                  viewport=dict(width=self.size[0], height=self.size[1]))
        page.bring_to_front()
        return page

    def focus_elsewhere(self):
        """Brings a blank tab of its own to the front: the others are hidden
        and lose the focus."""
        if self._spare is None:
            self._spare = self.page()
        else:
            self._spare.bring_to_front()

    def close(self):
        """Ends Firefox and removes its profile."""
        try:
            self._connection.call("browser.close")
        except (BrowserError, OSError, websocket.WebSocketException):
            pass
        self._connection.close()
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
    """One tab: its console messages and uncaught exceptions collected as
    they arrive."""

    def __init__(self, connection, context):
        self._connection = connection
        self.context = context
        self.timeout = connection.timeout
        self.console = []     # (level, text) of console calls
        self.exceptions = []  # text of each uncaught exception
        self._fingers = set()
        connection.listeners.append(self._on_event)

    def _on_event(self, message):
        """Collects this tab's console messages and uncaught exceptions."""
        params = message.get("params", {})
        if message.get("method") != "log.entryAdded" or \
                params.get("source", {}).get("context") != self.context:
            return
        if params.get("type") == "javascript":
            self.exceptions.append(params.get("text", ""))
        else:
            self.console.append((params.get("level"), params.get("text", "")))

    def call(self, method, **params):
        """Sends one BiDi command and returns its result."""
        return self._connection.call(method, **params)

    def close(self):
        """Closes the tab (Firefox's tab and its connection are one)."""
        self._connection.listeners.remove(self._on_event)
        self.call("browsingContext.close", context=self.context)

    close_tab = close

    def pump(self, seconds):
        """Lets `seconds` pass while collecting events."""
        self._connection.pump(seconds)

    def bring_to_front(self):
        """Shows this tab."""
        self.call("browsingContext.activate", context=self.context)

    def open(self, url, before=None):
        """Loads `url` and waits for its load event; `before`, when given, is
        JavaScript run in the new document before its own scripts."""
        early = None
        if before is not None:
            early = self.call("script.addPreloadScript",
                              functionDeclaration="() => { %s\n}" % before,
                              contexts=[self.context])["script"]
        try:
            self.call("browsingContext.navigate", context=self.context, url=url,
                      wait="complete")
        finally:
            if early is not None:
                self.call("script.removePreloadScript", script=early)

    def evaluate(self, expression, await_promise=True):
        """The value of a JavaScript expression (promises awaited); a thrown
        exception raises BrowserError."""
        result = self.call("script.evaluate", expression=expression,
                           target=dict(context=self.context), awaitPromise=await_promise,
                           resultOwnership="none", userActivation=True)
        if result.get("type") == "exception":
            details = result.get("exceptionDetails", {})
            raise BrowserError("evaluating %r: %s" % (expression[:80], details.get("text")))
        return _value(result["result"])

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

    def _key(self, kind, code):
        """One key action at DOM `code` (its WebDriver key value)."""
        key = _SPECIAL.get(code) or (_KEYS[code][0] if code in _KEYS else None)
        if key is None or len(key) != 1:
            raise BrowserError("no WebDriver key for the code " + code)
        self.call("input.performActions", context=self.context,
                  actions=[dict(type="key", id="keyboard", actions=[dict(type=kind, value=key)])])

    def key_down(self, code):
        """Presses the key at DOM `code`."""
        self._key("keyDown", code)

    def key_up(self, code):
        """Releases the key at DOM `code`."""
        self._key("keyUp", code)

    def emulate_phone(self, width, height):
        """Makes the tab a phone's screen of `width` x `height` CSS px at 3
        device px to the CSS px (Firefox has no coarse pointer to emulate:
        the page learns of touch from the first touch)."""
        self.call("browsingContext.setViewport", context=self.context,
                  viewport=dict(width=width, height=height), devicePixelRatio=3)

    def touch(self, kind, *points):
        """As chromium.Page.touch: "touchStart" with every finger down (the
        new ones go down), "touchMove" to where they are, "touchEnd" with
        the fingers lifted (none: all of them), "touchCancel" (all)."""
        sources = []
        if kind in ("touchStart", "touchMove"):
            for finger, x, y in points:
                actions = [dict(type="pointerMove", x=round(x), y=round(y), duration=0)]
                if finger not in self._fingers:
                    actions.append(dict(type="pointerDown", button=0))
                    self._fingers.add(finger)
                sources.append((finger, actions))
        else:
            lifted = [p[0] for p in points] if points and kind == "touchEnd" else \
                list(self._fingers)
            for finger in lifted:
                self._fingers.discard(finger)
                sources.append((finger, [dict(type="pointerUp", button=0)]))
        self.call("input.performActions", context=self.context, actions=[
            dict(type="pointer", id="finger%d" % finger, parameters=dict(pointerType="touch"),
                 actions=actions) for finger, actions in sources])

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
        return base64.b64decode(self.call("browsingContext.captureScreenshot",
                                          context=self.context)["data"])
