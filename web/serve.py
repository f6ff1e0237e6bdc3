#!/usr/bin/env python3
"""Serves a folder on localhost only, with the types a browser wants for the web build, and
each file's .br or .gz beside it (scripts/web writes them) when the browser accepts that.

    python3 web/serve.py build/web [PORT]      prints the URL, serves until stopped
      --log FILE          appends a line per request: method, path, status, encoding, bytes
      --shape MS,MBIT     as a phone's network: every response waits MS milliseconds, and all
                          of them share one link of MBIT megabits a second (web/bench.mjs)
"""

import argparse
import email.utils
import functools
import http.server
import os
import threading
import time
import urllib.parse


class Link:
    """One link all responses share: bytes go out at its rate, in the order they are asked."""

    def __init__(self, delay_s, bits_per_s):
        self.delay_s, self.rate = delay_s, bits_per_s / 8
        self.lock = threading.Lock()
        self.free_at = 0.0

    def send(self, out, data):
        chunk = 8192
        for i in range(0, len(data), chunk):
            part = data[i:i + chunk]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(part) / self.rate
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            out.write(part)


def accepted(header):
    """The content codings an Accept-Encoding header allows."""
    out = set()
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        q = 1.0
        for p in params.split(";"):
            k, _, v = p.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0
        if name and q > 0:
            out.add(name.strip().lower())
    return out


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}
    link = None
    log_file = None
    log_lock = threading.Lock()

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def serve(self, body):
        url_path = urllib.parse.urlsplit(self.path).path
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not url_path.endswith("/"):
                self.send_response(301)
                self.send_header("Location", url_path + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return self.note(301, None, 0)
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404)
            return self.note(404, None, 0)
        ctype = self.guess_type(path)
        encoding, sent = None, path
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        for name, ext in (("br", ".br"), ("gzip", ".gz")):
            if name in codings and os.path.isfile(path + ext):
                encoding, sent = name, path + ext
                break
        mtime = int(os.stat(path).st_mtime)
        if self.link:
            time.sleep(self.link.delay_s)
        since = self.headers.get("If-Modified-Since")
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= mtime:
                    self.send_response(304)
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return self.note(304, None, 0)
            except (TypeError, ValueError):
                pass
        with open(sent, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Last-Modified", self.date_time_string(mtime))
        self.end_headers()
        if body:
            try:
                if self.link:
                    self.link.send(self.wfile, data)
                else:
                    self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError):
                return self.note(499, encoding, 0)  # the browser went away (a page closed mid-download)
        self.note(200, encoding, len(data) if body else 0)

    def note(self, status, encoding, size):
        if not self.log_file:
            return
        with self.log_lock, open(self.log_file, "a") as f:
            f.write(f"{self.command} {urllib.parse.urlsplit(self.path).path} {status} {encoding or '-'} {size}\n")

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    ap = argparse.ArgumentParser(description="Serves the web build on localhost.")
    ap.add_argument("folder", nargs="?", default="build/web")
    ap.add_argument("port", nargs="?", type=int, default=8480)
    ap.add_argument("--log")
    ap.add_argument("--shape")
    args = ap.parse_args()
    attrs = {"log_file": args.log}
    if args.shape:
        ms, mbit = (float(x) for x in args.shape.split(","))
        attrs["link"] = Link(ms / 1000, mbit * 1e6)
    handler = type("ShapedHandler", (Handler,), attrs)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                             functools.partial(handler, directory=args.folder))
    server.daemon_threads = True
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
