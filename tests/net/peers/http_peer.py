#!/usr/bin/env python3
"""An HTTP peer for the HTTP client tests, on 127.0.0.1 at a free port.

Prints "peer listening http=<port>" first, then one line per request: "<METHOD> <target>".
  GET  /api...            200, body "GET <target>"
  GET  /status/<code>     that status, body "status <code>"
  GET  /download          200 with Content-Disposition, body bytes 00 01 62 69 6e
  HEAD|GET /redirect      302, Location: /target (relative, as sent)
  HEAD|GET /plain         200
  HEAD|GET /slow          answers after 5 seconds
  POST /multipart         the body parsed by the email package: JSON {"parts": [{"disposition",
                          "content_type", "charset", "payload"}...]}
  POST /raw               200, the body back, X-Seen-Content-Type: the request's content type
  POST /form?status=N     status N (default 200), body "<content type>|<body>"
"""
import email
import email.policy
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()


def say(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        say("%s %s" % (self.command, self.path))
        path = urllib.parse.urlsplit(self.path).path
        if path == "/api":
            self.answer(200, ("GET " + self.path).encode(), [("Content-Type", "text/plain")])
        elif path.startswith("/status/"):
            code = int(path[len("/status/"):])
            self.answer(code, ("status %d" % code).encode())
        elif path == "/download":
            self.answer(200, b"\x00\x01bin", [("Content-Disposition", 'attachment; filename="a.bin"')])
        elif path == "/redirect":
            self.answer(302, b"", [("Location", "/target")])
        elif path == "/slow":
            time.sleep(5)
            self.answer(200)
        else:
            self.answer(200, b"plain")

    def do_POST(self):
        say("%s %s" % (self.command, self.path))
        split = urllib.parse.urlsplit(self.path)
        data = self.body()
        content_type = self.headers.get("Content-Type", "")
        if split.path == "/multipart":
            message = email.message_from_bytes(
                b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + data, policy=email.policy.HTTP)
            parts = [{"disposition": p.get("Content-Disposition", ""), "content_type": p.get_content_type(),
                      "charset": p.get_content_charset(), "payload": p.get_payload(decode=True).decode("utf-8")}
                     for p in (message.iter_parts() if message.is_multipart() else [])]
            self.answer(200, json.dumps({"parts": parts}).encode(), [("Content-Type", "application/json")])
        elif split.path == "/raw":
            self.answer(200, data, [("X-Seen-Content-Type", content_type)])
        elif split.path == "/form":
            status = int(urllib.parse.parse_qs(split.query).get("status", ["200"])[0])
            self.answer(status, content_type.encode() + b"|" + data)
        else:
            self.answer(404)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Timer(60, lambda: os._exit(0)).start()
    say("peer listening http=%d" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
