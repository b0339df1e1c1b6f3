#!/usr/bin/env python3
"""A game-server peer for the connection tests, written apart from the client's code.

Frames: i32 LE length N, then N content bytes: u16 command id, i32 index id, i16 mark, i16 error
code, body. Marked (bit 0) non-empty bodies are AES-ECB with PKCS#7 padding, done by the openssl
command line. Every frame is answered with the same command id, index id and body (encrypted again
when it came encrypted), and logged on standard output as
    frame len=<N+4> cmd=<c> index=<i> mark=<m> err=<e> body=<plain body hex>
(bodies above 1024 bytes as "<size> bytes sha256 <digest>", so that unread output stays small).
The first line printed is "peer listening tcp=<port>".

Options: --key TEXT (the shared key), --hand-over-key CMD (send the key in a plain packet with that
command id on connect), --greet-size N (on connect send one plain frame of N content bytes, command
id 4, then a plain frame "after", command id 5), --reply-error N (error code of the answers),
--lifetime SECONDS (exit after that; default 60).
"""
import argparse
import hashlib
import os
import socket
import socketserver
import struct
import subprocess
import sys
import threading

HEADER = struct.Struct("<HihH")


def aes(key, data, decrypt):
    cmd = ["openssl", "enc", "-aes-%d-ecb" % (len(key) * 8), "-K", key.hex()]
    if decrypt:
        cmd.append("-d")
    return subprocess.run(cmd, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout


def frame(cmd, index, mark, error, body):
    return struct.pack("<i", len(body) + 10) + struct.pack("<HihH", cmd, index, mark, error & 0xFFFF) + body


def read_exactly(sock, n):
    out = b""
    while len(out) < n:
        chunk = sock.recv(n - len(out))
        if not chunk:
            return None
        out += chunk
    return out


lock = threading.Lock()


def say(line):
    with lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        opts = self.server.opts
        key = opts.key.encode("utf-8") if opts.key else b""
        sock = self.request
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if opts.hand_over_key is not None:
            sock.sendall(frame(opts.hand_over_key, 0, 0, 0, key))
        if opts.greet_size is not None:
            sock.sendall(frame(4, 0, 0, 0, b"y" * (opts.greet_size - 10)) + frame(5, 0, 0, 0, b"after"))
        while True:
            head = read_exactly(sock, 4)
            if head is None:
                return
            (size,) = struct.unpack("<i", head)
            if size < 10 or size > 65536:
                say("bad length %d" % size)
                return
            content = read_exactly(sock, size)
            if content is None:
                return
            cmd, index, mark, error = HEADER.unpack(content[:10])
            body = content[10:]
            encrypted = (mark & 1) == 1 and len(body) > 0
            plain = aes(key, body, True) if encrypted else body
            shown = plain.hex() if len(plain) <= 1024 else "%d bytes sha256 %s" % (len(plain), hashlib.sha256(plain).hexdigest())
            say("frame len=%d cmd=%d index=%d mark=%d err=%d body=%s" % (size + 4, cmd, index, mark, error, shown))
            reply = aes(key, plain, False) if encrypted else plain
            sock.sendall(frame(cmd, index, 1 if encrypted else 0, opts.reply_error, reply))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--key", default="")
    p.add_argument("--hand-over-key", type=int)
    p.add_argument("--greet-size", type=int)
    p.add_argument("--reply-error", type=int, default=0)
    p.add_argument("--lifetime", type=float, default=60)
    opts = p.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.opts = opts
    threading.Timer(opts.lifetime, lambda: os._exit(0)).start()
    say("peer listening tcp=%d" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
