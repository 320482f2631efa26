"""Measures a static server of the site (a measuring tool, not a test;
timings on a shared machine are noisy):
  - a burst of 200 connections made at once, each asking for stickgame.wasm:
    the time until the last is answered whole (median and slowest of 5 bursts)
  - 1 400 connections dropped half-way through the answer (reset by the
    client): the lines the server writes to its stdout and stderr meanwhile

    serve_measure.py SITE_FOLDER [-- SERVER COMMAND]

The server command defaults to web/serve.py; "{port}" and "{site}" in it are
replaced by a free port and SITE_FOLDER, e.g. for Python's own server:
    serve_measure.py build-web/site -- python3 -m http.server {port} --bind 127.0.0.1 \\
        --directory {site}
"""

import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "..", "web", "serve.py")
REQUEST = b"GET /stickgame.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until_listening(port, process):
    for _ in range(200):
        if process.poll() is not None:
            raise RuntimeError("the server ended with exit code %d" % process.returncode)
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("the server did not listen on port %d within 10 s" % port)


def fetch(port, size, drop, start, answered):
    """One connection, once `start` is let go: the whole answer, or its first
    bytes and then a reset when `drop`."""
    start.wait()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(REQUEST)
            got = 0
            while got < (1 if drop else size):
                chunk = s.recv(65536)
                if not chunk:
                    break
                got += len(chunk)
            if drop:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            elif got >= size:
                answered.append(time.monotonic())
    except OSError:
        pass  # not answered: counted by its absence


def burst(port, size, count, drop=False):
    """Seconds from the start of `count` connections at once to the last
    answered whole, and how many were."""
    start, answered = threading.Event(), []
    threads = [threading.Thread(target=fetch, args=(port, size, drop, start, answered))
               for _ in range(count)]
    for thread in threads:
        thread.start()
    began = time.monotonic()
    start.set()
    for thread in threads:
        thread.join()
    return (max(answered) - began if answered else 0.0), len(answered)


def main():
    args = sys.argv[1:]
    site = args.pop(0)
    command = args[1:] if args[:1] == ["--"] else [sys.executable, SERVE, "--port", "{port}",
                                                    "{site}"]
    port = free_port()
    command = [part.replace("{port}", str(port)).replace("{site}", site) for part in command]
    size = os.path.getsize(os.path.join(site, "stickgame.wasm"))
    with tempfile.TemporaryFile() as out:
        server = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
        try:
            wait_until_listening(port, server)
            times = []
            for _ in range(5):
                seconds, whole = burst(port, size, 200)
                times.append(seconds)
                print("burst of 200: %d answered whole, the last after %.3f s" % (whole, seconds))
            print("burst of 200: median %.3f s, slowest %.3f s" %
                  (statistics.median(times), max(times)))
            out.seek(0, os.SEEK_END)
            before = out.tell()
            for _ in range(7):
                burst(port, size, 200, drop=True)
            time.sleep(0.5)
            out.seek(before)
            lines = out.read().count(b"\n")
            print("1 400 connections reset half-way: %d lines from the server" % lines)
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
