#!/usr/bin/env python3
"""Serves the web page's folder (tools/build-web) on 127.0.0.1 only, each file
gzip-compressed where the browser accepts it: the .gz beside it that
tools/build-web made, sent with Content-Encoding: gzip.

  tools/web_server.py FOLDER [PORT]     (8000 by default)

The browser suite and the benchmark serve the page through the same
handler."""
import functools
import http.server
import os
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json"}

    def accepts_gzip(self):
        codings = self.headers.get("Accept-Encoding", "")
        return any(part.split(";")[0].strip() == "gzip" and not part.replace(" ", "").endswith("q=0")
                   for part in codings.split(","))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?")[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        compressed = path + ".gz"
        if not os.path.isfile(path) or not os.path.isfile(compressed) or not self.accepts_gzip():
            return super().send_head()
        try:
            file = open(compressed, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
        self.end_headers()
        return file

    def end_headers(self):
        # The page's files change with each build: the browser asks again
        # (and the service worker keeps them for offline use).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def make_server(folder, port=0, handler=PageHandler):
    """A threading server for folder on 127.0.0.1 (port 0: a free one)."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=folder))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: web_server.py FOLDER [PORT]")
    server = make_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 8000)
    print("Glyfo in a web browser: http://127.0.0.1:%d/ (Ctrl+C stops the server)" % server.server_address[1],
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
