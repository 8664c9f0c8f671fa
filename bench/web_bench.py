#!/usr/bin/env python3
"""Measures the editor's web page in headless chromium, served from 127.0.0.1:

  bench/web_bench.py FOLDER [LEAN-FOLDER]

FOLDER is a tools/build-web folder, LEAN-FOLDER one built with --no-formats
(its sizes only). Figures: the page's start to the editor shown (the first
frame on the canvas, from the start of the navigation, by the page's own
clock), for a first visit and a later one; a release on a grid cell to the
changed canvas (from the event's time stamp to its frame); the idle page's
script time over 10 s (DevTools metrics); glyfo.wasm and glyfo.js
gzip-compressed (gzip -9)."""
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from glyfo_page import GlyfoPage  # noqa: E402

LOADS, RELEASES = 20, 60


def gzip_size(path):
    with open(path, "rb") as file:
        return len(gzip.compress(file.read(), 9))


def sizes(folder):
    wasm, js = gzip_size(os.path.join(folder, "glyfo.wasm")), gzip_size(os.path.join(folder, "glyfo.js"))
    return "glyfo.wasm %d + glyfo.js %d = %d bytes (%.0f KB)" % (wasm, js, wasm + js, (wasm + js) / 1024)


def main():
    folder = os.path.abspath(sys.argv[1])
    page = GlyfoPage(folder)
    try:
        page.page.send("Performance.enable", timeDomain="threadTicks")
        for kind, fresh in (("first visit", True), ("later visit", False)):
            shown = []
            for _ in range(LOADS):
                page.load(fresh=fresh)
                shown.append(page.page.evaluate("glyfoTimings.shown"))
            print("start to the editor shown, %s: median %.1f ms, slowest %.1f ms (%d loads)"
                  % (kind, statistics.median(shown), max(shown), LOADS))
        # Colour 15 picked, so that every cell painted changes the picture;
        # each release on a cell not painted yet.
        page.load()
        page.click(14 + 11 * 7 + 6, 130 + 11 + 6)
        taken = []
        for i in range(RELEASES):
            row, column = i % 8, (i // 8) % 8
            page.page.evaluate("glyfoTimings.releaseToFrame = null")
            page.click(15 + 11 * column + 5, 25 + 11 * row + 5)
            taken.append(page.page.evaluate("glyfoTimings.releaseToFrame"))
        print("release on a grid cell to the changed canvas: median %.2f ms, slowest %.2f ms (%d releases)"
              % (statistics.median(taken), max(taken), RELEASES))
        metrics = lambda: {m["name"]: m["value"] for m in page.page.send("Performance.getMetrics")["metrics"]}
        before = metrics()["ScriptDuration"]
        time.sleep(10)
        print("idle page: %.1f ms of script in 10 s" % ((metrics()["ScriptDuration"] - before) * 1000))
    finally:
        page.close()
    print("with the formats: " + sizes(folder))
    if len(sys.argv) > 2:
        print("without the formats: " + sizes(os.path.abspath(sys.argv[2])))


if __name__ == "__main__":
    main()
