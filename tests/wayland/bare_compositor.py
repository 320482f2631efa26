"""A compositor that answers but offers only wl_compositor and wl_shm (no
xdg_wm_base, no seat, no output): enough of the Wayland wire protocol to
announce its globals and answer each sync, on a socket in a runtime folder
of its own, served from a thread. Requests it does not know are ignored."""

import os
import socket
import struct
import tempfile
import threading

GLOBALS = (("wl_compositor", 4), ("wl_shm", 1))
DISPLAY_ID = 1
SYNC, GET_REGISTRY = 0, 1  # wl_display's requests
DELETE_ID = 1  # wl_display's event
GLOBAL = 0  # wl_registry's event
DONE = 0  # wl_callback's event


def message(sender, opcode, body):
    return struct.pack("<II", sender, (8 + len(body)) << 16 | opcode) + body


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class BareCompositor:
    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="stickgame-bare.")
        self.name = "wayland-bare"
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(os.path.join(self.runtime, self.name))
        self.listener.listen(4)
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def environment(self):
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.name}

    def serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self.answer, args=(client,), daemon=True).start()

    def answer(self, client):
        pending = b""
        with client:
            while True:
                try:
                    data = client.recv(4096)
                except OSError:
                    return
                if not data:
                    return
                pending += data
                while len(pending) >= 8:
                    sender, word = struct.unpack("<II", pending[:8])
                    size, opcode = word >> 16, word & 0xFFFF
                    if len(pending) < size:
                        break
                    body, pending = pending[8:size], pending[size:]
                    if sender == DISPLAY_ID:
                        client.sendall(self.reply(opcode, struct.unpack("<I", body[:4])[0]))

    def reply(self, opcode, new_id):
        if opcode == GET_REGISTRY:
            return b"".join(message(new_id, GLOBAL,
                                    struct.pack("<I", n + 1) + string(name) +
                                    struct.pack("<I", version))
                            for n, (name, version) in enumerate(GLOBALS))
        if opcode == SYNC:
            return (message(new_id, DONE, struct.pack("<I", 1)) +
                    message(DISPLAY_ID, DELETE_ID, struct.pack("<I", new_id)))
        return b""

    def stop(self):
        self.listener.close()
        os.unlink(os.path.join(self.runtime, self.name))
        os.rmdir(self.runtime)
