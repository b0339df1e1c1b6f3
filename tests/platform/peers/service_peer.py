#!/usr/bin/env python3
"""An HTTP peer for the platform-service tests, on 127.0.0.1 at a free port (or the one given).

Prints "peer listening http=<port>" first, then one JSON line per request:
  {"method", "path", "headers": {lower-case name: value}, "body": the body as text (bytes as latin-1),
   "json": the body read by json.loads or null, plus what the route adds}
Routes:
  POST /event, /event/<n>      status 200 ("/status/<code>" anywhere in the path: that status)
  POST /stall/...              never answers (the connection stays open)
  POST /me/feed                {"id": "post_1"}
  POST /me/photos              the multipart body parsed by the email package: "parts": [{"name",
                               "filename", "content_type", "payload"}] (payload latin-1), and for an
                               image part "rgba": its PNG's pixels, hex, inflated with zlib
  GET  /me?fields=id           {"id": "10000000001"}, or {"name": "no id"} with ?noid in the query
  GET  /<uid>/picture          a 3x2 PNG, 404 for the user "missing"
  POST /<path> with method=delete in the form: {"success": true}
  GET  anything else           {"path": the target}
"""
import email
import email.policy
import json
import struct
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()


def say(record):
    with lock:
        sys.stdout.write(json.dumps(record) + "\n")
        sys.stdout.flush()


def png(width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + rgba[y * width * 4:(y + 1) * width * 4] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def unpng(data):
    """Pixels of an 8-bit RGB/RGBA non-interlaced PNG as RGBA bytes."""
    pos, idat, width, height, ctype = 8, b"", 0, 0, 6
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, _, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, bpp = zlib.decompress(idat), 4 if ctype == 6 else 3
    stride, out, prev = width * bpp, bytearray(), bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            out += px if bpp == 4 else px + b"\xff"
        prev = line
    return width, height, bytes(out)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def record(self, body, **extra):
        try:
            parsed = json.loads(body.decode("utf-8"))
        except Exception:
            parsed = None
        r = {"method": self.command, "path": self.path,
             "headers": {k.lower(): v for k, v in self.headers.items()},
             "body": body.decode("latin-1"), "json": parsed}
        r.update(extra)
        say(r)

    def do_GET(self):
        self.record(b"")
        url = urllib.parse.urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        if url.path == "/me":
            self.answer(200, {"name": "no id"} if "noid" in url.query else {"id": "10000000001"})
        elif len(parts) == 2 and parts[1] == "picture":
            if parts[0] == "missing":
                self.answer(404, {"error": {"message": "no such user"}})
            else:
                self.answer(200, png(3, 2, bytes(range(24))))
        else:
            self.answer(200, {"path": self.path})

    def do_POST(self):
        if "/stall" in self.path:
            self.record(b"")
            time.sleep(3600)
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        path = urllib.parse.urlsplit(self.path).path
        ctype = self.headers.get("Content-Type", "")
        if ctype.startswith("multipart/"):
            message = email.message_from_bytes(b"Content-Type: " + ctype.encode() + b"\r\n\r\n" + body,
                                               policy=email.policy.HTTP)
            parts = []
            for part in message.iter_parts():
                payload = part.get_payload(decode=True) or b""
                entry = {"name": part.get_param("name", header="content-disposition"),
                         "filename": part.get_filename(), "content_type": part.get_content_type(),
                         "payload": payload.decode("latin-1")}
                if payload.startswith(b"\x89PNG"):
                    w, h, rgba = unpng(payload)
                    entry.update(width=w, height=h, rgba=rgba.hex())
                    del entry["payload"]
                parts.append(entry)
            self.record(b"", parts=parts)
            self.answer(200, {"id": "photo_1"})
            return
        self.record(body)
        form = urllib.parse.parse_qs(body.decode("latin-1")) if "form-urlencoded" in ctype else {}
        if "/status/" in path:
            code = int(path.split("/status/")[1].split("/")[0])
            self.answer(code, {"status": code})
        elif form.get("method") == ["delete"]:
            self.answer(200, {"success": True})
        elif path == "/me/feed":
            self.answer(200, {"id": "post_1"})
        else:
            self.answer(200, {"ok": True})


class Server(ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # clients that were killed mid-request


port = int(sys.argv[1]) if len(sys.argv) > 1 else 0
server = Server(("127.0.0.1", port), Handler)
server.daemon_threads = True
say_line = "peer listening http=%d" % server.server_address[1]
sys.stdout.write(say_line + "\n")
sys.stdout.flush()
server.serve_forever()
