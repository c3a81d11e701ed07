#!/usr/bin/env python3
"""A price source for the tests, on 127.0.0.1 only.

usage: price_server.py ANSWERS_DIR LOG_FILE

Listens on a free port of 127.0.0.1 and prints the port on the first line of standard output.
The first part of a request's path says how to answer; the last part names a file of
ANSWERS_DIR:

  /ok/NAME        the file NAME (recorded CSV)
  /404/NAME       HTTP 404
  /500/NAME       HTTP 500, every time
  /slow/NAME      the file, after 5 seconds
  /truncated/NAME a Content-Length of the whole file, then only its first half and the end
  /html/NAME      an HTML page
  /endless/NAME   CSV rows without end
  /toftp/NAME     a redirect to ftp://127.0.0.1/NAME
  /tohttps/NAME   a redirect to the same address with https://

Each request is logged as it arrives: "MONOTONIC_SECONDS PATH USER_AGENT", one line, flushed.
"""
import http.server
import os
import socketserver
import sys
import threading
import time

ANSWERS = sys.argv[1]
LOG = open(sys.argv[2], "a", buffering=1)
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out as separate writes: without this, a small answer waits
    # for the client's delayed acknowledgement.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="text/csv"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with LOG_LOCK:
            LOG.write("%.6f %s %s\n" % (time.monotonic(), self.path, self.headers.get("User-Agent", "-")))
        parts = self.path.split("?")[0].strip("/").split("/")
        kind, name = parts[0], os.path.basename(parts[-1])
        path = os.path.join(ANSWERS, name)
        body = open(path, "rb").read() if os.path.isfile(path) else b"Date,Open,High,Low,Close\n"
        try:
            if kind == "ok":
                self.answer(200, body)
            elif kind == "404":
                self.answer(404, b"not found\n", "text/plain")
            elif kind == "500":
                self.answer(500, b"server error\n", "text/plain")
            elif kind == "slow":
                time.sleep(5)
                self.answer(200, body)
            elif kind == "truncated":
                self.send_response(200)
                self.send_header("Content-Type", "text/csv")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
            elif kind == "html":
                self.answer(200, b"<!DOCTYPE html>\n<html><body>Please sign in</body></html>\n", "text/html")
            elif kind == "endless":
                self.send_response(200)
                self.send_header("Content-Type", "text/csv")
                self.end_headers()
                self.wfile.write(b"Date,Open,High,Low,Close\n")
                row = b"2023-09-12,1,2,0.5,1.5\n" * 1000
                while True:
                    self.wfile.write(row)
            elif kind in ("toftp", "tohttps"):
                self.send_response(302)
                port = self.server.server_address[1]
                where = "ftp://127.0.0.1/" if kind == "toftp" else "https://127.0.0.1:%d/ok/" % port
                self.send_header("Location", where + name)
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.answer(400, b"unknown\n", "text/plain")
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
