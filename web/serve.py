"""Serves the browser version's site to this machine only (127.0.0.1), as
./web.sh does once it has built it:

    serve.py [--port N] FOLDER    serves FOLDER on http://127.0.0.1:N/ (N 8000
                                  unless given) until Ctrl+C
    serve.py --check [--port N]   only checks that N is a port nothing listens on

The address is printed once the port is bound. A port in use, or one that
cannot be listened on, is said in one sentence and ends it with exit code 1;
a bad argument with exit code 2; Ctrl+C stops it with exit code 0.

Each connection has a thread of its own, and one that neither sends nor takes
anything for IDLE_SECONDS is closed. Connections dropped or reset by the
browser are let go without a word, and nothing is logged per request. A path
that names no plain file of the folder (a NUL or another control character,
a "." or ".." part, a bad %-escape) is answered 400, a file outside the
folder (through a symlink) 403, a missing one 404, each with a one-line body.

A file with a compressed copy beside it (NAME.br, NAME.gz, as make_site.py
writes them) is sent as its brotli copy to a client whose Accept-Encoding
allows br, else as its gzip copy to one that allows gzip, with its
Content-Encoding; a copy is not a file of its own while its original is
there (404). Every file goes with
Cache-Control: no-cache (the browser keeps it and asks again each time, as
the service worker's install needs), Vary: Accept-Encoding, an ETag of the
bytes sent and a Last-Modified, and a request that holds the copy it has
(If-None-Match, else If-Modified-Since) is answered 304 with no body.
"""

import email.utils
import errno
import hashlib
import http.server
import os
import re
import signal
import socket
import socketserver
import stat
import sys
import threading
import urllib.parse

HOST = "127.0.0.1"
DEFAULT_PORT = 8000
# Connections the kernel holds until they are taken: room for bursts, so that
# none waits a second for its SYN to be sent again (200 at once overflow 128
# while the threads start: the last is answered after 1.1 s, 0.3 s with 1024).
BACKLOG = 1024
IDLE_SECONDS = 10

# The type of each file by extension; any other is application/octet-stream.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".bmp": "image/bmp",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".jpeg": "image/jpeg",
    ".ico": "image/x-icon",
    ".svg": "image/svg+xml",
}

# The compressed copies a file may have beside it, the one preferred first:
# the ending of the copy's name and its Content-Encoding.
COPIES = [(".br", "br"), (".gz", "gzip")]
# A q value of Accept-Encoding: 0 to 1, with at most three decimals.
QVALUE = re.compile(r"0(\.[0-9]{0,3})?|1(\.0{0,3})?")

USAGE = """usage: serve.py [--port N] FOLDER
       serve.py --check [--port N]
Serves FOLDER on http://127.0.0.1:N/ (this machine only; N is %d unless
given) until Ctrl+C. --check only checks that N is a port nothing listens on.""" % DEFAULT_PORT


class Refused(Exception):
    """A request answered with an error: its status, the words of its body and
    any headers of its own."""

    def __init__(self, status, words, headers=()):
        super().__init__(words)
        self.status = status
        self.words = words
        self.headers = list(headers)


def file_for(root, target):
    """The file of the folder `root` (a real path, no symlinks) that a request
    target names: "/" and a path ending in "/" name that folder's index.html;
    a query or a fragment is ignored. Raises Refused for any other."""
    path = target.split("?", 1)[0].split("#", 1)[0]
    if not path.startswith("/"):
        raise Refused(400, "the path must start with /")
    if re.search(r"%(?![0-9A-Fa-f]{2})", path):
        raise Refused(400, "the path has a % that is not followed by two hex digits")
    try:
        name = urllib.parse.unquote(path, errors="strict")
    except UnicodeDecodeError:
        raise Refused(400, "the path's %-escapes are not UTF-8") from None
    if re.search(r"[\x00-\x1f\x7f]", name):
        raise Refused(400, "the path holds a control character")
    parts = name[1:].split("/")
    if parts[-1] == "":
        parts[-1] = "index.html"
    if any(part in ("", ".", "..") for part in parts):
        raise Refused(400, "the path has an empty, . or .. part")
    file = os.path.realpath(os.path.join(root, *parts))
    if os.path.commonpath([root, file]) != root:
        raise Refused(403, "%s leads outside the site's folder" % path)
    try:
        mode = os.stat(file).st_mode
    except (FileNotFoundError, NotADirectoryError):
        raise Refused(404, "the site has no file %s" % path) from None
    except OSError as error:
        raise Refused(403, "%s cannot be read: %s" % (path, error.strerror)) from None
    if stat.S_ISDIR(mode):
        raise Refused(301, "%s is a folder: its page is %s/" % (path, path),
                      [("Location", path + "/")])
    if not stat.S_ISREG(mode):
        raise Refused(404, "%s is not a file" % path)
    ending = copy_ending(file)
    if ending:
        raise Refused(404, "%s is a compressed copy: ask for %s itself" %
                      (name, name[:-len(ending)]))
    return file


def copy_ending(file):
    """The ending of `file`'s name when it is the compressed copy of a file
    beside it, else None."""
    for ending, _ in COPIES:
        if file.endswith(ending) and is_plain_file(file[:-len(ending)]):
            return ending
    return None


def is_plain_file(path):
    """Whether `path` is a regular file itself (not a symlink, not a folder)."""
    try:
        return stat.S_ISREG(os.lstat(path).st_mode)
    except OSError:
        return False


def codings(accept_encoding):
    """The q value an Accept-Encoding header gives each coding it names
    (lower-case; "*" stands for any other). A q that is not one counts as 0."""
    qs = {}
    for item in accept_encoding.split(","):
        coding, *params = [part.strip() for part in item.split(";")]
        q = 1.0
        for param in params:
            name, _, value = param.partition("=")
            if name.strip().lower() == "q":
                q = float(value.strip()) if QVALUE.fullmatch(value.strip()) else 0.0
        if coding:
            qs[coding.lower()] = q
    return qs


def variant_for(file, accept_encoding):
    """(the file to send, its coding or None) for a client whose
    Accept-Encoding is `accept_encoding`: the first of the copies of `file`
    that it allows and that is there, else `file` itself."""
    qs = codings(accept_encoding)
    for ending, coding in COPIES:
        if qs.get(coding, qs.get("*", 0.0)) > 0 and is_plain_file(file + ending):
            return file + ending, coding
    return file, None


class Tags:
    """The ETag of each file sent: a digest of its bytes and its coding,
    worked out once and kept while the file's size and time are the same."""

    def __init__(self):
        self._known = {}  # path -> ((size, mtime in ns), tag)
        self._lock = threading.Lock()

    def of(self, path, opened, coding):
        """The ETag of `path`, open as `opened` (read from its start)."""
        info = os.fstat(opened.fileno())
        stamp = (info.st_size, info.st_mtime_ns)
        with self._lock:
            known = self._known.get(path)
        if known and known[0] == stamp:
            return known[1]
        digest = hashlib.sha256()
        for offset in range(0, info.st_size, 1 << 20):
            digest.update(os.pread(opened.fileno(), 1 << 20, offset))
        tag = '"%s-%s"' % (digest.hexdigest()[:24], coding or "identity")
        with self._lock:
            self._known[path] = (stamp, tag)
        return tag


def not_modified(headers, tag, mtime):
    """Whether a request with `headers` holds the copy whose ETag is `tag`
    and time `mtime`: If-None-Match names it (or is "*"), or, without one,
    If-Modified-Since is no earlier than its last whole second."""
    match = headers.get("If-None-Match")
    if match is not None:
        named = [part.strip().removeprefix("W/") for part in match.split(",")]
        return "*" in named or tag in named
    since = email.utils.parsedate_tz(headers.get("If-Modified-Since") or "")
    try:
        return since is not None and int(mtime) <= email.utils.mktime_tz(since)
    except (OverflowError, ValueError):
        return False  # a date no clock holds: as if there were none


def headers_for(file, size, coding, tag, mtime):
    """The headers of an answer carrying `file` as `size` bytes in `coding`
    (None: as it is), whose ETag is `tag` and time `mtime`; a 304 sends those
    but Content-Type, Content-Encoding and Content-Length."""
    kind = TYPES.get(os.path.splitext(file)[1].lower(), "application/octet-stream")
    return ([("Content-Type", kind)] + ([("Content-Encoding", coding)] if coding else []) +
            [("Content-Length", str(size))] + validators(tag, mtime))


def validators(tag, mtime):
    """The headers a 304 shares with the 200 it stands for."""
    return [("Cache-Control", "no-cache"), ("Vary", "Accept-Encoding"), ("ETag", tag),
            ("Last-Modified", email.utils.formatdate(mtime, usegmt=True))]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    """Answers GET and HEAD with the files of the server's folder."""

    protocol_version = "HTTP/1.1"
    # Until a request line is read whole: the answer to a malformed one has
    # its status line and headers (a bare body otherwise, as for HTTP/0.9).
    default_request_version = "HTTP/1.1"
    server_version = "stickgame-serve"

    def version_string(self):
        return self.server_version

    def setup(self):
        self.timeout = self.server.idle_seconds
        super().setup()

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        """Sends the file the request names, or says why not."""
        try:
            file = file_for(self.server.root, self.path)
            sent, coding = variant_for(file, self.headers.get("Accept-Encoding", ""))
            opened = open(sent, "rb")
        except Refused as refusal:
            self.send_error(refusal.status, refusal.words, headers=refusal.headers)
            return
        except OSError as error:
            self.send_error(403, "%s cannot be read: %s" % (self.path, error.strerror))
            return
        with opened:
            info = os.fstat(opened.fileno())
            tag = self.server.tags.of(sent, opened, coding)
            if not_modified(self.headers, tag, info.st_mtime):
                self.send_response(304)
                for name, value in validators(tag, info.st_mtime):
                    self.send_header(name, value)
                self.end_headers()
                return
            size = info.st_size
            self.send_response(200)
            for name, value in headers_for(file, size, coding, tag, info.st_mtime):
                self.send_header(name, value)
            self.end_headers()
            if with_body and size and self.connection.sendfile(opened, 0, size) < size:
                self.close_connection = True  # the file shrank while it was sent

    def send_error(self, code, message=None, explain=None, headers=()):
        """Answers `code` with a one-line plain-text body: the status and what
        was wrong; the connection is closed after it."""
        text = "%d %s" % (code, self.responses.get(code, ("Error",))[0])
        body = (text + (": " + message if message else "") + "\n").encode("utf-8", "replace")
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def log_message(self, format, *args):
        """Nothing per request, nor for a connection that timed out."""


class SiteServer(socketserver.ThreadingTCPServer):
    """Serves the folder `root` on 127.0.0.1 at `port`, a thread a connection."""

    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = BACKLOG

    def __init__(self, root, port, idle_seconds=IDLE_SECONDS):
        self.root = os.path.realpath(root)
        self.tags = Tags()
        self.idle_seconds = idle_seconds
        super().__init__((HOST, port), SiteHandler)

    stopping = False  # set once Ctrl+C came: connections still open end quietly

    def handle_error(self, request, client_address):
        """A connection the other end dropped, reset or left silent ends
        without a word, and so does one cut by the server stopping; any other
        fault is one line, never a traceback."""
        error = sys.exc_info()[1]
        if not self.stopping and not isinstance(error, (ConnectionError, TimeoutError)):
            print("could not answer a request from %s: %s" % (client_address[0], error),
                  file=sys.stderr)


def fail(message, code):
    """Ends the program with `message`, one sentence, on stderr."""
    print(message, file=sys.stderr)
    sys.exit(code)


def port_number(text):
    """The port `text` names; exits 2 when it is not one from 1 to 65535."""
    if not re.fullmatch(r"[0-9]{1,5}", text) or not 1 <= int(text) <= 65535:
        fail("%r is not a port: give a number from 1 to 65535, e.g. ./web.sh --port 8080" % text,
             2)
    return int(text)


def parse(args):
    """(check, port, folder) from the command line; exits 2 on a bad one."""
    check, port, folder = False, DEFAULT_PORT, None
    args = list(args)
    while args:
        arg = args.pop(0)
        if arg in ("-h", "--help"):
            print(USAGE)
            sys.exit(0)
        elif arg == "--check":
            check = True
        elif arg == "--port":
            if not args:
                fail("--port needs a number after it, e.g. --port 8080", 2)
            port = port_number(args.pop(0))
        elif arg.startswith("-") or folder is not None:
            fail("serve.py: unexpected argument %r\n%s" % (arg, USAGE), 2)
        else:
            folder = arg
    if check and folder is not None:
        fail("serve.py: --check takes no folder\n%s" % USAGE, 2)
    if not check and folder is None:
        fail("serve.py: name the folder to serve\n%s" % USAGE, 2)
    return check, port, folder


def free_port_after(port):
    """The first port after `port` that can be listened on, or None."""
    for candidate in range(port + 1, min(port + 100, 65535) + 1):
        with socket.socket() as probe:
            probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            try:
                probe.bind((HOST, candidate))
                return candidate
            except OSError:
                continue
    return None


def cannot_listen(port, error):
    """Ends the program saying why `port` cannot be listened on (exit 1)."""
    if error.errno == errno.EADDRINUSE:
        other = free_port_after(port)
        fail("port %d is in use by another program: choose another with ./web.sh --port %s" %
             (port, other or "N"), 1)
    if error.errno == errno.EACCES:
        fail("port %d is below 1024, which only root may listen on: choose another with "
             "./web.sh --port 8000" % port, 1)
    fail("cannot listen on %s port %d: %s" % (HOST, port, error.strerror), 1)


def listen(folder, port):
    """The server of `folder` listening on `port`; exits 1 when it cannot."""
    try:
        return SiteServer(folder, port)
    except OSError as error:
        cannot_listen(port, error)


def serve(folder, port):
    """Serves `folder` on `port` until Ctrl+C."""
    if not os.path.isdir(folder):
        fail("there is no folder %s to serve: ./web.sh --build builds it" % folder, 1)
    with listen(folder, port) as server:
        print("Serving http://%s:%d/ (Ctrl+C to stop)" % (HOST, port), flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            server.stopping = True
            if sys.stdout.isatty():
                print()  # the prompt starts on a line of its own, not after ^C


def main():
    # Ctrl+C stops it even when started in the background of a script, where
    # SIGINT comes in ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    check, port, folder = parse(sys.argv[1:])
    if check:
        listen(os.curdir, port).server_close()
    else:
        serve(folder, port)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
