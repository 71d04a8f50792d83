#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# A web server for the network tests, on 127.0.0.1 at a free port: it writes
# its address to the file it is given and answers a few fixed requests until
# it is stopped.
#   GET  /hello     200 {"hello": "world"}
#   POST /echo      200 with the request's body and content type as JSON
#   GET  /moved     302 to /hello (the game follows no redirect)
#   GET  /huge      200 with 2 MB of body (more than the game keeps)
#   GET  /missing   404
import http.server
import json
import sys


class Answers(http.server.BaseHTTPRequestHandler):
    def answer(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/hello":
            self.answer(200, b'{"hello": "world"}', [("Content-Type", "application/json")])
        elif self.path == "/moved":
            self.answer(302, b"", [("Location", "/hello")])
        elif self.path == "/huge":
            self.answer(200, b"x" * (2 * 1024 * 1024))
        else:
            self.answer(404, b'{"error": "not here"}')

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        echo = {"body": body, "type": self.headers.get("Content-Type", "")}
        self.answer(200, json.dumps(echo).encode("utf-8"))

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answers)
with open(sys.argv[1] + ".part", "w") as out:
    out.write("http://127.0.0.1:%d" % server.server_address[1])
import os
os.rename(sys.argv[1] + ".part", sys.argv[1])
server.serve_forever()
