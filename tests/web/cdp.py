"""A small client of Chromium's DevTools protocol, standard library only:
starts a headless Debian chromium on a fresh profile, opens one page and
sends it commands and real input events over the page's WebSocket."""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


def _chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError("chromium is not installed: the browser tests need Debian's chromium "
                       "(./test.sh installs it; or tools/install-deps chromium)")


class Browser:
    def __init__(self, profile=None):
        self.profile = profile or tempfile.mkdtemp(prefix="glyfo-chromium-")
        port = _free_port()
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + self.profile, "--remote-debugging-port=%d" % port,
                 "--window-size=1000,760", "about:blank"]
        # Chromium's sandbox will not start as root; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(0, "--no-sandbox")
        self.process = subprocess.Popen([_chromium()] + flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.endpoint = "http://127.0.0.1:%d" % port
        deadline = time.time() + 20
        while True:
            try:
                pages = json.load(urllib.request.urlopen(self.endpoint + "/json/list", timeout=1))
                page = next(p for p in pages if p.get("type") == "page")
                break
            except Exception:
                if time.time() > deadline:
                    raise
                time.sleep(0.05)
        self.page = Page(page["webSocketDebuggerUrl"])
        self.browser_session = None  # the browser's own, for contexts
        self.private_contexts = {}   # tab: its context

    def open_tab(self, private=False):
        """Another tab of the same browser on about:blank: of the same profile, or
        private, in a context of its own that keeps nothing once closed (as a
        private window)."""
        if not private:
            request = urllib.request.Request(self.endpoint + "/json/new?about:blank", method="PUT")
            target = json.load(urllib.request.urlopen(request, timeout=10))
            return target["id"], Page(target["webSocketDebuggerUrl"])
        browser = self._browser_session()
        context = browser.send("Target.createBrowserContext")["browserContextId"]
        identifier = browser.send("Target.createTarget", url="about:blank", browserContextId=context)["targetId"]
        self.private_contexts[identifier] = context
        return identifier, Page("ws://%s/devtools/page/%s" % (self.endpoint.split("//", 1)[1], identifier))

    def close_tab(self, identifier):
        if identifier in self.private_contexts:
            self._browser_session().send("Target.disposeBrowserContext",
                                         browserContextId=self.private_contexts.pop(identifier))
            return
        urllib.request.urlopen(self.endpoint + "/json/close/" + identifier, timeout=10).read()

    def _browser_session(self):
        if self.browser_session is None:
            version = json.load(urllib.request.urlopen(self.endpoint + "/json/version", timeout=10))
            self.browser_session = Page(version["webSocketDebuggerUrl"])
        return self.browser_session

    def close(self):
        try:
            self.page.close()
            if self.browser_session:
                self.browser_session.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Page:
    def __init__(self, url):
        host, port, path = _split(url)
        self.sock = socket.create_connection((host, port))
        # A browser that stops answering fails the test instead of hanging it.
        self.sock.settimeout(60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host, port, key)).encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            answer += self.sock.recv(4096)
        if b" 101 " not in answer.split(b"\r\n")[0]:
            raise RuntimeError("no WebSocket: " + answer.decode(errors="replace"))
        self.buffer = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0
        self.events = []
        self.replies = {}
        self.dialogs = []  # the dialogs the page opened, each answered with accept_dialogs
        self.accept_dialogs = True

    def close(self):
        self.sock.close()

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self._write(json.dumps({"id": wanted, "method": method, "params": params}).encode())
        while wanted not in self.replies:
            message = self._receive()
            if "id" in message:
                self.replies[message["id"]] = message
            elif message.get("method") == "Page.javascriptDialogOpening":
                # A dialog stops the page until it is answered, so it is
                # answered here, as the test has said it would answer.
                self.dialogs.append(message["params"])
                self.next_id += 1
                self._write(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                        "params": {"accept": self.accept_dialogs}}).encode())
            else:
                self.events.append(message)
        reply = self.replies.pop(wanted)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def post(self, method, **params):
        """A command whose answer is not awaited (one that ends the page, such as Page.crash)."""
        self.next_id += 1
        self._write(json.dumps({"id": self.next_id, "method": method, "params": params}).encode())

    def _write(self, message):
        header = bytes([0x81])
        mask = os.urandom(4)
        length = len(message)
        if length < 126:
            header += bytes([0x80 | length])
        elif length < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", length)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", length)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(message)))

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def wait_for(self, expression, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except RuntimeError:
                pass  # a page between two documents has nothing to evaluate in
            time.sleep(0.01)
        raise TimeoutError("the page never made this true: " + expression)

    def wait_event(self, method, seconds=10):
        """The parameters of the first event of that method, waiting for it."""
        deadline = time.time() + seconds
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i).get("params", {})
            if time.time() > deadline:
                raise TimeoutError("no event " + method)
            # Any answer brings the events that came before it.
            self.send("Runtime.evaluate", expression="0")
            time.sleep(0.01)

    def drop_events(self):
        self.events = []

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("the browser closed the page's connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _receive(self):
        payload = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload += self._read(length)
            if first & 0x80:
                return json.loads(payload)


def _split(url):
    rest = url.split("://", 1)[1]
    hostport, path = rest.split("/", 1)
    host, port = hostport.split(":")
    return host, int(port), "/" + path


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]
