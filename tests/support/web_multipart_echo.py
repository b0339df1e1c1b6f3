"""Answers one multipart/form-data POST on 127.0.0.1 with what Python's email parser makes of it.

usage: web_multipart_echo.py PORT_FILE
Listens on a free port, writes the port number to PORT_FILE (atomically), serves a single request
and exits (or exits after 30 seconds without one). The reply is JSON:
  {"content_type": ..., "parts": [{"name", "filename", "content_type", "data_hex"}, ...],
   "raw_parts": [hex of each part's bytes between its headers and the next boundary, ...]}
The raw parts are cut at the boundary alone, for sections whose own content type the email parser
reads as something else (a section typed "multipart/form-data" is parsed as a nested multipart).
"""

import email.parser
import email.policy
import http.server
import json
import os
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        content_type = self.headers.get("Content-Type", "")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
        parts = []
        for part in message.iter_parts():
            payload = part.get_payload(decode=True) or b""
            parts.append({
                "name": part.get_param("name", header="content-disposition"),
                "filename": part.get_filename(),
                "content_type": part.get("Content-Type"),
                "data_hex": payload.hex(),
            })
        boundary = message.get_param("boundary").encode("latin-1")
        raw_parts = []
        for segment in body.split(b"--" + boundary)[1:-1]:
            raw_parts.append(segment[segment.index(b"\r\n\r\n") + 4:-2].hex())
        reply = json.dumps({"content_type": content_type, "parts": parts, "raw_parts": raw_parts}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


def main():
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.timeout = 30
    port_file = sys.argv[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)
    server.handle_request()
    server.server_close()


if __name__ == "__main__":
    main()
