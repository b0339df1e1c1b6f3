#!/usr/bin/env python3
"""A static file server on 127.0.0.1 with scripted faults, for the asset package's tests.

Usage: fault_server.py ROOT [--lifetime SECONDS]
Prints "fault-server listening port=N" once it accepts connections.

GET and HEAD serve files under ROOT with Content-Length, honouring "Range: bytes=A-" (206 with
Content-Range; 416 when A is at or past the end). POST /_faults with a JSON object path -> fault
sets the faults (and empties the log); GET /_log answers the request log as JSON (method, path, range, status, sent).
A fault is an object of:
  fail_first N      the first N requests of the path answer 500
  drop_after K      the first request sends K bytes of the body and closes the connection
  stall S           the first request sends half the body, then nothing for S seconds
  corrupt           every answer has its middle byte flipped
  ignore_range      Range is ignored (200 with the whole file)
  answer_416 N      the first N ranged requests answer 416
  rate B            at most B bytes per second
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

ROOT = os.path.abspath(sys.argv[1])
LIFETIME = float(sys.argv[sys.argv.index("--lifetime") + 1]) if "--lifetime" in sys.argv else 120
lock = threading.Lock()
faults = {}
counts = {}
log = []


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, status, sent):
        with lock:
            log.append({"method": self.command, "path": urlsplit(self.path).path,
                        "range": self.headers.get("Range", ""), "status": status, "sent": sent})

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if urlsplit(self.path).path == "/_faults":
            with lock:
                faults.clear()
                counts.clear()
                del log[:]
                faults.update(json.loads(body or b"{}"))
            self.reply(200, b"ok")
        else:
            self.reply(404, b"no")

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        path = urlsplit(self.path).path
        if path == "/_log":
            with lock:
                body = json.dumps(log).encode()
            self.reply(200, body)
            return
        file = os.path.normpath(os.path.join(ROOT, path.lstrip("/")))
        if not file.startswith(ROOT + os.sep) or not os.path.isfile(file):
            self.record(404, 0)
            self.reply(404, b"not found")
            return
        data = open(file, "rb").read()
        with lock:
            fault = dict(faults.get(path, {}))
            n = counts.get(path, 0)
            counts[path] = n + 1
        if fault.get("corrupt") and data:
            mid = len(data) // 2
            data = data[:mid] + bytes([data[mid] ^ 0xFF]) + data[mid + 1:]
        if n < fault.get("fail_first", 0):
            self.record(500, 0)
            self.reply(500, b"scripted failure")
            return
        start = 0
        status = 200
        ranged = self.headers.get("Range", "")
        if ranged.startswith("bytes=") and not fault.get("ignore_range"):
            with lock:
                ranged_n = counts.get(path + "#range", 0)
                counts[path + "#range"] = ranged_n + 1
            start = int(ranged[6:].split("-")[0])
            if start >= len(data) or ranged_n < fault.get("answer_416", 0):
                self.record(416, 0)
                self.reply(416, b"", [("Content-Range", "bytes */%d" % len(data))])
                return
            status = 206
        body = data[start:]
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Accept-Ranges", "bytes")
        if status == 206:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        first = n == 0
        if first and ("drop_after" in fault or "stall" in fault):
            self.send_header("Connection", "close")
        self.end_headers()
        if self.command == "HEAD":
            self.record(status, 0)
            return
        sent = 0
        if first and "drop_after" in fault:
            part = body[:fault["drop_after"]]
            self.wfile.write(part)
            self.wfile.flush()
            self.record(status, len(part))
            self.close_connection = True
            return
        if first and "stall" in fault:
            half = body[:len(body) // 2]
            self.wfile.write(half)
            self.wfile.flush()
            time.sleep(fault["stall"])
            self.record(status, len(half))
            self.close_connection = True
            return
        rate = fault.get("rate")
        chunk = 16384 if not rate else max(1, rate // 20)
        try:
            while sent < len(body):
                piece = body[sent:sent + chunk]
                self.wfile.write(piece)
                sent += len(piece)
                if rate:
                    time.sleep(len(piece) / rate)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.record(status, sent)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
threading.Timer(LIFETIME, server.shutdown).start()
print("fault-server listening port=%d" % server.server_address[1], flush=True)
server.serve_forever()
