#!/usr/bin/env python3
"""An idle editor page runs no script: after start-up and after a drawing,
the browser's own metrics count no script time in 10 s.

  idle_test.py WEB-FOLDER DUMP-SCREEN GLYFO-FONT SOURCE-DIR"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyfo_page import GlyfoPage  # noqa: E402

IDLE_SECONDS = 10


def script_seconds(page):
    metrics = page.page.send("Performance.getMetrics")["metrics"]
    return {metric["name"]: metric["value"] for metric in metrics}["ScriptDuration"]


def main():
    page = GlyfoPage(os.path.abspath(sys.argv[1]))
    failures = []
    try:
        page.page.send("Performance.enable", timeDomain="threadTicks")
        page.load()
        # The metric counts this page's script: its start-up ran some.
        if script_seconds(page) <= 0:
            failures.append("(the metrics count no script at all, not even the start-up's)")
        # A press, a drag along a slider and a release: ticks run, then stop.
        for when, gestures in (("after start-up", []),
                               ("after a drawing", [("click", 20, 30), ("drag", 30, 162, 80, 162)])):
            for gesture in gestures:
                page.gesture(*gesture)
            before = script_seconds(page)
            time.sleep(IDLE_SECONDS)
            spent = script_seconds(page) - before
            print("%s: %.1f ms of script in %d s" % (when, spent * 1000, IDLE_SECONDS))
            if spent > 0:
                failures.append(when)
    finally:
        page.close()
    if failures:
        print("FAIL: the idle page ran script " + " and ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
