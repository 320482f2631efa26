"""The site's server (web/serve.py), run as ./web.sh runs it, on a small
folder of its own: the address said once the port is bound, a taken port
said in a sentence, files with their types over one kept-alive connection,
requests for what is not a file of the folder refused (a NUL, a way out,
a symlink out, a malformed line), a burst of connections with some dropped
half-way all answered with nothing on stderr, a silent connection closed;
compressed copies sent to clients that take them, with the validators that
make a second visit a 304; and web.sh's own arguments, checked before it
builds anything.
"""

import gzip
import http.client
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SERVE = os.path.join(ROOT, "web", "serve.py")
sys.path.insert(0, os.path.join(ROOT, "web"))
import serve  # noqa: E402

BIG = 1 << 20


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def listener():
    """A socket listening on a free port, as another program's would."""
    other = socket.socket()
    other.bind(("127.0.0.1", 0))
    other.listen()
    return other


def ask(port, raw):
    """Sends `raw` on a new connection: (status, the whole answer)."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(raw)
        answer = b""
        while chunk := s.recv(65536):
            answer += chunk
    status = int(answer.split(b" ", 2)[1]) if answer.startswith(b"HTTP/1.1 ") else None
    return status, answer


def brotli(*args, data):
    """What Debian's brotli tool makes of `data` with `args`."""
    return subprocess.run(["brotli", *args, "--stdout"], input=data, capture_output=True,
                          check=True).stdout


def make_site(folder):
    """The site: a page, a program and its script, a manifest, a large file,
    a subfolder, a symlink inside; beside it a secret, and symlinks to it.
    The script has a gzip and a brotli copy, the program a gzip copy only,
    and one gzip copy has no original."""
    site = os.path.join(folder, "site")
    os.makedirs(os.path.join(site, "sub"))
    os.makedirs(os.path.join(folder, "outside"))
    files = {"index.html": b"<!DOCTYPE html><title>t</title>", "game.wasm": b"\0asm\1\0\0\0",
             "page.js": b"let x = 1;\n", "app.webmanifest": b'{"name": "t"}',
             "big.bin": bytes(range(256)) * (BIG // 256), "sub/index.html": b"<p>sub</p>"}
    script = files["page.js"] * 100
    copies = {"page.js.gz": gzip.compress(script), "page.js.br": brotli("-9", data=script),
              "game.wasm.gz": gzip.compress(files["game.wasm"]),
              "lone.txt.gz": gzip.compress(b"no original")}
    files.update({"page.js": script, **copies})
    for name, body in files.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(body)
    with open(os.path.join(folder, "outside", "secret.txt"), "w") as f:
        f.write("swordfish")
    os.symlink("index.html", os.path.join(site, "inner.html"))
    os.symlink(os.path.join("..", "outside", "secret.txt"), os.path.join(site, "link.txt"))
    os.symlink(os.path.join("..", "outside"), os.path.join(site, "out"))
    return site, files


class Served:
    """serve.py on `site` at a free port; its stderr kept in a file."""

    def __init__(self, site):
        self.port = free_port()
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen([sys.executable, SERVE, "--port", str(self.port), site],
                                        stdout=subprocess.PIPE, stderr=self.errors)
        self.line = self.process.stdout.readline().decode()

    def stderr(self):
        self.errors.seek(0)
        return self.errors.read().decode()

    def stop(self):
        """Ctrl+C: the exit code."""
        self.process.send_signal(signal.SIGINT)
        code = self.process.wait(timeout=10)
        self.process.stdout.close()
        return code

    def close(self):
        self.errors.close()


class Server(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="stickgame-serve-")
        cls.site, cls.files = make_site(cls.folder)
        cls.served = Served(cls.site)

    @classmethod
    def tearDownClass(cls):
        cls.served.stop()
        cls.served.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def tearDown(self):
        self.assertEqual(self.served.stderr(), "")

    def test_says_the_address_once_bound_and_stops_quietly_on_ctrl_c(self):
        served = Served(self.site)
        self.assertEqual(served.line,
                         "Serving http://127.0.0.1:%d/ (Ctrl+C to stop)\n" % served.port)
        socket.create_connection(("127.0.0.1", served.port), timeout=1).close()
        self.assertEqual(served.stop(), 0)
        self.assertEqual(served.stderr(), "")
        served.close()

    def test_a_taken_port_is_said_in_a_sentence(self):
        with listener() as other:
            port = other.getsockname()[1]
            for check in ([], ["--check"]):
                run = subprocess.run([sys.executable, SERVE, "--port", str(port)] + check
                                     + ([] if check else [self.site]),
                                     capture_output=True, text=True, timeout=30)
                self.assertEqual((run.returncode, run.stdout), (1, ""))
                self.assertRegex(run.stderr, r"^port %d is in use by another program: choose "
                                 r"another with \./web\.sh --port \d+\n$" % port)

    def test_answers_files_with_their_types_on_one_connection(self):
        cases = [("/", 200, "text/html; charset=utf-8", "index.html"),
                 ("/game.wasm", 200, "application/wasm", "game.wasm"),
                 ("/page.js?v=2", 200, "text/javascript", "page.js"),
                 ("/app.webmanifest", 200, "application/manifest+json", "app.webmanifest"),
                 ("/inner.html", 200, "text/html; charset=utf-8", "index.html"),
                 ("/sub/", 200, "text/html; charset=utf-8", "sub/index.html")]
        connection = http.client.HTTPConnection("127.0.0.1", self.served.port, timeout=10)
        for path, status, kind, name in cases:
            with self.subTest(path=path):
                connection.request("GET", path)
                answer = connection.getresponse()
                self.assertEqual((answer.status, answer.getheader("Content-Type"), answer.read()),
                                 (status, kind, self.files[name]))
        connection.request("GET", "/sub")
        answer = connection.getresponse()
        self.assertEqual((answer.status, answer.getheader("Location")), (301, "/sub/"))
        connection.close()

    def test_refuses_what_is_not_a_file_of_the_folder(self):
        cases = [(b"GET /%00 HTTP/1.1", 400),
                 (b"GET /index.html%00.js HTTP/1.1", 400),
                 (b"GET /../outside/secret.txt HTTP/1.1", 400),
                 (b"GET /%2e%2e/outside/secret.txt HTTP/1.1", 400),
                 (b"GET /sub/%2E%2E%2F..%2Foutside%2Fsecret.txt HTTP/1.1", 400),
                 (b"GET /%zz HTTP/1.1", 400),
                 (b"GET /link.txt HTTP/1.1", 403),
                 (b"GET /out/secret.txt HTTP/1.1", 403),
                 (b"GET /missing.js HTTP/1.1", 404),
                 (b"GET secret.txt HTTP/1.1", 400),
                 (b"GARBAGE", 400),
                 (b"GET / HTTP/one", 400),
                 (b"GET /" + b"a" * 70000 + b" HTTP/1.1", 414)]
        for line, status in cases:
            with self.subTest(line=line[:40]):
                got, answer = ask(self.served.port, line + b"\r\nConnection: close\r\n\r\n")
                body = answer.split(b"\r\n\r\n", 1)[1]
                self.assertEqual(got, status)
                self.assertRegex(body, rb"^%d [^\n]{,100}\n$" % status)
                self.assertNotIn(b"swordfish", answer)

    def test_a_burst_with_connections_dropped_half_way_is_all_answered(self):
        request = b"GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"
        start, whole = threading.Event(), []

        def visit(n):
            start.wait()
            with socket.create_connection(("127.0.0.1", self.served.port), timeout=10) as s:
                if n % 4 == 1:  # leaves in the middle of its request
                    s.sendall(request[:10])
                    return
                s.sendall(request)
                got = s.recv(65536)
                if n % 4 == 0:  # resets in the middle of the answer
                    s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                    return
                while chunk := s.recv(1 << 20):
                    got += chunk
                whole.append(got.endswith(self.files["big.bin"]))

        threads = [threading.Thread(target=visit, args=(n,)) for n in range(200)]
        for thread in threads:
            thread.start()
        start.set()
        for thread in threads:
            thread.join()
        self.assertEqual(whole, [True] * 100)
        self.assertEqual(ask(self.served.port, b"GET / HTTP/1.1\r\nConnection: close\r\n\r\n")[0],
                         200)
        time.sleep(0.2)  # the threads of the dropped connections end


def fetch(connection, method, path, **headers):
    """(the answer, its body) of one request on `connection`."""
    connection.request(method, path, headers=headers)
    answer = connection.getresponse()
    return answer, answer.read()


def decoded(coding, body):
    """`body` as it was before `coding` (None: as it is)."""
    if coding == "gzip":
        return gzip.decompress(body)
    return brotli("-d", data=body) if coding == "br" else body


class Compressed(unittest.TestCase):
    """The copies and validators, on serve.SiteServer run in this process."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="stickgame-serve-")
        cls.site, cls.files = make_site(cls.folder)
        cls.server = serve.SiteServer(cls.site, free_port())
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1],
                                                     timeout=10)
        self.addCleanup(self.connection.close)

    def test_sends_the_first_copy_the_client_takes(self):
        cases = [("/page.js", "gzip, deflate, br", "br"),
                 ("/page.js", "br;q=0.1, gzip", "br"),
                 ("/page.js", "gzip", "gzip"),
                 ("/page.js", "GZip;Q=0.5", "gzip"),
                 ("/page.js", "br;q=0, gzip", "gzip"),
                 ("/page.js", "br;q=0.000, gzip;q=1.0", "gzip"),
                 ("/page.js", "br;q=2, gzip", "gzip"),
                 ("/page.js", "*", "br"),
                 ("/page.js", "*;q=0, gzip", "gzip"),
                 ("/page.js", "gzip;q=0, br;q=0", None),
                 ("/page.js", "identity", None),
                 ("/page.js", "deflate", None),
                 ("/page.js", None, None),
                 ("/game.wasm", "br", None),
                 ("/game.wasm", "br, gzip", "gzip"),
                 ("/", "br, gzip", None)]
        tags = {}
        for path, accepts, coding in cases:
            with self.subTest(path=path, accepts=accepts):
                headers = {} if accepts is None else {"Accept-Encoding": accepts}
                answer, body = fetch(self.connection, "GET", path, **headers)
                name = path.lstrip("/") or "index.html"
                self.assertEqual(answer.status, 200)
                self.assertEqual(answer.getheader("Content-Encoding"), coding)
                self.assertEqual(answer.getheader("Content-Length"), str(len(body)))
                self.assertEqual(decoded(coding, body), self.files[name])
                self.assertEqual(answer.getheader("Content-Type"),
                                 fetch(self.connection, "GET", path)[0].getheader("Content-Type"))
                self.assertEqual(answer.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(answer.getheader("Cache-Control"), "no-cache")
                tags.setdefault((name, coding), set()).add(answer.getheader("ETag"))
        self.assertTrue(all(len(tag) == 1 for tag in tags.values()), tags)
        self.assertEqual(len(set.union(*tags.values())), len(tags), tags)

    def test_a_copy_is_no_file_of_its_own_while_its_original_is_there(self):
        cases = [("/page.js.gz", 404, None), ("/page.js.br", 404, None),
                 ("/game.wasm.gz", 404, None), ("/lone.txt", 404, None),
                 ("/lone.txt.gz", 200, self.files["lone.txt.gz"])]
        for path, status, body in cases:
            with self.subTest(path=path):
                answer, got = fetch(self.connection, "GET", path, **{"Accept-Encoding": "gzip"})
                self.assertEqual(answer.status, status)
                self.assertIsNone(answer.getheader("Content-Encoding"))
                if body is None:
                    self.assertRegex(got, rb"^404 [^\n]{,100}\n$")
                else:
                    self.assertEqual((got, answer.getheader("Content-Type")),
                                     (body, "application/octet-stream"))

    def test_a_client_holding_the_copy_sent_is_answered_304(self):
        for coding in ("br", "gzip", None):
            with self.subTest(coding=coding):
                accepts = {"Accept-Encoding": coding or "identity"}
                first, _ = fetch(self.connection, "GET", "/page.js", **accepts)
                tag, stamp = first.getheader("ETag"), first.getheader("Last-Modified")
                others = {"br": "gzip", "gzip": "br", None: "br"}
                other = fetch(self.connection, "GET", "/page.js",
                              **{"Accept-Encoding": others[coding]})[0].getheader("ETag")
                cases = [({"If-None-Match": tag}, 304),
                          ({"If-None-Match": '"other", W/' + tag}, 304),
                          ({"If-None-Match": "*"}, 304),
                          ({"If-None-Match": other}, 200),
                          ({"If-Modified-Since": stamp}, 304),
                          ({"If-Modified-Since": "Sat, 01 Jan 2000 00:00:00 GMT"}, 200),
                          ({"If-Modified-Since": "yesterday"}, 200),
                          ({"If-None-Match": other, "If-Modified-Since": stamp}, 200)]
                for method in ("GET", "HEAD"):
                    for condition, status in cases:
                        answer, body = fetch(self.connection, method, "/page.js",
                                             **accepts, **condition)
                        self.assertEqual(answer.status, status, (method, condition))
                        if status == 304:
                            self.assertEqual(body, b"")
                            self.assertEqual([answer.getheader(h) for h in
                                              ("ETag", "Vary", "Cache-Control")],
                                             [tag, "Accept-Encoding", "no-cache"])

    def test_head_has_the_headers_of_get(self):
        for path, accepts in [("/page.js", "br"), ("/page.js", "gzip"), ("/game.wasm", ""),
                              ("/", "gzip, br")]:
            with self.subTest(path=path, accepts=accepts):
                got = [fetch(self.connection, method, path, **{"Accept-Encoding": accepts})
                       for method in ("GET", "HEAD")]
                (get, _), (head, body) = got
                self.assertEqual([(k, v) for k, v in get.getheaders() if k != "Date"],
                                 [(k, v) for k, v in head.getheaders() if k != "Date"])
                self.assertEqual(body, b"")

    def test_a_changed_file_has_a_new_tag(self):
        path = os.path.join(self.site, "changing.txt")
        tags = []
        for n, body in enumerate([b"first", b"other", b"first"]):
            with open(path, "wb") as f:
                f.write(body)
            os.utime(path, ns=(n * 10**9, n * 10**9))
            answer, got = fetch(self.connection, "GET", "/changing.txt")
            self.assertEqual(got, body)
            tags.append(answer.getheader("ETag"))
        self.assertEqual((tags[0] != tags[1], tags[0] == tags[2]), (True, True))


class Silent(unittest.TestCase):
    def test_a_silent_connection_is_closed_and_holds_no_one_else_up(self):
        folder = tempfile.mkdtemp(prefix="stickgame-serve-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        site, _ = make_site(folder)
        server = serve.SiteServer(site, free_port(), idle_seconds=0.5)
        self.addCleanup(server.server_close)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.shutdown)
        port = server.server_address[1]
        with socket.create_connection(("127.0.0.1", port), timeout=10) as silent:
            self.assertEqual(ask(port, b"GET / HTTP/1.1\r\nConnection: close\r\n\r\n")[0], 200)
            began = time.monotonic()
            self.assertEqual(silent.recv(1), b"")
            self.assertGreater(time.monotonic() - began, 0.2)


class WebSh(unittest.TestCase):
    """web.sh alone in a folder with web/serve.py, an install step that finds
    everything installed, and no build scripts: a run that went past its
    arguments and the port's check would fail to build (exit 127)."""

    def test_arguments(self):
        folder = tempfile.mkdtemp(prefix="stickgame-websh-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, "web"))
        shutil.copy(os.path.join(ROOT, "web.sh"), folder)
        shutil.copy(SERVE, os.path.join(folder, "web"))
        os.makedirs(os.path.join(folder, "scripts"))
        installed = os.path.join(folder, "scripts", "install-deps.sh")
        with open(installed, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(installed, 0o755)
        other = listener()
        self.addCleanup(other.close)
        taken = str(other.getsockname()[1])
        bad_port = (r"^'%s' is not a port: give a number from 1 to 65535, "
                    r"e\.g\. \./web\.sh --port 8080\n$")
        cases = [(["--help"], 0, r"^usage: \./web\.sh \[--port N \| --build\]\n", r"^$"),
                 (["--port", "abc"], 2, r"^$", bad_port % "abc"),
                 (["--port", "0"], 2, r"^$", bad_port % "0"),
                 (["--port", "65536"], 2, r"^$", bad_port % "65536"),
                 (["--port=+80"], 2, r"^$", bad_port % r"\+80"),
                 (["--port", ""], 2, r"^$", bad_port % ""),
                 (["--port"], 2, r"^$", r"^--port needs a number after it, e\.g\. \./web\.sh "
                                        r"--port 8080\n$"),
                 (["--frob"], 2, r"^$", r"^unknown option '--frob'\nusage: \./web\.sh "),
                 (["--build", "--port", "8080"], 2, r"^$", r"^--build only builds, so it takes "
                                                           r"no --port: leave out one of them\n$"),
                 (["--port", taken], 1, r"^$", r"^port %s is in use by another program: "
                                               r"choose another with \./web\.sh --port \d+\n$"
                                               % taken)]
        for args, code, out, err in cases:
            with self.subTest(args=args):
                run = subprocess.run([os.path.join(folder, "web.sh")] + args,
                                     capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertRegex(run.stdout, out)
                self.assertRegex(run.stderr, err)


if __name__ == "__main__":
    unittest.main()
