#!/usr/bin/env python3
"""The editor's web page in headless chromium, driven only by real pointer and
key input through the browser, against the headless PC and glyfo-font:

  browser_test.py WEB-FOLDER DUMP-SCREEN GLYFO-FONT SOURCE-DIR [unittest arguments]

One browser serves every case; each case starts from a first visit unless it
tests what a visit leaves behind."""
import base64
import contextlib
import importlib.machinery
import io
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyfo_page import ALT, CTRL, SHIFT, GlyfoPage, Tools, read_png, write_ppm  # noqa: E402

FOLDER, DUMP_SCREEN, FONT_TOOL, SOURCE_DIR = (os.path.abspath(path) for path in sys.argv[1:5])
SAMPLES = os.path.join(FOLDER, "samples")
EDITOR_SCREEN = os.path.join(SOURCE_DIR, "assets", "editor_screen.pcx")
GLY_LAYOUT = os.path.join(SOURCE_DIR, "tests", "e2e", "gly_layout.py")


def page_formats():
    """The formats the page offers, export and import, as the manual's table of
    formats (checked against glyfo-font's own table) says."""
    exports, imports = [], []
    with open(os.path.join(SOURCE_DIR, "docs", "glyfo-font.md"), encoding="utf-8") as manual:
        lines = manual.read().splitlines()
    start = lines.index(next(line for line in lines if line.startswith("| format | direction |")))
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        if line.startswith("| "):
            rows.append(line)
    heading = [cell.strip() for cell in rows[0].strip().strip("|").split("|")]
    for row in rows[1:]:
        cells = dict(zip(heading, (cell.strip() for cell in row.strip().strip("|").split("|"))))
        if "export" in cells["web page"]:
            exports.append(cells["format"])
        if "import" in cells["web page"]:
            imports.append(cells["format"])
    return exports, imports


EXPORT_FORMATS, IMPORT_FORMATS = page_formats()
gly_layout = importlib.machinery.SourceFileLoader("gly_layout", GLY_LAYOUT).load_module()

# Places on the editor's screen, in screen pixels.
NEW_FONT, SAVE, DESCRIPTION = (276, 4), (285, 4), (200, 21)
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


def level(eight_bit):
    """The 6-bit register level an 8-bit screen level shows."""
    return (eight_bit * 63 + 127) // 255


class Case(unittest.TestCase):
    def setUp(self):
        page.drop_scripts()
        page.clear_downloads()
        page.page.drop_events()
        self.work = tempfile.mkdtemp(prefix="glyfo-web-test-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def assertLooksLikeHeadless(self, directory, gestures=(), tab=None):
        """The page's picture (this tab's, or tab's) is the headless PC's after the gestures;
        where not, both pictures are written under test-pictures beside the web folder."""
        expected = tools.headless_picture(directory, gestures)
        shown = (tab or page).picture()
        problems = (tab or page).differences(expected, shown)
        if problems:
            folder = os.path.join(os.path.dirname(FOLDER), "test-pictures")
            os.makedirs(folder, exist_ok=True)
            stem = os.path.join(folder, self.id().split(".", 1)[1].replace(" ", "-"))
            write_ppm(stem + ".actual.ppm", shown)
            write_ppm(stem + ".expected.ppm", expected)
            self.fail("%d pixels differ from the headless PC's picture (both in %s.*.ppm), first %s"
                      % (len(problems), stem, problems[:10]))

    def headless_folder(self, *extra):
        """The samples and these files, as the headless PC's starting directory."""
        folder = os.path.join(self.work, "headless-in")
        os.makedirs(folder, exist_ok=True)
        for name in sample_names():
            shutil.copy(os.path.join(SAMPLES, name), folder)
        for path in extra:
            shutil.copy(path, folder)
        return folder

    def listed_fonts(self):
        return page.page.evaluate("[...document.querySelectorAll('#font option')].map(o => o.value)")

    def download(self, name):
        """Picks name in the page's list of fonts and downloads it, with the mouse."""
        page.clear_downloads()
        page.click_element("#font option[value='%s']" % name)
        page.click_element("#download")
        return page.downloaded(name)

    def dialogs_of_a_refused_reload(self):
        """A reload, every dialog it opens answered "stay": their types; the page stays."""
        page.page.dialogs, page.page.accept_dialogs = [], False
        try:
            page.page.send("Page.reload")
            page.page.wait_for("window.glyfoIdle === true")
        finally:
            page.page.accept_dialogs = True
        return [dialog["type"] for dialog in page.page.dialogs]

    def cells(self):
        """The colours of the shown glyph's 8 x 8 cells, row by row, as the page shows them,
        the arrow moved off them first."""
        page.mouse("mouseMoved", 300, 190, False)
        page.wait_idle()
        shown = page.picture()
        return [[shown[cell(r, c)[1] * 320 + cell(r, c)[0]] for c in range(8)] for r in range(8)]

    def files_said(self, opening):
        """The files the page's status names after opening ("Not stored in your browser: "), sorted."""
        status = page.status()
        self.assertTrue(status.startswith(opening), status)
        return sorted(re.split(r", ", re.match(r"([^(]*?)(?: \(|\.$)", status[len(opening):]).group(1)))

    def keep(self, name, data):
        path = os.path.join(self.work, name)
        with open(path, "wb") as file:
            file.write(data)
        return path


class Pictures(Case):
    def test_start_up_shows_the_headless_picture(self):
        page.load()
        self.assertLooksLikeHeadless(SAMPLES)

    def test_a_colour_picked_cells_painted_and_a_slider_dragged_show_the_headless_picture(self):
        page.load()
        page.gestures(DRAWING)
        self.assertLooksLikeHeadless(SAMPLES, DRAWING)


    def test_a_high_density_screen_shows_each_pixel_as_a_sharp_whole_square(self):
        # Two device pixels a CSS pixel: 700 x 500 CSS pixels hold a scale of 4 device pixels.
        page.page.send("Emulation.setDeviceMetricsOverride", width=700, height=500, deviceScaleFactor=2,
                       mobile=False)
        try:
            page.load()
            self.assertEqual([640, 400], [round(page.box[2]), round(page.box[3])])
            page.gestures(DRAWING)
            self.assertLooksLikeHeadless(SAMPLES, DRAWING)
        finally:
            page.page.send("Emulation.setDeviceMetricsOverride", width=1000, height=1000, deviceScaleFactor=1,
                           mobile=False)


    def test_a_phone_shows_the_screen_across_its_whole_width_and_zooms_for_a_finger(self):
        # 320 x 568 CSS pixels at two device pixels each: the screen at scale 2, one CSS pixel a screen pixel.
        page.page.send("Emulation.setDeviceMetricsOverride", width=320, height=568, deviceScaleFactor=2, mobile=True)
        page.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        # A phone's scroll bar, shown over the page for a while after a scroll, is none of the screen.
        page.page.send("Emulation.setScrollbarsHidden", hidden=True)
        try:
            page.load()
            self.assertEqual([320, 200], [round(page.box[2]), round(page.box[3])])
            self.assertEqual(320, page.page.evaluate("document.documentElement.scrollWidth"), "the page scrolls sideways")
            self.assertLooksLikeHeadless(SAMPLES)
            # Zoomed, a cell is 22 CSS pixels: a finger's tap paints the cell under it.
            page.click_element("#zoom")
            zoomed = page.page.evaluate(
                "(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                " return [Math.round(b.left), Math.round(b.top), b.width, b.height]; })()")
            self.assertEqual([640, 400], [round(zoomed[2]), round(zoomed[3])])
            fitted, page.box = page.box, zoomed
            taps = [swatch(4), cell(0, 0), cell(1, 1)]
            for place in taps:
                page.tap(*place)
            page.click_element("#zoom")
            page.page.wait_for("document.getElementById('screen').getBoundingClientRect().width === 320")
            page.box = page.page.evaluate(
                "(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                " return [Math.round(b.left), Math.round(b.top), b.width, b.height]; })()")
            self.assertEqual(fitted, page.box)
            # The arrow brought back to a place of the fitted screen, on the title, which does nothing.
            page.tap(100, 5)
            self.assertLooksLikeHeadless(SAMPLES, clicks(*taps, (100, 5)))
        finally:
            page.page.send("Emulation.setScrollbarsHidden", hidden=False)
            page.page.send("Emulation.setTouchEmulationEnabled", enabled=False)
            page.page.send("Emulation.setDeviceMetricsOverride", width=1000, height=1000, deviceScaleFactor=1,
                           mobile=False)

    def test_a_phones_soft_keyboard_types_a_fonts_name_through_a_field_that_holds_no_text(self):
        page.page.send("Emulation.setDeviceMetricsOverride", width=320, height=568, deviceScaleFactor=2, mobile=True)
        page.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        try:
            page.load()
            self.assertNotEqual("typing", page.page.evaluate("document.activeElement.id"))
            page.tap(*NEW_FONT)
            # The program reads a name: the hidden field has the focus, which brings up the keyboard.
            self.assertEqual("typing", page.page.evaluate("document.activeElement.id"))
            for text in ("pho", "ne"):  # as a soft keyboard sends words: text, no key of its own
                page.page.send("Input.insertText", text=text)
                page.wait_idle()
                self.assertEqual("", page.page.evaluate("document.getElementById('typing').value"))
            page.page.send("Input.dispatchKeyEvent", type="keyDown", key="Backspace", code="Backspace",
                           windowsVirtualKeyCode=8)
            page.page.send("Input.dispatchKeyEvent", type="keyUp", key="Backspace", code="Backspace",
                           windowsVirtualKeyCode=8)
            page.wait_idle()
            page.page.send("Input.insertText", text="y")
            page.wait_idle()
            page.page.send("Input.dispatchKeyEvent", type="keyDown", key="Enter", code="Enter",
                           windowsVirtualKeyCode=13, text="\r")
            page.page.send("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter", windowsVirtualKeyCode=13)
            page.wait_idle()
            self.assertIn("PHONY.GLY", self.listed_fonts())
            self.assertEqual("screen", page.page.evaluate("document.activeElement.id"))
            # The keyboard closed (the field loses the focus) halfway: the name is still read, from the keys.
            page.tap(*NEW_FONT)
            page.page.send("Input.insertText", text="kb")
            page.wait_idle()
            page.page.evaluate("document.getElementById('typing').blur()")
            page.wait_idle()
            page.type("d\r")
            self.assertIn("KBD.GLY", self.listed_fonts())
        finally:
            page.page.send("Emulation.setTouchEmulationEnabled", enabled=False)
            page.page.send("Emulation.setDeviceMetricsOverride", width=1000, height=1000, deviceScaleFactor=1,
                           mobile=False)

    def test_a_finger_is_the_left_button(self):
        taps = [swatch(4), cell(2, 3), cell(6, 1)]
        page.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        try:
            page.load()
            for place in taps:
                page.tap(*place)
        finally:
            page.page.send("Emulation.setTouchEmulationEnabled", enabled=False)
        self.assertLooksLikeHeadless(SAMPLES, clicks(*taps))


class Files(Case):
    def test_a_new_font_typed_drawn_and_saved_is_there_after_a_reload(self):
        page.load()
        page.click(*NEW_FONT)
        page.type("webfont\r")
        page.gestures(DRAWING)
        shown = page.picture()
        page.click(*DESCRIPTION)
        page.type("\b" * 21 + "Made in a page\r")
        page.click(*SAVE)
        # Saved means stored: the page says idle only once IndexedDB holds it.
        page.load(fresh=False, reload=True)
        self.assertEqual(sample_names() + ["WEBFONT.GLY"], self.listed_fonts())
        # ".", "..", the samples, then WEBFONT.GLY: down to it, open it, on to glyph 1.
        again = clicks(*[LIST_DOWN] * (len(sample_names()) + 2), LIST_OPEN, (110, 106))
        page.gestures(again)
        saved = self.keep("WEBFONT.GLY", self.download("WEBFONT.GLY"))
        self.assertLooksLikeHeadless(self.headless_folder(saved), again)
        # The file by the format's own offsets: the cells and the dragged colour 9.
        r, g, b = shown[cell(5, 6)[1] * 320 + cell(5, 6)[0]]
        layout = subprocess.run([sys.executable, GLY_LAYOUT, saved, EDITOR_SCREEN, "Made in a page",
                                 "1,2,3=4 1,7,0=4 1,5,6=9", "9=%d,%d,%d" % (level(r), level(g), level(b))],
                                capture_output=True, text=True)
        self.assertEqual(0, layout.returncode, layout.stdout)
        self.assertNotEqual((level(r), level(g), level(b)), (21, 21, 63), "the slider did not change colour 9")

    def test_an_upload_is_listed_and_loads(self):
        page.load()
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            mine = bytearray(file.read())
        mine[:22] = b"Uploaded from my disk "
        mine[26 + 16 * 8] ^= 0x55  # glyph 1's top rows
        path = self.keep("mine.gly", bytes(mine))
        page.choose_files("#upload", [path])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Uploaded')")
        page.wait_idle()
        self.assertIn("MINE.GLY", page.status())
        self.assertEqual(sample_names() + ["MINE.GLY"], self.listed_fonts())
        self.assertEqual(bytes(mine), page.stored("MINE.GLY"))
        # The editor lists it at once, as at a start with it there; down to it, open it.
        folder = self.headless_folder(self.keep("MINE.GLY", bytes(mine)))
        self.assertLooksLikeHeadless(folder)
        steps = clicks(*[LIST_DOWN] * (len(sample_names()) + 2), LIST_OPEN, (110, 106))
        page.gestures(steps)
        self.assertLooksLikeHeadless(folder, steps)
        self.assertEqual(bytes(mine), self.download("MINE.GLY"))

    def test_a_font_chosen_in_the_pages_list_opens_in_the_editor_as_its_own_list_opens_it(self):
        page.load()
        page.click_element("#font option[value='LIGHT.GLY']")
        page.wait_idle()
        self.assertEqual("LIGHT.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        self.assertEqual("", page.status(), "the page says something of a choice the editor took")
        # ".", "..", EMBER.GLY, LIGHT.GLY
        self.assertLooksLikeHeadless(SAMPLES, clicks(LIST_DOWN, LIST_DOWN, LIST_DOWN, LIST_OPEN))

    def test_a_font_chosen_while_the_editor_reads_a_description_is_refused_said_and_can_be_chosen_again(self):
        page.load()
        page.click(*DESCRIPTION)
        page.click_element("#font option[value='LIGHT.GLY']")
        page.wait_idle()
        self.assertEqual("The editor is reading a name or a description: press Enter there first, then choose the "
                         "font again.", page.status())
        self.assertEqual("Glyfo", page.page.evaluate("document.title"))
        # The description left as it was (Enter, with the keys back on the canvas), the same font chosen
        # again opens.
        page.click(100, 5)
        page.type("\r")
        page.click_element("#font option[value='LIGHT.GLY']")
        page.wait_idle()
        self.assertEqual("LIGHT.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))

    def test_an_upload_over_a_font_keeps_the_old_bytes_as_its_bak_and_says_so(self):
        page.load()
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            original = file.read()
        mine = bytearray(original)
        mine[:22] = b"Mine, over the sample "
        page.choose_files("#upload", [self.keep("ember.gly", bytes(mine))])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Uploaded')")
        page.wait_idle()
        self.assertIn("EMBER.GLY it replaces is kept as EMBER.BAK", page.status())
        self.assertEqual(bytes(mine), page.stored("EMBER.GLY"))
        self.assertEqual(original, page.stored("EMBER.BAK"))

    def test_only_files_with_the_fonts_sizes_and_mark_upload(self):
        page.load()
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            colour = file.read()
        mono = colour[:25] + b"\0" + bytes(800)
        cases = {"short.gly": colour[:100], "unmarked.gly": colour[:22] + b"FNX" + colour[25:],
                 "moderow.gly": colour[:25] + b"\0" + colour[26:], "colourless.gly": mono[:25] + b"\1" + mono[26:],
                 "longer.gly": colour + b"\0"}
        for name, data in cases.items():
            with self.subTest(name=name):
                page.page.evaluate("document.getElementById('status').textContent = ''")
                page.choose_files("#upload", [self.keep(name, data)])
                page.page.wait_for("document.getElementById('status').textContent !== ''")
                page.wait_idle()
                self.assertEqual("Not uploaded: %s is no .GLY font (one is 826 or 12,874 bytes with FNT after its "
                                 "description); Import converts other fonts." % name, page.status())
                self.assertEqual(sample_names(), self.listed_fonts())
        # A Mono font of its own size is one.
        page.choose_files("#upload", [self.keep("mono.gly", mono)])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Uploaded')")
        page.wait_idle()
        self.assertEqual(mono, page.stored("MONO.GLY"))

    def test_a_file_of_50_mb_is_refused_and_none_of_it_held(self):
        page.load()
        huge = os.path.join(self.work, "huge.gly")
        with open(huge, "wb") as file:
            file.truncate(50 * 1024 * 1024)

        def held():
            """The bytes the page's script holds, its arrays' contents included, once collected."""
            page.page.send("HeapProfiler.collectGarbage")
            usage = page.page.send("Runtime.getHeapUsage")
            return usage["usedSize"] + usage["backingStorageSize"]
        before = held()
        page.choose_files("#upload", [huge])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Not uploaded')")
        page.wait_idle()
        self.assertIn("huge.gly is no .GLY font", page.status())
        self.assertEqual(sample_names(), self.listed_fonts())
        self.assertLess(held() - before, 1024 * 1024)

    def overview(self):
        """The page's overview as its canvas holds it: rows of (r, g, b)."""
        width, height, data = page.page.evaluate(
            "(() => { const c = document.getElementById('glyphs');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " return [c.width, c.height, Array.from(d)]; })()")
        return [[tuple(data[(y * width + x) * 4:(y * width + x) * 4 + 3]) for x in range(width)] for y in range(height)]

    def test_the_overview_shows_every_glyph_of_the_loaded_font_and_a_click_steps_there(self):
        page.load()
        load = clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN)  # ".", "..", EMBER.GLY
        page.gestures(load)
        # The font's own pixels through its palette: glyph g's row r is its
        # record (16 bytes, two pixels a byte, high half first) after the header.
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            font = file.read()
        palette = [tuple((font[12826 + 3 * i + k] * 255 + 31) // 63 for k in range(3)) for i in range(16)]
        shown = self.overview()
        problems = []
        for glyph in range(100):
            left, top = 5 + 10 * (glyph % 10), 5 + 10 * (glyph // 10)
            for r in range(8):
                record = 26 + (glyph * 8 + r) * 16
                for c in range(8):
                    value = font[record + c // 2] >> (4 if c % 2 == 0 else 0) & 15
                    if shown[top + r][left + c] != palette[value]:
                        problems.append("glyph %d, row %d, column %d" % (glyph, r, c))
        self.assertEqual([], problems[:10], "%d pixels of the overview differ from the font" % len(problems))

        # Glyph 42 (K) clicked: the screen as 42 presses on the next-glyph arrow leave it.
        scale = page.page.evaluate("document.getElementById('glyphs').getBoundingClientRect().width / 108")
        page.click_element("#glyphs", ((25 + 4) * scale, (45 + 4) * scale))
        page.wait_idle()
        self.assertLooksLikeHeadless(SAMPLES, load + clicks(*[(111, 106)] * 42))

    def test_the_sample_line_draws_what_the_font_has_as_glyfo_font_renders_it(self):
        page.load()
        page.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN))  # ".", "..", EMBER.GLY
        # The font's glyphs run from "!" to code page 437's "ä": its last five are Ç ü é â ä.
        for text in ("Çüéâä !~", "Ça über café"):
            with self.subTest(text=text):
                page.click_element("#sample")
                page.key("a", "KeyA", 65, "a", modifiers=CTRL)
                page.page.send("Input.insertText", text=text)
                page.wait_idle()
                rendered = os.path.join(self.work, "sample.png")
                run = tools.convert("render", os.path.join(SAMPLES, "EMBER.GLY"), text, "-o", rendered, "--force")
                self.assertEqual(0, run.returncode, run.stderr)
                with open(rendered, "rb") as file:
                    width, height, expected = read_png(file.read())
                self.assertEqual((8 * len(text), 8), (width, height))
                # The field's first line starts 6 pixels in, 110 down.
                shown = [row[6:6 + width] for row in self.overview()[110:110 + height]]
                self.assertTrue(expected == shown, "the sample line is not the text as glyfo-font renders it")

    def test_the_font_a_save_writes_names_the_page_and_is_chosen_and_unsaved_work_asks_before_leaving(self):
        page.load()
        self.assertEqual("Glyfo", page.page.evaluate("document.title"))
        page.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN))  # ".", "..", EMBER.GLY
        self.assertEqual("EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        self.assertEqual("EMBER.GLY", page.page.evaluate("document.getElementById('font').value"))
        page.gestures(clicks(swatch(4), cell(0, 0)))
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        self.assertEqual(["beforeunload"], self.dialogs_of_a_refused_reload())
        # Saved, it leaves without a question.
        page.click(*SAVE)
        self.assertEqual("EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        page.page.dialogs = []
        page.load(fresh=False, reload=True)
        self.assertEqual([], page.page.dialogs)

    def test_every_font_of_the_directory_downloads_byte_for_byte(self):
        page.load()
        for name in sample_names():
            with open(os.path.join(SAMPLES, name), "rb") as file:
                self.assertEqual(file.read(), self.download(name), name)

    def test_keys_reach_the_program_as_the_pc_keyboard_gives_them(self):
        # In a name, an arrow or editing key types the character of its scan
        # code (up: H, Delete: S, keypad 8 without Num Lock: H); keypad 4 with
        # Num Lock types 4, and Shift+keypad 6 with it is the right arrow (M);
        # Ctrl+K and Alt+Q type nothing a name takes; Shift+2 types what the
        # layout says.
        page.load()
        page.click(*NEW_FONT)
        page.type("k")
        page.key("ArrowUp", "ArrowUp", 38)
        page.key("Delete", "Delete", 46)
        page.key("ArrowUp", "Numpad8", 104)
        page.key("4", "Numpad4", 100, "4")
        page.key("ArrowRight", "Numpad6", 102, modifiers=SHIFT)
        page.key("k", "KeyK", 75, "k", modifiers=CTRL)
        page.key("q", "KeyQ", 81, "q", modifiers=ALT)
        page.key("@", "Digit2", 50, "@", modifiers=SHIFT)
        page.type("\r")
        self.assertEqual(sorted(sample_names() + ["KHSH4M@.GLY"]), self.listed_fonts())

    def test_leaving_the_page_while_a_name_is_typed_ends_the_program_with_code_0(self):
        page.load()
        page.page.evaluate("sessionStorage.removeItem('glyfo-exit-code')")
        page.click(*NEW_FONT)
        page.type("ab")
        page.load(fresh=False, reload=True)
        self.assertEqual("0", page.page.evaluate("sessionStorage.getItem('glyfo-exit-code')"))
        self.assertEqual(sample_names(), self.listed_fonts())


class Keys(Case):
    def test_tab_moves_through_the_canvas_and_every_control_of_the_page(self):
        page.load()
        controls = page.page.evaluate(
            "[...document.querySelectorAll('canvas[tabindex], select, button, input')]"
            ".filter(e => e.checkVisibility() && !e.disabled && e.tabIndex >= 0).map(e => e.id || e.dataset.format)")
        self.assertIn("screen", controls)
        page.page.evaluate("document.activeElement.blur()")
        reached, rings = [], []
        for _ in controls:
            page.key("Tab", "Tab", 9)
            reached.append(page.page.evaluate("document.activeElement.id || document.activeElement.dataset.format"))
            if reached[-1] == "screen":
                rings.append(page.page.evaluate("getComputedStyle(document.activeElement).outlineStyle"))
        self.assertEqual(controls, reached)
        self.assertEqual(["solid"], rings, "the canvas shows no focus")
        # Shift+Tab goes back, and keys reach the program again once the canvas has focus.
        for _ in controls[controls.index("screen") + 1:]:
            page.key("Tab", "Tab", 9, modifiers=SHIFT)
        self.assertEqual("screen", page.page.evaluate("document.activeElement.id"))
        page.click(*NEW_FONT)
        page.type("tabbed\r")
        self.assertIn("TABBED.GLY", self.listed_fonts())

    def test_alt_r_rotates_and_alt_i_inverts_as_ctrl_r_and_ctrl_n_do(self):
        page.load()
        page.click(*NEW_FONT)
        page.type("turn\r")
        page.gestures(clicks(swatch(1), cell(0, 0)))
        before = page.page.evaluate("performance.timeOrigin")
        empty, ink = self.cells()[7][7], self.cells()[0][0]
        self.assertNotEqual(empty, ink)
        page.key("r", "KeyR", 82, "r", modifiers=ALT)
        turned = [[empty] * 8 for _ in range(8)]
        turned[0][7] = ink
        self.assertEqual(turned, self.cells())
        page.key("i", "KeyI", 73, "i", modifiers=ALT)
        inverted = [[ink] * 8 for _ in range(8)]
        inverted[0][7] = empty
        self.assertEqual(inverted, self.cells())
        # Ctrl+N, where the browser lets it through, inverts as in the window.
        page.key("n", "KeyN", 78, "n", modifiers=CTRL)
        self.assertEqual(turned, self.cells())
        self.assertEqual(before, page.page.evaluate("performance.timeOrigin"), "the browser acted on the key")

    def test_ctrl_c_and_ctrl_v_use_the_browsers_clipboard_as_text_art(self):
        page.page.send("Browser.grantPermissions", origin=page.server.origin,
                       permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page.load()
        page.click(*NEW_FONT)
        page.type("clip\r")
        page.gestures(clicks(swatch(4), cell(0, 0)))
        page.key("c", "KeyC", 67, "c", modifiers=CTRL)
        art = page.page.evaluate("navigator.clipboard.readText()")
        self.assertEqual("40000000\n" + "00000000\n" * 7, art.replace("\r\n", "\n").rstrip("\n") + "\n")
        # Text art another program put there lands in the next glyph.
        page.click(111, 106)
        empty = self.cells()[0][0]
        page.page.evaluate("navigator.clipboard.writeText('#......#\\n' + '........\\n'.repeat(6) + '#......#\\n')")
        page.key("v", "KeyV", 86, "v", modifiers=CTRL)
        shown = self.cells()
        ink = shown[0][0]
        self.assertNotEqual(empty, ink)
        corners = [[ink if (r, c) in ((0, 0), (0, 7), (7, 0), (7, 7)) else empty for c in range(8)] for r in range(8)]
        self.assertEqual(corners, shown)


    def test_ctrl_v_pastes_the_editors_own_copy_where_the_browser_keeps_its_clipboard_closed(self):
        for permission in ("clipboard-read", "clipboard-write"):
            page.page.send("Browser.setPermission", permission={"name": permission}, setting="denied",
                           origin=page.server.origin)
        self.addCleanup(page.page.send, "Browser.resetPermissions")
        page.load()
        self.assertEqual("refused", page.page.evaluate(
            "navigator.clipboard.readText().then(() => 'read', () => 'refused')"))
        page.click(*NEW_FONT)
        page.type("closed\r")
        page.gestures(clicks(swatch(4), cell(0, 0), cell(7, 7)))
        copied = self.cells()
        page.key("c", "KeyC", 67, "c", modifiers=CTRL)
        page.click(111, 106)
        self.assertNotEqual(copied, self.cells())
        page.key("v", "KeyV", 86, "v", modifiers=CTRL)
        self.assertEqual(copied, self.cells())


class Conversions(Case):
    def native(self, name, *args):
        """glyfo-font's own outputs for a copy of a sample font, name by name."""
        folder = os.path.join(self.work, "native")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(os.path.join(SAMPLES, name), folder)
        run = tools.convert(*args, cwd=folder)
        outputs = {}
        for made in sorted(os.listdir(folder)):
            if made != name:
                with open(os.path.join(folder, made), "rb") as file:
                    outputs[made] = file.read()
        return run, outputs

    def export(self, format):
        """A click on the format's export button, until the page says how it went."""
        page.page.evaluate("document.getElementById('status').textContent = ''")
        page.click_element("#export button[data-format='%s']" % format)
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Export')")

    def exported(self, expected, format, stem="EMBER"):
        """The files one export downloaded, by name: one file as it is, several from their one zip."""
        if len(expected) == 1:
            name = next(iter(expected))
            return {name: page.downloaded(name)}
        bundle = "%s-%s.zip" % (stem, format)
        with zipfile.ZipFile(io.BytesIO(page.downloaded(bundle))) as archive:
            self.assertIsNone(archive.testzip())
            return {name: archive.read(name) for name in archive.namelist()}

    def test_each_export_equals_glyfo_fonts_output(self):
        page.load()
        self.assertEqual(EXPORT_FORMATS, page.page.evaluate(
            "[...document.querySelectorAll('#export button')].map(b => b.dataset.format)"))
        for format in EXPORT_FORMATS:
            with self.subTest(format=format):
                # A page load for each: Chrome holds back a page's downloads after the first ten or so.
                page.load()
                page.click_element("#font option[value='EMBER.GLY']")
                run, expected = self.native("EMBER.GLY", "export", "EMBER.GLY", "--to", format)
                self.assertEqual(0, run.returncode, run.stderr)
                page.clear_downloads()
                self.export(format)
                self.assertEqual(expected, self.exported(expected, format))
                self.assertEqual(1, len(os.listdir(page.downloads)), "one download an export")
                self.assertTrue(page.status().startswith("Exported " + " and ".join(sorted(expected))), page.status())
                for line in run.stderr.splitlines():
                    self.assertIn(line, page.status())

    def test_the_scale_reaches_the_formats_that_take_one(self):
        for format, scale in (("png", "3"), ("bmfont", "2")):
            with self.subTest(format=format):
                page.load()
                page.click_element("#font option[value='EMBER.GLY']")
                page.click_element("#scale")
                page.key("a", "KeyA", 65, "a", modifiers=CTRL)
                page.type(scale)
                run, expected = self.native("EMBER.GLY", "export", "EMBER.GLY", "--to", format, "--scale", scale)
                self.assertEqual(0, run.returncode, run.stderr)
                page.clear_downloads()
                self.export(format)
                self.assertEqual(expected, self.exported(expected, format))

    def test_colour_only_formats_are_offered_for_colour_fonts_only(self):
        page.load()
        colour_only = page.page.evaluate(
            "[...document.querySelectorAll('#export button')].filter(b => b.title.includes('Colour font'))"
            ".map(b => b.dataset.format)")
        self.assertIn("colr", colour_only)
        for font, offered in (("LIGHT.GLY", False), ("EMBER.GLY", True)):
            page.click_element("#font option[value='%s']" % font)
            for format in colour_only:
                self.assertEqual(offered, not page.page.evaluate(
                    "document.querySelector(\"#export button[data-format='%s']\").disabled" % format), font)

    def test_an_export_glyfo_font_refuses_shows_its_message(self):
        page.load()
        page.click(*NEW_FONT)
        page.type("blank\r")
        folder = os.path.join(self.work, "native")
        os.makedirs(folder)
        self.keep(os.path.join("native", "BLANK.GLY"), self.download("BLANK.GLY"))
        run = tools.convert("export", "BLANK.GLY", "--to", "ttf", cwd=folder)
        self.assertNotEqual(0, run.returncode)
        page.clear_downloads()
        self.export("ttf")
        self.assertEqual("Export failed: " + " ".join(run.stderr.splitlines()), page.status())
        self.assertEqual([], os.listdir(page.downloads))

    def test_download_and_export_say_when_the_editor_holds_unsaved_changes(self):
        page.load()
        page.click_element("#font option[value='EMBER.GLY']")
        page.wait_idle()
        page.gestures(clicks(swatch(4), cell(0, 0)))
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        for control in ("#download", "#export button[data-format='psf']"):
            page.page.evaluate("document.getElementById('status').textContent = ''")
            page.click_element(control)
            page.page.wait_for("document.getElementById('status').textContent !== ''")
            self.assertIn("The editor holds changes of EMBER.GLY not saved yet", page.status())
        page.click(*SAVE)
        page.click_element("#download")
        self.assertEqual("Downloaded EMBER.GLY.", page.status())

    def test_an_import_makes_the_font_glyfo_font_makes(self):
        page.load()
        offered = page.page.evaluate("document.getElementById('import').closest('label').textContent").lower()
        for format in IMPORT_FORMATS:
            self.assertIn(format, offered)
        run, outputs = self.native("EMBER.GLY", "export", "EMBER.GLY", "--to", "psf")
        psf = self.keep("conv.psf.gz", subprocess.run(["gzip", "-9c"], input=outputs["EMBER.psf"],
                                                      capture_output=True, check=True).stdout)
        native = subprocess.run([FONT_TOOL, "import", "conv.psf.gz", "-o", "CONV.GLY"], cwd=self.work,
                                capture_output=True, text=True)
        self.assertEqual(0, native.returncode, native.stderr)
        page.choose_files("#import", [psf])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Import')")
        page.wait_idle()
        self.assertTrue(page.status().startswith("Imported conv.psf.gz as CONV.GLY"), page.status())
        self.assertEqual(sorted(sample_names() + ["CONV.GLY"]), self.listed_fonts())
        # The editor lists it at once, as at a start with it there.
        self.assertLooksLikeHeadless(self.headless_folder(os.path.join(self.work, "CONV.GLY")))
        with open(os.path.join(self.work, "CONV.GLY"), "rb") as file:
            self.assertEqual(file.read(), self.download("CONV.GLY"))

    def test_an_import_over_a_font_keeps_the_old_bytes_as_its_bak_and_says_so(self):
        page.load()
        with open(os.path.join(SAMPLES, "LIGHT.GLY"), "rb") as file:
            original = file.read()
        run, outputs = self.native("EMBER.GLY", "export", "EMBER.GLY", "--to", "psf")
        self.keep("light.psf", outputs["EMBER.psf"])
        native = subprocess.run([FONT_TOOL, "import", "light.psf", "-o", "LIGHT.GLY"], cwd=self.work,
                                capture_output=True, text=True)
        self.assertEqual(0, native.returncode, native.stderr)
        page.choose_files("#import", [os.path.join(self.work, "light.psf")])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Import')")
        page.wait_idle()
        self.assertTrue(page.status().startswith(
            "Imported light.psf as LIGHT.GLY (the LIGHT.GLY it replaces is kept as LIGHT.BAK)."), page.status())
        with open(os.path.join(self.work, "LIGHT.GLY"), "rb") as file:
            self.assertEqual(file.read(), page.stored("LIGHT.GLY"))
        self.assertEqual(original, page.stored("LIGHT.BAK"))

    def test_a_failed_import_shows_glyfo_fonts_message_and_makes_nothing(self):
        page.load()
        broken = self.keep("broken.bdf", b"STARTFONT 2.1\nFONT -broken\nSIZE 8 75 75\nCHARS 1\nSTARTCHAR A\n")
        native = subprocess.run([FONT_TOOL, "import", "broken.bdf", "-o", "BROKEN.GLY"], cwd=self.work,
                                capture_output=True, text=True)
        self.assertNotEqual(0, native.returncode)
        page.choose_files("#import", [broken])
        page.page.wait_for("document.getElementById('status').textContent.startsWith('Import')")
        page.wait_idle()
        self.assertEqual("Import failed: " + " ".join(native.stderr.splitlines()), page.status())
        self.assertEqual(sample_names(), self.listed_fonts())
        self.assertIsNone(page.stored("BROKEN.GLY"))
        # The editor, reading its directory again, finds what the headless PC finds.
        page.click(*LIST_OPEN)
        self.assertLooksLikeHeadless(SAMPLES, clicks(LIST_OPEN))


# Faults of the browser's storage, made before the page's own script runs.
REFUSED_OPEN = """
IDBFactory.prototype.open = function () {
  const request = { error: new DOMException("refused by the test", "UnknownError") };
  setTimeout(() => request.onerror && request.onerror.call(request, { target: request, preventDefault() {} }));
  return request;
};"""
# While window.storageFull is set, a put fails as a full disk makes it fail,
# and the browser closes the database's connection as Chromium does then.
FULL_STORE = """
const put = IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put = function (...args) {
  if (window.storageFull) {
    this.transaction.db.close();
    throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
  }
  return put.apply(this, args);
};"""
# IndexedDB's opening held back until the test calls releaseDatabase(), as
# a slow disk holds it; every open asked meanwhile then goes ahead.
HELD_OPEN = """
const open = IDBFactory.prototype.open;
const waiting = [];
IDBFactory.prototype.open = function (...args) {
  const held = { result: null, error: null };
  waiting.push(() => {
    const real = open.apply(this, args);
    for (const kind of ["upgradeneeded", "success", "error", "blocked"]) {
      real["on" + kind] = event => {
        try { held.result = real.result; } catch (failed) { held.error = real.error; }
        if (held["on" + kind]) held["on" + kind].call(held, event);
      };
    }
  });
  return held;
};
window.databaseAsked = () => waiting.length;
window.releaseDatabase = () => {
  IDBFactory.prototype.open = open;
  waiting.splice(0).forEach(go => go());
};"""
# The browser's answer to the page's request to keep its storage.
PERSIST = """
window.persistAsked = 0;
navigator.storage.persist = async () => { window.persistAsked += 1; return %s; };"""


class Storage(Case):
    def test_storage_that_will_not_open_is_said_and_the_editor_runs_on_a_directory_of_the_page(self):
        page.before_start(REFUSED_OPEN)
        page.load()
        self.assertIn("storage could not be opened", page.status())
        self.assertIn("refused by the test", page.status())
        self.assertLooksLikeHeadless(SAMPLES)
        page.page.dialogs = []
        page.load(fresh=False, reload=True)
        self.assertEqual([], page.page.dialogs)
        # A font made now is the page's: listed and downloadable, then gone with the page,
        # so leaving asks first.
        page.click(*NEW_FONT)
        page.type("temp\r")
        self.assertEqual(sorted(sample_names() + ["TEMP.GLY"]), self.listed_fonts())
        self.assertEqual(12874, len(self.download("TEMP.GLY")))
        self.assertEqual(["beforeunload"], self.dialogs_of_a_refused_reload())
        page.load(fresh=False, reload=True)
        self.assertEqual(sample_names(), self.listed_fonts())

    def test_a_store_that_fails_names_the_file_keeps_the_copy_before_and_tries_again(self):
        page.before_start(FULL_STORE)
        page.load()
        page.click(*NEW_FONT)
        page.type("keep\r")
        created = self.download("KEEP.GLY")
        self.assertEqual(created, page.stored("KEEP.GLY"))

        page.page.evaluate("window.storageFull = true")
        page.gestures(clicks(swatch(4), cell(2, 3), SAVE))
        self.assertEqual(["KEEP.BAK", "KEEP.GLY"], self.files_said("Not stored in your browser: "))
        self.assertIn("(The quota has been exceeded.)", page.status())
        self.assertEqual(created, page.stored("KEEP.GLY"))
        # Leaving now would lose the save: the browser asks first, and staying keeps the page.
        self.assertEqual(["beforeunload"], self.dialogs_of_a_refused_reload())
        # The editor goes on; the next save stores the file.
        page.page.evaluate("window.storageFull = false")
        page.gestures(clicks(cell(4, 4), SAVE))
        self.assertEqual(["KEEP.BAK", "KEEP.GLY"], self.files_said("Stored in your browser: "))
        saved = self.download("KEEP.GLY")
        self.assertNotEqual(created, saved)
        self.assertEqual(saved, page.stored("KEEP.GLY"))
        page.load(fresh=False, reload=True)
        self.assertEqual(saved, self.download("KEEP.GLY"))

    def test_the_browsers_own_quota_full_then_freed_stores_what_waited(self):
        # The browser's quota for the page made one byte: the first visit's samples cannot be stored.
        page.page.send("Storage.overrideQuotaForOrigin", origin=page.server.origin, quotaSize=1)
        self.addCleanup(page.page.send, "Storage.overrideQuotaForOrigin", origin=page.server.origin)
        page.load()
        # The person is told of their fonts only, not of the empty file the editor makes at its start.
        self.assertEqual(sample_names(), self.files_said("Not stored in your browser: "))
        self.assertIsNone(page.stored("EMBER.GLY"))
        # A font made now cannot be stored either: leaving would lose it, so the browser asks first.
        page.click(*NEW_FONT)
        page.type("held\r")
        self.assertEqual(sorted(sample_names() + ["HELD.GLY"]), self.files_said("Not stored in your browser: "))
        held = self.download("HELD.GLY")
        self.assertEqual(["beforeunload"], self.dialogs_of_a_refused_reload())
        # Room again: the next change stores it all.
        page.page.send("Storage.overrideQuotaForOrigin", origin=page.server.origin)
        page.click(*NEW_FONT)
        page.type("freed\r")
        # What waited is said stored (the new font, stored after it, is no news).
        self.assertEqual(sorted(sample_names() + ["HELD.GLY"]), self.files_said("Stored in your browser: "))
        made = self.download("FREED.GLY")
        page.load(fresh=False, reload=True)
        self.assertEqual(sorted(sample_names() + ["FREED.GLY", "HELD.GLY"]), self.listed_fonts())
        self.assertEqual(held, self.download("HELD.GLY"))
        self.assertEqual(made, self.download("FREED.GLY"))

    def test_the_page_asks_for_lasting_storage_and_says_when_the_browser_will_not_promise_it(self):
        note = "document.getElementById('storage-note')"
        for granted in (False, True):
            with self.subTest(granted=granted):
                page.drop_scripts()
                page.before_start(PERSIST % ("true" if granted else "false"))
                page.load()
                page.page.wait_for("window.persistAsked === 1")
                page.wait_idle()
                text = page.page.evaluate(note + ".textContent")
                if granted:
                    # A first visit may be a private window's, which no browser tells; a later visit is none.
                    self.assertEqual("If this is a private window, it forgets this page's fonts when it closes: "
                                     "download the fonts you want to keep.", text)
                    page.load(fresh=False, reload=True)
                    page.page.wait_for("window.persistAsked === 1")
                    page.wait_idle()
                    self.assertEqual("", page.page.evaluate(note + ".textContent"))
                else:
                    self.assertIn("may clear them when space runs short", text)
                    self.assertIn("a private window forgets them", text)
                    self.assertTrue(page.page.evaluate(note + ".checkVisibility()"))

    def test_a_private_window_is_told_that_its_fonts_go_with_it(self):
        private = page.another_tab(private=True)
        self.addCleanup(page.front)
        self.addCleanup(private.close_tab)
        # As this browser answers there once the site is much used: the storage will last.
        private.before_start(PERSIST % "true")
        private.front()
        private.load(fresh=False)
        note = "document.getElementById('storage-note')"
        private.page.wait_for(note + ".textContent !== ''")
        self.assertRegex(private.page.evaluate(note + ".textContent"), "a private window.* forgets (them|this page's "
                                                                          "fonts) when it closes")
        self.assertTrue(private.page.evaluate(note + ".checkVisibility()"))


# Each timer the page's script arms, when it fires (performance.now()).
TIMER_WAKES = """
window.timerWakes = [];
const arm = window.setTimeout;
window.setTimeout = (work, ...rest) => arm(() => { window.timerWakes.push(performance.now()); work(); }, ...rest);"""
# The PC's timer: 65536 periods of its 1193182 Hz clock, in milliseconds.
TICK_MILLISECONDS = 65536 * 1000 / 1193182


class Ticks(Case):
    def test_a_held_button_wakes_the_page_once_a_tick_of_the_pcs_timer(self):
        # A held button gets every tick: the page must wake for each when it falls due,
        # and not again between two. Each wake runs the ticks due by then, so wakes
        # come at most once a beat: WAKES of them span at least WAKES - 1 beats, but
        # for how late the first came.
        wakes = 12
        page.before_start(TIMER_WAKES)
        page.load()
        page.mouse("mouseMoved", 300, 190, False)
        page.mouse("mousePressed", 300, 190, True)
        try:
            page.page.evaluate("window.timerWakes = []")
            page.page.wait_for("window.timerWakes.length >= %d" % wakes, 10)
            times = page.page.evaluate("window.timerWakes")
        finally:
            page.mouse("mouseReleased", 300, 190, False)
            page.wait_idle()
        span = times[wakes - 1] - times[0]
        self.assertGreaterEqual(span, (wakes - 2) * TICK_MILLISECONDS,
                                "%d wakes of the page in %.0f ms: %s" % (wakes, span,
                                                                       [round(t - times[0]) for t in times]))


class Recovery(Case):
    """A tab closed after a paint, its work offered back at the next visit."""

    def leave_after_a_paint(self):
        page.load()
        page.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN, swatch(12), cell(0, 0)))  # EMBER.GLY
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        # Gone without a word: the leave prompt answered "leave".
        page.load(fresh=False, reload=True, settled="document.getElementById('recovery').open")
        return page.page.evaluate("document.querySelector('#recovery p').textContent")

    def answer(self, label):
        page.click_element("#recovery button:%s" % ("first-child" if label == "Discard" else "last-child"))
        page.page.wait_for("!document.getElementById('recovery').open")
        page.wait_idle()
        self.assertEqual([], page.page.evaluate("[...document.querySelectorAll('#recovery button')]"
                                                ".map(b => b.textContent).filter(t => t !== 'Discard' && t !== 'Restore')"))

    def copies(self):
        return page.page.evaluate(
            "new Promise(r => { const o = indexedDB.open('glyfo'); o.onsuccess = () => {"
            " const g = o.result.transaction('state').objectStore('state').getAllKeys();"
            " g.onsuccess = () => { o.result.close(); r(g.result.filter(k => String(k).startsWith('recovery '))); };"
            " }; })")

    def test_restore_puts_the_work_back_into_its_font_unsaved(self):
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            original = file.read()
        message = self.leave_after_a_paint()
        self.assertRegex(message, r"^Glyfo ended on \d{4}-\d\d-\d\d \d\d:\d\d:\d\d with unsaved changes to "
                                  r"EMBER.GLY in /glyfo\. Restore them\? \(Discard removes them\.\)$")
        self.assertEqual(["Discard", "Restore"],
                         page.page.evaluate("[...document.querySelectorAll('#recovery button')].map(b => b.textContent)"))
        self.answer("Restore")
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        self.assertEqual(original, page.stored("EMBER.GLY"), "a restore writes nothing until a save")
        # The painted cell is back: the same as painting it again now shows.
        restored = self.cells()
        page.gestures(clicks(swatch(12), cell(0, 0)))
        self.assertTrue(restored == self.cells(), "the restored glyph is not the painted one")
        page.click(*SAVE)
        self.assertNotEqual(original, page.stored("EMBER.GLY"))
        self.assertEqual([], self.copies())

    def test_the_work_of_a_tab_that_crashed_after_a_paint_is_offered_at_the_next_visit(self):
        page.load()
        other = page.another_tab()
        self.addCleanup(page.front)
        self.addCleanup(other.close_tab)
        other.front()
        other.load(fresh=False)
        other.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN, swatch(12), cell(0, 0)))  # EMBER.GLY
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", other.page.evaluate("document.title"))
        # Its page's process ends at once, as in a crash: nothing of the page runs after.
        other.page.post("Page.crash")
        page.front()
        page.page.wait_for("navigator.locks.query().then(locks => locks.held.length === 1)")
        page.load(fresh=False, reload=True, settled="document.getElementById('recovery').open")
        self.assertRegex(page.page.evaluate("document.querySelector('#recovery p').textContent"),
                         r"^Glyfo ended on [-0-9 :]+ with unsaved changes to EMBER\.GLY in /glyfo\. Restore them\?")
        self.answer("Restore")
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))

    def test_work_on_the_start_up_font_is_kept_as_a_font_file_and_said_where(self):
        page.load()
        page.gestures(clicks(swatch(12), cell(0, 0)))
        self.assertEqual("*Glyfo", page.page.evaluate("document.title"))
        page.load(fresh=False, reload=True, settled="document.getElementById('recovery').open")
        self.assertRegex(page.page.evaluate("document.querySelector('#recovery p').textContent"),
                         r"^Glyfo ended on [-0-9 :]+ with unsaved changes to the start-up font\. They are kept in "
                         r"/glyfo/RECOVERY\.GLY, a font file that Glyfo and glyfo-font open\.$")
        page.click_element("#recovery button")
        page.page.wait_for("!document.getElementById('recovery').open")
        page.wait_idle()
        self.assertIn("RECOVERY.GLY", self.listed_fonts())
        self.assertEqual([], self.copies())
        kept = page.stored("RECOVERY.GLY")
        self.assertEqual(b"FNT", kept[22:25])

    def test_an_undo_back_to_the_saved_font_removes_the_copy_and_nothing_is_offered(self):
        page.load()
        page.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN, swatch(12), cell(0, 0)))  # EMBER.GLY
        self.assertEqual(1, len(self.copies()))
        page.key("z", "KeyZ", 90, "z", modifiers=CTRL)
        self.assertEqual("EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        self.assertEqual([], self.copies())
        page.page.dialogs = []
        page.load(fresh=False, reload=True)
        self.assertFalse(page.page.evaluate("document.getElementById('recovery').open"))
        self.assertEqual([], page.page.dialogs)

    def test_discard_removes_the_work(self):
        self.leave_after_a_paint()
        self.answer("Discard")
        self.assertEqual("Glyfo", page.page.evaluate("document.title"))
        self.assertEqual([], self.copies())
        page.page.dialogs = []
        page.load(fresh=False, reload=True)
        self.assertEqual([], page.page.dialogs)


class Loading(Case):
    """What a visit loads, and from where: the network, or the service worker's copy."""

    @contextlib.contextmanager
    def http_cache_off(self):
        """The browser's own cache off, so that only the network or the page's copy answers."""
        page.page.send("Network.enable")
        page.page.send("Network.setCacheDisabled", cacheDisabled=True)
        try:
            yield
        finally:
            page.page.send("Network.setCacheDisabled", cacheDisabled=False)
            page.page.send("Network.disable")
            page.page.evaluate("navigator.serviceWorker.getRegistrations().then(rs => Promise.all(rs.map(r => r.unregister())))")

    def assertAnExportWorks(self):
        page.click_element("#font option[value='EMBER.GLY']")
        run, expected = Conversions.native(self, "EMBER.GLY", "export", "EMBER.GLY", "--to", "psf")
        page.clear_downloads()
        page.click_element("#export button[data-format='psf']")
        self.assertEqual(expected["EMBER.psf"], page.downloaded("EMBER.psf"))

    def test_a_first_visit_paints_before_the_formats_load_and_every_file_comes_compressed(self):
        with self.http_cache_off():
            page.load(settled="window.glyfoTimings && window.glyfoTimings.painted !== undefined")
            # name, bytes on the wire, bytes decoded, whether it was in by the first painted frame
            files = page.page.evaluate(
                "performance.getEntriesByType('resource').map(e => [e.name.replace(location.origin + '/', ''),"
                " e.encodedBodySize, e.decodedBodySize, e.responseEnd <= glyfoTimings.painted])")
            before = {name: (wire, decoded) for name, wire, decoded, early in files if early}
            self.assertIn("glyfo.wasm", before)
            self.assertFalse([name for name in before if name.startswith("glyfo-formats")], before)
            self.assertLessEqual(sum(wire for wire, _ in before.values()), 250 * 1024, before)
            for name, (wire, decoded) in before.items():
                if not name.endswith(".png") and decoded > 1024:  # gzip makes a few bytes more
                    self.assertLess(wire, decoded, name + " came uncompressed")
            # The first export loads them (or the service worker has), and it works.
            self.assertAnExportWorks()

    def test_after_a_first_visit_the_page_starts_and_exports_without_a_network(self):
        with self.http_cache_off():
            page.load()
            page.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active).then(async active => active &&"
                               " !!(await caches.match('glyfo.wasm')) && !!(await caches.match('samples/LIGHT.GLY')))")
            page.server.httpd.offline = True
            asked = len(page.server.httpd.requested)
            try:
                page.load(fresh=False, reload=True)
                # The page comes from the kept copy first; the browser still asks for a new build's worker.
                self.assertTrue(page.server.await_request("/glyfo-offline.js", since=asked),
                                "the reload never tried the network")
                self.assertEqual(sample_names(), self.listed_fonts())
                self.assertLooksLikeHeadless(SAMPLES)
                self.assertAnExportWorks()
            finally:
                page.server.httpd.offline = False

    def test_a_first_visit_starts_on_the_samples_before_its_database_opens_and_stores_them_after(self):
        page.before_start(HELD_OPEN)
        page.load(settled="window.glyfoTimings && window.glyfoTimings.painted !== undefined")
        self.assertEqual(1, page.page.evaluate("databaseAsked()"))
        self.assertEqual(sample_names(), self.listed_fonts())
        self.assertLooksLikeHeadless(SAMPLES)
        # Not stored yet: the page does not count as idle until they are.
        self.assertFalse(page.page.evaluate("window.glyfoIdle === true"))
        page.page.evaluate("releaseDatabase()")
        page.wait_idle()
        for name in sample_names():
            with open(os.path.join(SAMPLES, name), "rb") as file:
                self.assertEqual(file.read(), page.stored(name), name)

    def test_a_new_build_serves_the_visits_once_no_page_of_the_build_before_is_open(self):
        served = os.path.join(self.work, "page")
        shutil.copytree(FOLDER, served)
        site = GlyfoPage(served)
        self.addCleanup(site.close)
        site.load()
        site.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active).then(async active => active &&"
                           " !!(await caches.match('glyfo-files.js')))")

        def rewrite(name, change):
            path = os.path.join(served, name)
            with open(path) as file:
                text = file.read()
            with open(path, "w") as file:
                file.write(change(text))
            if os.path.exists(path + ".gz"):
                os.unlink(path + ".gz")
        # A new build on the server: two of its scripts and its worker, whose build name changes.
        rewrite("glyfo-files.js", lambda text: text + "\nwindow.glyfoBuild = 2;\n")
        rewrite("glyfo-formats.js", lambda text: text + "\nwindow.glyfoBuild = 2;\n")
        rewrite("glyfo-offline.js", lambda text: re.sub(r'const build = "[^"]*"', 'const build = "2"', text))
        formats_of_build_2 = "fetch('glyfo-formats.js').then(r => r.text()).then(t => t.includes('glyfoBuild = 2'))"
        # The next visit is still the build before, whole, its module of formats included,
        # while the new build's worker waits beside it with the new files.
        site.load(fresh=False, reload=True)
        site.page.wait_for("navigator.serviceWorker.getRegistration().then(r => !!r.waiting)")
        self.assertIsNone(site.page.evaluate("window.glyfoBuild"))
        self.assertFalse(site.page.evaluate(formats_of_build_2))
        # Once no page of the build before is open, the new build's worker takes over (the
        # browser tells each worker's state) and the next visit is the new build, whole.
        site.page.send("ServiceWorker.enable")
        site.page.send("Page.navigate", url="about:blank")
        states, deadline = {}, time.time() + 20
        while len(states) < 2 or not set(states.values()) <= {"activated", "redundant"}:
            event = site.page.wait_event("ServiceWorker.workerVersionUpdated", max(0.1, deadline - time.time()))
            states.update((version["versionId"], version["status"]) for version in event["versions"])
        site.page.send("ServiceWorker.disable")
        site.load(fresh=False)
        self.assertEqual(2, site.page.evaluate("window.glyfoBuild"))
        self.assertTrue(site.page.evaluate(formats_of_build_2))
        self.assertEqual(["glyfo-page 2"], site.page.evaluate("caches.keys()"))

    def test_a_first_visit_is_told_what_the_page_is_until_it_starts_editing(self):
        intro = "document.getElementById('intro')"
        page.load()
        self.assertTrue(page.page.evaluate(intro + ".checkVisibility()"))
        self.assertIn("Glyfo edits small bitmap fonts", page.page.evaluate(intro + ".textContent"))
        page.click_element("#intro-done")
        self.assertFalse(page.page.evaluate(intro + ".checkVisibility()"))
        self.assertEqual("screen", page.page.evaluate("document.activeElement.id"))
        page.load(fresh=False, reload=True)
        self.assertFalse(page.page.evaluate(intro + ".checkVisibility()"))

    def test_the_page_installs_as_an_app_with_its_icon_and_asks_for_no_favicon_ico(self):
        page.server.httpd.requested.clear()
        page.load()
        page.page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)")
        requested = page.server.httpd.requested
        self.assertNotIn("/favicon.ico", requested)
        manifest = json.loads(page.page.evaluate("fetch('manifest.webmanifest').then(r => r.text())"))
        self.assertEqual("Glyfo", manifest["name"])
        for icon in manifest["icons"] + [{"src": "glyfo-32.png", "sizes": "32x32"}]:
            size = int(icon["sizes"].split("x")[0])
            data = base64.b64decode(page.page.evaluate(
                "fetch(%s).then(r => r.arrayBuffer()).then(b => btoa(String.fromCharCode(...new Uint8Array(b))))"
                % json.dumps(icon["src"])))
            self.assertEqual((size, size), struct.unpack(">II", data[16:24]), icon["src"])
        self.assertEqual([], page.page.send("Page.getInstallabilityErrors")["installabilityErrors"])
        page.page.evaluate("navigator.serviceWorker.getRegistrations().then(rs => Promise.all(rs.map(r => r.unregister())))")
        # Where a document names no icon, this browser does ask for one, and finds nothing to install.
        page.page.send("Page.navigate", url=page.server.origin + "/cached-files.txt")
        self.assertTrue(page.server.await_request("/favicon.ico"), "this browser asks for no icon at all")
        page.page.wait_for("location.pathname === '/cached-files.txt' && document.readyState === 'complete'")
        self.assertNotEqual([], page.page.send("Page.getInstallabilityErrors")["installabilityErrors"])


# While window.holdStores is set, a store's transaction is kept open, a
# request asked after each one answered, so that another tab's store of the
# same files must wait for it; window.storesBegun counts the stores begun.
HOLD_STORES = """
window.storesBegun = 0;
window.storesHeld = 0;
const transaction = IDBDatabase.prototype.transaction;
IDBDatabase.prototype.transaction = function (scope, mode, ...rest) {
  const begun = transaction.call(this, scope, mode, ...rest);
  if (mode === "readwrite" && [].concat(scope).includes("files")) {
    window.storesBegun += 1;
    if (window.holdStores) {
      window.storesHeld += 1;
      const files = begun.objectStore("files");
      const again = () => { if (window.holdStores) files.count().onsuccess = again; };
      again();
    }
  }
  return begun;
};"""
# While window.holdNews is set, what other tabs announce of their stores waits
# until releaseNews().
HOLD_NEWS = """
window.heldNews = [];
window.BroadcastChannel = class extends BroadcastChannel {
  set onmessage(handler) {
    super.onmessage = news => window.holdNews ? window.heldNews.push(() => handler(news)) : handler(news);
  }
};
window.releaseNews = () => { window.holdNews = false; window.heldNews.splice(0).forEach(deliver => deliver()); };"""


def painted(font, cells):
    """A Colour font's bytes with these cells of its glyphs ((glyph, row, column): colour)
    painted, by the format's own layout."""
    changed = bytearray(font)
    for place, colour in cells.items():
        mask = gly_layout.expected_glyph_bytes({place: 15})
        for offset, value in gly_layout.expected_glyph_bytes({place: colour}).items():
            changed[offset] = changed[offset] & ~mask[offset] | value
    return bytes(changed)


class Tabs(Case):
    """Two tabs of the page on one store."""

    def setUp(self):
        super().setUp()
        self.other = page.another_tab()
        self.addCleanup(page.front)
        self.addCleanup(self.other.close_tab)

    def both_load(self, load):
        """Both tabs open the page, the first on a first visit, and load a font."""
        page.front()
        page.load()
        page.gestures(load)
        self.other.front()
        self.other.load(fresh=False)
        self.other.gestures(load)

    def generation(self, name, tab=None):
        return (tab or page).page.evaluate(
            "new Promise(r => { const o = indexedDB.open('glyfo'); o.onsuccess = () => {"
            " const g = o.result.transaction('state').objectStore('state').get('generations');"
            " g.onsuccess = () => { o.result.close(); r((g.result || {})[%s] || 0); }; }; })" % json.dumps(name))

    def test_two_stores_of_one_font_at_once_keep_both_versions_whole(self):
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            original = file.read()
        load = clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN)  # ".", "..", EMBER.GLY
        # Glyph 0's cells: this tab paints one with colour 4, the other another with colour 9.
        first, second = painted(original, {(0, 0, 0): 4}), painted(original, {(0, 5, 6): 9})
        for tab in (page, self.other):
            tab.before_start(HOLD_STORES + HOLD_NEWS)
        for race in ("the first store done, its news held back", "the second store begun while the first is open"):
            with self.subTest(race=race):
                self.other.page.send("Page.navigate", url="about:blank")
                self.both_load(load)
                self.other.gestures(clicks(swatch(9), cell(5, 6)))
                page.front()
                page.gestures(clicks(swatch(4), cell(0, 0)))
                before = self.generation("EMBER.GLY")
                if race.endswith("held back"):
                    self.other.page.evaluate("window.holdNews = true")
                    page.click(*SAVE)
                    self.assertEqual(first, page.stored("EMBER.GLY"))
                    self.other.front()
                    self.other.click(*SAVE)
                    self.other.page.evaluate("releaseNews()")
                else:
                    page.page.evaluate("window.holdStores = true")
                    page.click_unsettled(*SAVE)
                    page.page.wait_for("window.storesHeld === 1")
                    begun = self.other.page.evaluate("window.storesBegun")
                    self.other.front()
                    self.other.click_unsettled(*SAVE)
                    self.other.page.wait_for("window.storesBegun > %d" % begun)
                    page.page.evaluate("window.holdStores = false")
                self.other.wait_idle()
                page.wait_idle()
                # Each editor saved; the store took one whole after the other and
                # kept the version the later had not seen as the .BAK.
                for tab in (page, self.other):
                    self.assertEqual("EMBER.GLY (/glyfo) - Glyfo", tab.page.evaluate("document.title"))
                self.assertTrue(second == page.stored("EMBER.GLY"), "EMBER.GLY is not the later store's")
                self.assertTrue(first == page.stored("EMBER.BAK"), "EMBER.BAK is not the earlier store's")
                self.assertEqual(before + 2, self.generation("EMBER.GLY"))
                self.assertEqual("Another tab of this page changed EMBER.GLY at the same time: its version is kept "
                                 "as EMBER.BAK.", self.other.status())
                # The first tab has the later version in its directory, and says so.
                page.front()
                page.page.wait_for("document.getElementById('status').textContent === "
                                   "'EMBER.BAK, EMBER.GLY were changed in another tab of this page.'")
                self.assertTrue(second == self.download("EMBER.GLY"), "the first tab's directory differs")

    def test_two_first_visits_at_once_keep_no_copies_and_say_nothing_of_the_same_bytes(self):
        # The first tab's database held back from opening until the second has stored the samples it
        # started on: the first then stores the same bytes over them, unseen.
        page.front()
        page.before_start(HELD_OPEN)
        page.load(settled="window.glyfoTimings && window.glyfoTimings.painted !== undefined")
        self.other.front()
        self.other.load(fresh=False)
        # Read in the second tab: the first one's opening is held back.
        before = self.generation("EMBER.GLY", self.other)
        page.front()
        page.page.evaluate("releaseDatabase()")
        page.wait_idle()
        self.other.wait_idle()
        self.assertEqual(before + 1, self.generation("EMBER.GLY"), "the first tab's store did not happen")
        # Nothing of either tab's was lost: no .BAK of it, and neither tab says anything.
        for name in ("EMBER.BAK", "LIGHT.BAK", "GLYFO.BAK"):
            self.assertTrue(self.other.stored(name) is None, "%s is stored" % name)
        for tab in (page, self.other):
            self.assertEqual("", tab.status())
            self.assertEqual(sample_names(), tab.page.evaluate(
                "[...document.querySelectorAll('#font option')].map(o => o.value)"))

    def test_a_tabs_unsaved_work_is_not_offered_in_another_while_it_lives(self):
        page.front()
        page.load()
        page.gestures(clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN, swatch(12), cell(0, 0)))  # EMBER.GLY
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", page.page.evaluate("document.title"))
        # Its copy is stored (a tab that crashed now would have it offered), and yet the other tab starts as usual.
        page.page.wait_for("new Promise(r => { const o = indexedDB.open('glyfo'); o.onsuccess = () => {"
                           " const g = o.result.transaction('state').objectStore('state').getAllKeys();"
                           " g.onsuccess = () => { o.result.close();"
                           " r(g.result.some(k => String(k).startsWith('recovery '))); }; }; })")
        self.other.front()
        self.other.load(fresh=False)
        self.assertFalse(self.other.page.evaluate("document.getElementById('recovery').open"))
        self.assertEqual("Glyfo", self.other.page.evaluate("document.title"))

    def test_a_font_made_in_one_tab_is_listed_in_the_others_editor_at_once(self):
        self.both_load([])
        page.front()
        page.click(*NEW_FONT)
        page.type("fresh\r")
        self.other.page.wait_for("document.getElementById('status').textContent === "
                                 "'FRESH.GLY was changed in another tab of this page.'")
        self.other.wait_idle()
        self.assertIn("FRESH.GLY", self.other.page.evaluate(
            "[...document.querySelectorAll('#font option')].map(o => o.value)"))
        # Its editor's list, as the window's when another program made the font there.
        self.other.front()
        self.assertLooksLikeHeadless(SAMPLES, [("put", self.keep("FRESH.GLY", page.stored("FRESH.GLY")))],
                                     tab=self.other)

    def test_a_save_over_another_tabs_save_asks_first_and_keeps_its_version_as_the_bak(self):
        with open(os.path.join(SAMPLES, "EMBER.GLY"), "rb") as file:
            original = file.read()
        load = clicks(LIST_DOWN, LIST_DOWN, LIST_OPEN)  # ".", "..", EMBER.GLY
        self.both_load(load)
        # This tab paints and saves; the other hears of it.
        page.front()
        page.gestures(clicks(swatch(4), cell(0, 0), SAVE))
        mine = page.stored("EMBER.GLY")
        self.assertTrue(mine != original, "the first tab's save is not stored")
        self.other.page.wait_for("document.getElementById('status').textContent === "
                                 "'EMBER.BAK, EMBER.GLY were changed in another tab of this page.'")
        # The other paints and saves: its editor finds the file changed and writes nothing,
        # its screen as the window's when another program's save arrived so.
        self.other.front()
        paint = clicks(swatch(9), cell(5, 6), SAVE)
        self.other.gestures(paint)
        self.assertEqual("*EMBER.GLY (/glyfo) - Glyfo", self.other.page.evaluate("document.title"))
        self.assertTrue(mine == page.stored("EMBER.GLY"), "the other tab's save wrote over the first's")
        arrived = [("put", self.keep("EMBER.GLY", mine)), ("put", self.keep("EMBER.BAK", original))]
        asked = tools.headless_picture(SAMPLES, load + arrived + paint)
        self.assertNotEqual(tools.headless_picture(SAMPLES, load + paint), asked, "the headless PC saved")
        self.assertLooksLikeHeadless(SAMPLES, load + arrived + paint, tab=self.other)
        # Saved again, it writes over that version and keeps it as the .BAK.
        self.other.click(*SAVE)
        self.assertEqual("EMBER.GLY (/glyfo) - Glyfo", self.other.page.evaluate("document.title"))
        self.assertLooksLikeHeadless(SAMPLES, load + arrived + paint + clicks(SAVE), tab=self.other)
        theirs = page.stored("EMBER.GLY")
        self.assertTrue(theirs not in (original, mine), "the other tab's second save is not stored")
        self.assertTrue(mine == page.stored("EMBER.BAK"), "EMBER.BAK is not the first tab's version")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[5:], verbosity=2)
