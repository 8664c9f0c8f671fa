#!/usr/bin/env python3
"""The editor's web page in headless chromium, driven only by real pointer and
key input through the browser, against the headless bench and glyfo-font:

  browser_test.py WEB-FOLDER DUMP-SCREEN GLYFO-FONT SOURCE-DIR [unittest arguments]

One browser serves every case; each case starts from a first visit unless it
tests what a visit leaves behind."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyfo_page import GlyfoPage, Tools  # noqa: E402

FOLDER, DUMP_SCREEN, FONT_TOOL, SOURCE_DIR = (os.path.abspath(path) for path in sys.argv[1:5])
SAMPLES = os.path.join(FOLDER, "samples")
EDITOR_SCREEN = os.path.join(SOURCE_DIR, "assets", "editor_screen.pcx")
GLY_LAYOUT = os.path.join(SOURCE_DIR, "tests", "e2e", "gly_layout.py")
EXPORT_FORMATS = ["png", "ttf", "colr", "bdf", "psf", "bmfont", "c", "raw"]

# Places on the editor's screen, in screen pixels.
NEW_FONT, SAVE = (276, 4), (285, 4)
LIST_DOWN, LIST_OPEN = (173, 190), (173, 81)


def swatch(k):
    """The pointer place that picks colour k (the press reads one up and left)."""
    return 14 + 11 * (k % 8) + 6, 130 + 11 * (k // 8) + 6


def cell(row, column):
    return 15 + 11 * column + 5, 25 + 11 * row + 5


def clicks(*places):
    return [("click", *place) for place in places]


# A colour picked, cells painted in two colours, colour 9's red dragged up.
DRAWING = clicks(swatch(4), cell(2, 3), cell(7, 0), swatch(9), cell(5, 6)) + [("drag", 30, 162, 80, 162)]


page = None
tools = Tools(DUMP_SCREEN, FONT_TOOL)


def setUpModule():
    global page
    page = GlyfoPage(FOLDER)


def tearDownModule():
    page.close()


def sample_names():
    return sorted(name for name in os.listdir(SAMPLES) if name.endswith(".GLY"))


class Case(unittest.TestCase):
    def setUp(self):
        page.drop_scripts()
        page.clear_downloads()
        page.page.drop_events()

    def assertLooksLikeBench(self, directory, gestures=()):
        problems = page.differences(tools.bench_picture(directory, gestures))
        self.assertEqual([], problems[:10], "%d pixels differ from the bench's picture" % len(problems))

    def chosen_download(self, name, button="download"):
        """Picks name in the page's list of fonts and presses a button, with the mouse."""
        page.click_element("#font option[value='%s']" % name)
        page.click_element("#" + button)


class Pictures(Case):
    def test_start_up_shows_the_benchs_picture(self):
        page.load()
        self.assertLooksLikeBench(SAMPLES)

    def test_a_colour_picked_cells_painted_and_a_slider_dragged_show_the_benchs_picture(self):
        page.load()
        page.gestures(DRAWING)
        self.assertLooksLikeBench(SAMPLES, DRAWING)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
