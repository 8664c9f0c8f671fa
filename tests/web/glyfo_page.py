"""The editor's web page under test: the built folder served on 127.0.0.1,
opened in one headless chromium and driven with real pointer and key input,
screen pixels mapped to the page through the canvas's box; its picture read
back from the browser's own screenshots; the headless PC's pictures and
glyfo-font's outputs to compare with."""
import base64
import copy
import functools
import json
import http.server
import importlib.machinery
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from cdp import Browser

WIDTH, HEIGHT = 320, 200
# DevTools' modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8
# The mouse driver's arrow: 11 x 16 pixels from its hot spot, black and white.
ARROW_WIDTH, ARROW_HEIGHT = 11, 16


# The page's own server (./run-web.sh's), whose handler sends the gzip copies.
_serve_web = importlib.machinery.SourceFileLoader(
    "serve_web", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "serve-web")).load_module()


class QuietHandler(_serve_web.CompressedHandler):

    def log_message(self, *args):
        pass

    def do_GET(self):
        with self.server.asked:
            self.server.requested.append(self.path.split("?")[0])
            self.server.asked.notify_all()
        if self.server.offline:
            # As with no network: the connection ends without an answer.
            self.close_connection = True
            return
        super().do_GET()


class Server:
    """A static file server for one folder, as ./run-web.sh serves it."""

    def __init__(self, directory):
        handler = functools.partial(QuietHandler, directory=directory)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        # A page gone while a file was on its way (its service worker's fetches) is no fault here.
        self.httpd.handle_error = lambda request, address: None
        self.httpd.offline = False  # set: every request fails as without a network
        self.httpd.requested = []   # the paths asked for, in order
        self.httpd.asked = threading.Condition()
        self.origin = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def await_request(self, path, seconds=10, since=0):
        """Whether path is asked for within that time, or was already after the
        first `since` requests (all of them, where since is 0)."""
        with self.httpd.asked:
            return self.httpd.asked.wait_for(lambda: path in self.httpd.requested[since:], seconds)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def read_png(data):
    """Width, height and rows of (r, g, b) of a PNG of 8-bit RGB or RGBA, or of a palette."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth == 8 and colour in (2, 6) or colour == 3) and interlace == 0, "an unusual PNG"
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = {2: 3, 6: 4, 3: 1}[colour]
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # the bytes the filters look back
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if colour == 3:
            bits = [line[x * depth // 8] >> (8 - depth - x * depth % 8) & (1 << depth) - 1 for x in range(width)]
            rows.append([palette[index] for index in bits])
        else:
            rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def write_ppm(path, pixels):
    """A 320 x 200 picture of (r, g, b) pixels, row by row, as a binary PPM."""
    with open(path, "wb") as file:
        file.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + bytes(level for pixel in pixels for level in pixel))


def read_ppm(path):
    """The (r, g, b) pixels of a binary PPM as one list, row by row."""
    with open(path, "rb") as file:
        data = file.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    assert fields[0] == b"P6" and fields[3] == b"255"
    pixels = data[at + 1:]
    return [tuple(pixels[i:i + 3]) for i in range(0, len(pixels), 3)]


class Tools:
    """The native build's headless PC and converter."""

    def __init__(self, dump_screen, font_tool):
        self.dump_screen = dump_screen
        self.font_tool = font_tool

    def headless_picture(self, directory, gestures=()):
        """The headless PC's screen after start-up among copies of directory's files
        and the gestures (("click", x, y) or ("drag", x1, y1, x2, y2))."""
        with tempfile.TemporaryDirectory() as work:
            out = os.path.join(work, "headless.ppm")
            args = [self.dump_screen, out, "in", directory]
            for gesture in gestures:
                args += [str(part) for part in gesture]
            subprocess.run(args, check=True, timeout=60)
            return read_ppm(out)

    def convert(self, *args, cwd=None):
        return subprocess.run([self.font_tool, *args], cwd=cwd, capture_output=True, text=True, timeout=60)


class GlyfoPage:
    """The page in one browser; downloads land in self.downloads."""

    def __init__(self, folder):
        self.server = Server(folder)
        self.browser = Browser()
        self.page = self.browser.page
        self.tab_id = None
        self.downloads = tempfile.mkdtemp(prefix="glyfo-downloads-")
        self._prepare()

    def another_tab(self, private=False):
        """A second tab of the same browser on the same server: the same
        origin's storage, or, private, storage of its own that is gone with
        it; close it with close_tab."""
        tab = copy.copy(self)
        tab.tab_id, tab.page = self.browser.open_tab(private)
        tab.scripts = []
        tab.opener = self
        tab._prepare()
        return tab

    def front(self):
        """This tab to the front: the browser hands input and downloads to the tab in front."""
        self.page.send("Page.bringToFront")

    def close_tab(self):
        self.page.close()
        self.browser.close_tab(self.tab_id)
        # The browser forgets where downloads go with the session that said it.
        self.opener._allow_downloads()

    def _prepare(self):
        self.page.send("Page.enable")
        self.page.send("Emulation.setDeviceMetricsOverride", width=1000, height=1000, deviceScaleFactor=1,
                       mobile=False)
        self._allow_downloads()
        self.box = None
        self.pointer = None
        self.scripts = []

    def _allow_downloads(self):
        self.page.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=self.downloads)

    def close(self):
        try:
            self.browser.close()
        finally:
            self.server.close()
            shutil.rmtree(self.downloads, ignore_errors=True)
            shutil.rmtree(self.browser.profile, ignore_errors=True)

    # ---- loading -----------------------------------------------------------

    def forget_storage(self):
        """A first visit again: the origin's IndexedDB and local storage emptied."""
        self.page.send("Storage.clearDataForOrigin", origin=self.server.origin, storageTypes="all")

    def before_start(self, source):
        """Script run in every page loaded from now on before the page's own."""
        self.scripts.append(self.page.send("Page.addScriptToEvaluateOnNewDocument", source=source)["identifier"])

    def drop_scripts(self):
        for identifier in self.scripts:
            self.page.send("Page.removeScriptToEvaluateOnNewDocument", identifier=identifier)
        self.scripts = []

    def load(self, fresh=True, reload=False, settled="window.glyfoIdle === true"):
        """Opens the page (a first visit when fresh) and waits until settled;
        the seconds from the navigation to then."""
        if fresh:
            self.forget_storage()
        origin_before = self.page.evaluate("performance.timeOrigin")
        start = time.perf_counter()
        if reload:
            self.page.send("Page.reload")
        else:
            self.page.send("Page.navigate", url=self.server.origin + "/index.html")
        self.page.wait_for("performance.timeOrigin !== %r && (%s)" % (origin_before, settled))
        took = time.perf_counter() - start
        # Chromium paints a box that starts between two pixels at the next whole one.
        self.box = self.page.evaluate(
            "(() => { const b = document.getElementById('screen').getBoundingClientRect();"
            " return [Math.round(b.left), Math.round(b.top), b.width, b.height]; })()")
        self.pointer = (WIDTH // 2, HEIGHT // 2)  # where the mouse driver starts it
        return took

    def wait_idle(self, seconds=20):
        self.page.wait_for("window.glyfoIdle === true", seconds)

    def status(self):
        return self.page.evaluate("document.getElementById('status').textContent")

    # ---- input ---------------------------------------------------------------

    def at(self, x, y):
        """The page coordinates of the middle of screen pixel (x, y)."""
        left, top, width, height = self.box
        return left + (x + 0.5) * width / WIDTH, top + (y + 0.5) * height / HEIGHT

    def mouse(self, kind, x, y, held):
        page_x, page_y = self.at(x, y)
        self.page.send("Input.dispatchMouseEvent", type=kind, x=page_x, y=page_y,
                       button="left" if kind != "mouseMoved" or held else "none",
                       buttons=1 if held else 0, clickCount=1 if kind != "mouseMoved" else 0)
        self.pointer = (x, y)

    def taken(self, x, y, buttons, seconds=10):
        """Until the program has taken the pointer at screen pixel (x, y) with
        these buttons held, and the tick that input gets."""
        self.page.wait_for("String(window.glyfoPointerTaken) === '%d,%d,%d'" % (x, y, buttons), seconds)

    def gesture(self, kind, *place):
        """As dump_screen makes it: press at the first place, move to the
        second while held (a drag), each taken with its tick before the
        next, release; then until the page is idle."""
        self.mouse("mouseMoved", place[0], place[1], False)
        self.mouse("mousePressed", place[0], place[1], True)
        if kind == "drag":
            self.taken(place[0], place[1], 1)
            self.mouse("mouseMoved", place[2], place[3], True)
            self.taken(place[2], place[3], 1)
        self.mouse("mouseReleased", *self.pointer, False)
        self.wait_idle()

    def tap(self, x, y):
        """A finger put down on screen pixel (x, y) and lifted."""
        page_x, page_y = self.at(x, y)
        self.page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=page_x, y=page_y)])
        self.page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.pointer = (x, y)
        self.wait_idle()

    def click(self, x, y):
        self.gesture("click", x, y)

    def click_unsettled(self, x, y):
        """A click as gesture makes it, without waiting for the page to be idle after."""
        self.mouse("mouseMoved", x, y, False)
        self.mouse("mousePressed", x, y, True)
        self.mouse("mouseReleased", x, y, False)

    def gestures(self, gestures):
        for gesture in gestures:
            self.gesture(*gesture)

    def click_element(self, selector, at=None):
        """A click with the mouse in the middle of the page's element, or at
        (x, y) CSS pixels from its top left; scrolled to first where it lies
        out of view, and the page scrolled back after, so that the screen's
        box stays where it was measured."""
        x, y = self.page.evaluate(
            "(() => { const e = document.querySelector(%s); let b = e.getBoundingClientRect();"
            " if (b.bottom > innerHeight || b.top < 0) { e.scrollIntoView({block: 'center'});"
            " b = e.getBoundingClientRect(); }"
            " const at = %s; return at ? [b.left + at[0], b.top + at[1]] : [b.left + b.width / 2, b.top + b.height / 2];"
            " })()" % (json.dumps(selector), json.dumps(at)))
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.page.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                           buttons=1 if kind == "mousePressed" else 0, clickCount=0 if kind == "mouseMoved" else 1)
        self.page.evaluate("scrollTo(0, 0)")

    def choose_files(self, selector, paths):
        """Clicks the file input and picks these files in the chooser it opens."""
        self.page.send("Page.setInterceptFileChooserDialog", enabled=True)
        try:
            self.click_element(selector)
            chooser = self.page.wait_event("Page.fileChooserOpened")
            self.page.send("DOM.setFileInputFiles", files=[os.path.abspath(p) for p in paths],
                           backendNodeId=chooser["backendNodeId"])
        finally:
            self.page.send("Page.setInterceptFileChooserDialog", enabled=False)

    def stored(self, name):
        """The bytes IndexedDB holds for a file of the editor's directory, or None."""
        data = self.page.evaluate(
            "new Promise((resolve, reject) => { const o = indexedDB.open('glyfo'); o.onerror = () => reject(o.error);"
            " o.onsuccess = () => { const g = o.result.transaction('files').objectStore('files').get(%s);"
            " g.onsuccess = () => { o.result.close(); resolve(g.result ? btoa(String.fromCharCode(...g.result)) : null); };"
            " g.onerror = () => reject(g.error); }; })" % json.dumps(name))
        return None if data is None else base64.b64decode(data)

    def key(self, key, code, virtual, text="", modifiers=0):
        """A key pressed and let go, as a keyboard sends it; modifiers held through it."""
        location = 3 if code.startswith("Numpad") else 0
        self.page.send("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, modifiers=modifiers,
                       windowsVirtualKeyCode=virtual, text=text, unmodifiedText=text, location=location)
        self.page.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, modifiers=modifiers,
                       windowsVirtualKeyCode=virtual, location=location)
        self.wait_idle()

    def type(self, text):
        """Letters, digits and spaces as typed on a US keyboard; \\r is Enter, \\b Backspace."""
        for character in text:
            if character == "\r":
                self.key("Enter", "Enter", 13, "\r")
            elif character == "\b":
                self.key("Backspace", "Backspace", 8)
            elif character == " ":
                self.key(" ", "Space", 32, " ")
            elif character.isdigit():
                self.key(character, "Digit" + character, ord(character), character)
            else:
                self.key(character, "Key" + character.upper(), ord(character.upper()), character)
        self.wait_idle()

    # ---- what it shows -------------------------------------------------------

    def picture(self):
        """The canvas as the browser shows it, one (r, g, b) a screen pixel;
        every screen pixel must be a sharp square of one colour."""
        left, top, width, height = self.box
        shot = self.page.send("Page.captureScreenshot", format="png",
                              clip=dict(x=left, y=top, width=width, height=height, scale=1))
        shot_width, shot_height, rows = read_png(base64.b64decode(shot["data"]))
        scale = shot_width // WIDTH
        assert scale >= 1 and shot_width == WIDTH * scale and shot_height == HEIGHT * scale, \
            "the canvas is %d x %d device pixels, no whole scale of 320 x 200" % (shot_width, shot_height)
        pixels = []
        for y in range(HEIGHT):
            for x in range(WIDTH):
                colour = rows[y * scale][x * scale]
                for dy in range(scale):
                    for dx in range(scale):
                        assert rows[y * scale + dy][x * scale + dx] == colour, \
                            "screen pixel %d,%d is not one sharp square" % (x, y)
                pixels.append(colour)
        return pixels

    def differences(self, expected, shown=None):
        """Where the page's picture (shown, or read now) differs from the headless
        PC's, but for the arrow's own pixels (black and white, at the pointer)
        when it is shown."""
        shown = shown or self.picture()
        px, py = self.pointer if self.pointer else (None, None)
        problems = []
        for i, (mine, theirs) in enumerate(zip(shown, expected)):
            x, y = i % WIDTH, i // WIDTH
            under_arrow = px is not None and px <= x < px + ARROW_WIDTH and py <= y < py + ARROW_HEIGHT
            if mine != theirs and not (under_arrow and mine in ((0, 0, 0), (255, 255, 255))):
                problems.append("%d,%d shows %s, the headless PC %s" % (x, y, mine, theirs))
        if px is not None and shown[py * WIDTH + px] != (0, 0, 0):
            problems.append("no arrow at the pointer %d,%d" % (px, py))
        return problems

    def downloaded(self, name, seconds=10):
        """The bytes of a finished download of that name."""
        path = os.path.join(self.downloads, name)
        deadline = time.time() + seconds
        while time.time() < deadline:
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                with open(path, "rb") as file:
                    return file.read()
            time.sleep(0.02)
        raise AssertionError("no download %s: %s" % (name, sorted(os.listdir(self.downloads))))

    def clear_downloads(self):
        for name in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, name))
