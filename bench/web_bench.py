#!/usr/bin/env python3
"""Measures the editor's web page in headless chromium, served from 127.0.0.1
as ./run-web.sh serves it (compressed), beside a bare canvas page
(bench/bare_canvas.html) in the same run, the pages taking turns:

  bench/web_bench.py [--before BEFORE-FOLDER] FOLDER [LEAN-FOLDER]

FOLDER is a tools/build-web folder, LEAN-FOLDER one built with --no-formats
(its sizes only); BEFORE-FOLDER, the page built from another tree, is
measured in the same rounds as a third page, to compare a change with the
tree before it. Figures: the page's start to its first painted frame (a task
queued from the next animation frame, by the page's own clock), for a first
visit and, the editor's pages only, a later one; a release on a grid cell
(the event's time stamp) to the frame painted after it; the idle page's
script time over 10 s (DevTools metrics); every file a first visit loads
before its first painted frame, as the wire carries it, and the gzip -9
sizes of the modules and their scripts (the formats' loaded when first
asked)."""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from glyfo_page import GlyfoPage  # noqa: E402

LOADS, RELEASES = int(os.environ.get("GLYFO_BENCH_LOADS", 20)), int(os.environ.get("GLYFO_BENCH_RELEASES", 60))


def gzip_size(path):
    with open(path, "rb") as file:
        return len(gzip.compress(file.read(), 9))


def sizes(folder):
    """The editor's module and script, and the formats' (loaded when first asked) where there are any."""
    said = []
    for module in ("glyfo", "glyfo-formats"):
        if os.path.exists(os.path.join(folder, module + ".wasm")):
            wasm, js = (gzip_size(os.path.join(folder, module + ending)) for ending in (".wasm", ".js"))
            said.append("%s.wasm %d + %s.js %d = %d bytes (%.0f KB)" % (module, wasm, module, js, wasm + js,
                                                                        (wasm + js) / 1024))
    return "; ".join(said)


def first_visit_files(page):
    """Every file the visit loaded before its first painted frame: (name, bytes on the wire)."""
    return page.page.evaluate(
        "[...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]"
        ".filter(e => e.responseEnd <= glyfoTimings.painted)"
        ".map(e => [e.name.replace(location.origin + '/', ''), e.encodedBodySize])")


def turn(names, round):
    """The order of round: each name takes every place in turn (the place
    matters: a page measured right after another's frame meets the frame
    clock at another phase), the rotations reversed every other time."""
    at = round % len(names)
    order = names[at:] + names[:at]
    return order if (round // len(names)) % 2 == 0 else order[::-1]


def visit(page, fresh):
    """A visit as a visitor makes one, from another page (about:blank), so
    that the time of ending the page before (the editor's own, in the
    round before) is not counted in this one's; its first painted frame."""
    page.page.send("Page.navigate", url="about:blank")
    page.page.wait_for("location.href === 'about:blank' && document.readyState === 'complete'", 10)
    page.load(fresh=fresh, settled="window.glyfoIdle === true && glyfoTimings.painted !== undefined")
    return page.page.evaluate("glyfoTimings.painted")


def median_worst(values):
    return "%.1f ms, slowest %.1f" % (statistics.median(values), max(values))


def main():
    args = sys.argv[1:]
    before = None
    if args[:1] == ["--before"]:
        before, args = os.path.abspath(args[1]), args[2:]
    folder = os.path.abspath(args[0])
    bare_folder = tempfile.mkdtemp(prefix="glyfo-bare-")
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare_canvas.html"),
                os.path.join(bare_folder, "index.html"))
    pages = {"editor": GlyfoPage(folder)}
    if before:
        pages["before"] = GlyfoPage(before)
    pages["bare canvas"] = GlyfoPage(bare_folder)
    editors = [name for name in pages if name != "bare canvas"]
    painted = {name: [] for name in pages}
    released = {name: [] for name in pages}
    later = {name: [] for name in editors}
    idle = {}
    try:
        for page in pages.values():
            page.page.send("Network.enable")
            page.page.send("Network.setCacheDisabled", cacheDisabled=True)  # a first visit fetches every file
        for name in editors:
            pages[name].page.send("Performance.enable", timeDomain="threadTicks")
        files = []
        for round in range(LOADS):
            for name in turn(list(pages), round):
                painted[name].append(visit(pages[name], fresh=True))
                if name == "editor":
                    files = first_visit_files(pages[name])
        for round in range(LOADS):
            for name in turn(editors, round):
                later[name].append(visit(pages[name], fresh=False))
        # Colour 15 picked, so that every cell painted changes the editor's
        # picture; each release on a cell not painted yet.
        for page in pages.values():
            page.load()
        for name in editors:
            pages[name].click(14 + 11 * 7 + 6, 130 + 11 + 6)
        for i in range(RELEASES):
            row, column = i % 8, (i // 8) % 8
            for name in turn(list(pages), i):
                page = pages[name]
                page.page.evaluate("glyfoTimings.releaseToPaint = null")
                page.click(15 + 11 * column + 5, 25 + 11 * row + 5)
                page.page.wait_for("glyfoTimings.releaseToPaint !== null", 10)
                released[name].append(page.page.evaluate("glyfoTimings.releaseToPaint"))
        def script_time(name):
            metrics = pages[name].page.send("Performance.getMetrics")["metrics"]
            return next(m["value"] for m in metrics if m["name"] == "ScriptDuration")
        at_rest = {name: script_time(name) for name in editors}
        time.sleep(10)
        idle = {name: (script_time(name) - at_rest[name]) * 1000 for name in editors}
    finally:
        for page in pages.values():
            page.close()
        shutil.rmtree(bare_folder, ignore_errors=True)
    for name in pages:
        print("%s: start to the first painted frame, a first visit: median %s (%d loads)"
              % (name, median_worst(painted[name]), LOADS))
    for name in editors:
        print("%s: the same, a later visit: median %s (%d loads)" % (name, median_worst(later[name]), LOADS))
    for name in pages:
        print("%s: release on a grid cell to the frame painted after it: median %s (%d releases)"
              % (name, median_worst(released[name]), RELEASES))
    for name in editors:
        print("%s against the bare canvas: first visit %.2fx, release %.2fx (medians)"
              % (name, statistics.median(painted[name]) / statistics.median(painted["bare canvas"]),
                 statistics.median(released[name]) / statistics.median(released["bare canvas"])))
    for name in editors:
        print("%s idle: %.1f ms of script in 10 s" % (name, idle[name]))
    print("a first visit loads %d files before its first painted frame, %d bytes on the wire:"
          % (len(files), sum(size for _, size in files)))
    for name, size in files:
        print("  %8d  %s" % (size, name or "index.html"))
    print("with the formats: " + sizes(folder))
    if len(args) > 1:
        print("without the formats: " + sizes(os.path.abspath(args[1])))


if __name__ == "__main__":
    main()
