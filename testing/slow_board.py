#!/usr/bin/env python3
"""A score board that answers badly, for the game's tests: every answer
comes after DELAY seconds and is garbage, except the registration, which is
a real one (so that the game goes on to upload its replay, and that upload
meets the delay too).

    slow_board.py DELAY LOG

It listens on a free port of 127.0.0.1 and prints "listening on
http://127.0.0.1:PORT"; each request is written to LOG as "METHOD PATH"
when it comes, and "answered METHOD PATH" when its answer has gone. It runs
until it is killed. DELAY 0 gives garbage at once."""
import http.server
import json
import sys
import threading
import time

DELAY = float(sys.argv[1])
LOG = sys.argv[2]
lock = threading.Lock()


def note(line):
    with lock, open(LOG, "a") as out:
        out.write(line + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        if length:
            self.rfile.read(length)
        note("%s %s" % (self.command, self.path))
        time.sleep(DELAY)
        if self.command == "POST" and self.path == "/v1/players":
            status, body = 201, json.dumps(
                {"id": "00112233aabbccdd", "key": "slow-board-key-0123456789", "name": "Slow"}
            ).encode()
        else:
            status, body = 202, b"\x00<html>\xffnot what a board says{{{[[["
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:  # the game gave up on it, or quit
            note("unheard %s %s" % (self.command, self.path))
            return
        note("answered %s %s" % (self.command, self.path))

    do_GET = answer
    do_POST = answer

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("listening on http://127.0.0.1:%d" % server.server_address[1], flush=True)
server.serve_forever()
