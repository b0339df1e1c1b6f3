#!/usr/bin/env python3
"""An IP-geolocation service for the root component's tests, on 127.0.0.1 at a free port.

Prints "peer listening http=<port>" first, then "GET <target>" for each request.
  /ph, /us     200, a JSON record of that country (countryCode "PH" or "US")
  /error       500, a JSON error record without countryCode
  /garbage     200, a body that is not JSON
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer

RECORDS = {
    "/ph": {"status": "success", "country": "Philippines", "countryCode": "PH", "city": "Manila", "lat": 14.6},
    "/us": {"status": "success", "country": "United States", "countryCode": "US", "city": "Denver", "lat": 39.7},
}


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        sys.stdout.write("GET " + self.path + "\n")
        sys.stdout.flush()
        path = self.path.split("?", 1)[0]
        if path in RECORDS:
            self.answer(200, json.dumps(RECORDS[path]).encode())
        elif path == "/error":
            self.answer(500, json.dumps({"status": "fail", "message": "quota exceeded"}).encode())
        else:
            self.answer(200, b"<html>busy</html>")

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


server = HTTPServer(("127.0.0.1", 0), Handler)
sys.stdout.write("peer listening http=%d\n" % server.server_address[1])
sys.stdout.flush()
server.serve_forever()
