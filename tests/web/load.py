"""The site's load on a phone's network, for tests/web/measure.py (a
measuring tool, not a test): Lighthouse's figures, and the bytes a server
sends for a first visit and a later one.

    with Server(site, "serve.py") as server:
        figures = lighthouse(LIGHTHOUSE, server.url(), runs=3)  # medians
        first, later = wire_bytes(server.port)

Lighthouse is the npm package, pinned (LIGHTHOUSE_VERSION), installed by
hand outside the repo; this module installs nothing. It runs with Debian's
Chromium (CHROME_PATH=/usr/bin/chromium), headless, --no-sandbox only when
running as root, its default mobile emulation of a slow 4G phone, and each
run in a fresh profile (a first visit).
"""

import json
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from chromium import Chromium  # noqa: E402
from serve_measure import free_port, wait_until_listening  # noqa: E402

SERVE = os.path.join(HERE, "..", "..", "web", "serve.py")
LIGHTHOUSE_VERSION = "12.2.3"
INSTALL = ("Lighthouse %s is not installed: install it outside the repo, e.g.\n"
           "    mkdir -p ~/tools-lh && (cd ~/tools-lh && npm i -E lighthouse@%s)\n"
           "and name it with LIGHTHOUSE=~/tools-lh/node_modules/.bin/lighthouse (or put it on "
           "PATH)" % (LIGHTHOUSE_VERSION, LIGHTHOUSE_VERSION))
CHROME = "/usr/bin/chromium"
# The figures reported, by the name printed: (where in the report, scale).
FIGURES = {"performance": (("categories", "performance", "score"), 1),
           "LCP s": (("audits", "largest-contentful-paint", "numericValue"), 1000),
           "TTI s": (("audits", "interactive", "numericValue"), 1000),
           "accessibility": (("categories", "accessibility", "score"), 1),
           "best practices": (("categories", "best-practices", "score"), 1),
           "SEO": (("categories", "seo", "score"), 1)}
# The two servers: web.sh's, and Python's own (no compression, no validators).
SERVERS = {"serve.py": [sys.executable, SERVE, "--port", "{port}", "{site}"],
           "http.server": [sys.executable, "-m", "http.server", "{port}", "--bind", "127.0.0.1",
                           "--directory", "{site}"]}


class Server:
    """One of SERVERS serving `site` at a free port until closed."""

    def __init__(self, site, name):
        self.port = free_port()
        command = [part.replace("{port}", str(self.port)).replace("{site}", site)
                   for part in SERVERS[name]]
        self._process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        wait_until_listening(self.port, self._process)

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self._process.terminate()
        self._process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def find_lighthouse():
    """The lighthouse command ($LIGHTHOUSE, else on PATH), or None when it is
    missing; raises RuntimeError when it is not the pinned version."""
    command = os.environ.get("LIGHTHOUSE") or shutil.which("lighthouse")
    if not command or not os.access(command, os.X_OK):
        return None
    done = subprocess.run([command, "--version"], capture_output=True, text=True)
    if done.returncode != 0 or done.stdout.strip() != LIGHTHOUSE_VERSION:
        raise RuntimeError("%s is Lighthouse %r, not %s: the figures are that version's" %
                           (command, (done.stdout or done.stderr).strip(), LIGHTHOUSE_VERSION))
    return command


def lighthouse_run(command, url):
    """One run's report (the parsed JSON); raises RuntimeError when it fails."""
    flags = "--headless=new" + (" --no-sandbox" if os.geteuid() == 0 else "")
    with tempfile.TemporaryDirectory(prefix="stickgame-lh-") as folder:
        report = os.path.join(folder, "report.json")
        done = subprocess.run([command, url, "--output=json", "--output-path=" + report,
                               "--quiet", "--chrome-flags=" + flags],
                              env=dict(os.environ, CHROME_PATH=CHROME), capture_output=True,
                              text=True, timeout=300)
        if done.returncode != 0 or not os.path.exists(report):
            raise RuntimeError("Lighthouse failed on %s (exit code %d): %s" %
                               (url, done.returncode, done.stderr.strip()[-500:]))
        with open(report) as f:
            return json.load(f)


def figures_of(report):
    """{figure: value} of one report, by FIGURES."""
    values = {}
    for name, (where, scale) in FIGURES.items():
        value = report
        for key in where:
            value = value[key]
        values[name] = value / scale
    return values


def below_full(report):
    """The audits short of a full score outside performance, as
    "category: audit id", and the run's warnings."""
    short = []
    for category in report["categories"].values():
        if category["id"] == "performance":
            continue
        for ref in category["auditRefs"]:
            audit = report["audits"][ref["id"]]
            if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
                short.append("%s: %s" % (category["id"], ref["id"]))
    return short + report.get("runWarnings", [])


def lighthouse(command, url, runs=3):
    """({figure: median over `runs`}, [what kept a score below 1.0])."""
    reports = [lighthouse_run(command, url) for _ in range(runs)]
    runs_figures = [figures_of(report) for report in reports]
    medians = {name: statistics.median(f[name] for f in runs_figures) for name in FIGURES}
    short = sorted({line for report in reports for line in below_full(report)})
    return medians, short


class CountingProxy:
    """Passes every connection made to it (127.0.0.1, a free port) on to
    `port`, and counts the bytes that come back (`received`): what the server
    sent, headers and all."""

    def __init__(self, port):
        self.received = 0
        self._upstream = port
        self._lock = threading.Lock()
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return  # closed
            server = socket.create_connection(("127.0.0.1", self._upstream))
            for source, sink, counted in ((client, server, False), (server, client, True)):
                threading.Thread(target=self._pipe, args=(source, sink, counted),
                                 daemon=True).start()

    def _pipe(self, source, sink, counted):
        """Copies `source` to `sink` until either ends, then closes both."""
        try:
            while data := source.recv(1 << 16):
                sink.sendall(data)
                if counted:
                    with self._lock:
                        self.received += len(data)
        except OSError:
            pass  # the other end went: the connection is over
        finally:
            for end in (source, sink):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                end.close()

    def close(self):
        self._listener.close()


def wire_bytes(port):
    """(bytes sent for a first visit, bytes sent for a later one) by the
    server on `port`, to headless Chromium on a desktop window: the first
    until the service worker has kept the site and the picture is up, the
    later a reload in the same browser, 2 s after its first picture."""
    proxy = CountingProxy(port)
    url = "http://127.0.0.1:%d/" % proxy.port
    try:
        with Chromium(width=800, height=600) as browser:
            page = browser.page()
            page.open(url)
            page.wait_for("window.stickgameBackend && stickgameBackend.firstPut >= 0")
            page.wait_for("navigator.serviceWorker.ready.then((r) => r.active.state == "
                          "'activated')")
            page.pump(2.0)
            first = proxy.received
            page.open(url)
            page.wait_for("window.stickgameBackend && stickgameBackend.firstPut >= 0")
            page.pump(2.0)
            return first, proxy.received - first
    finally:
        proxy.close()
