#!/usr/bin/env python3
"""Plays the browser build as a phone player would, in the two engines the tests do not
cover: WebKitGTK (the engine of every iPhone browser; Debian's webkit2gtk-driver) and Firefox
ESR (through its own WebDriver BiDi, as Debian has no geckodriver). Under a private Xvfb. Kept
out of the test command: it needs both browsers and takes a minute or two.

    apt-get install webkit2gtk-driver firefox-esr xvfb     once
    bash scripts/web                                       the build
    python3 web/engines.py [FOLDER] [--engine webkit|firefox]...

In each engine: the title, by clicks through the story to the battle, then a reload at once,
which must keep the save the story's end made (the title then leads home), and from home a
battle again, where the game's steps a second are counted. The page's console errors are collected (in WebKit only those after a load). Prints
what each engine did; exits 1 when one of them failed.
"""

import base64
import json
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
VIEW = (390, 844)  # a phone's page, in CSS pixels

# What the page tells: the room and the frame, or null before the game runs.
STATE_JS = ("(() => { if (!window.tamsovar || window.tamsovar.firstFrameMs() === null) return 'null';"
            " const d = JSON.parse(window.tamsovar.dump());"
            " return JSON.stringify({room: d.room, frame: d.frame}); })()")
BUTTON_JS = ("JSON.stringify(JSON.parse(window.tamsovar.dump()).instances.find((i) => !i.removed &&"
             " (i.label || '').replace(/\\s+/g, ' ').trim() === %s).bbox)")
CANVAS_JS = "JSON.stringify(document.getElementById('canvas').getBoundingClientRect())"
# Errors the page meets from now on (WebKit's driver has no console of its own).
CATCH_JS = ("(() => { if (window.__errors) return 'kept'; window.__errors = [];"
            " const keep = (t) => window.__errors.push(String(t));"
            " addEventListener('error', (e) => keep(e.message));"
            " addEventListener('unhandledrejection', (e) => keep(e.reason && (e.reason.name + ': ' + e.reason.message)));"
            " const err = console.error; console.error = function (...a) { keep(a.join(' ')); err.apply(console, a); };"
            " return 'set'; })()")


class Failed(Exception):
    pass


# --- a small WebSocket client (text frames only), enough for WebDriver BiDi ---
class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        hostport, _, path = url[5:].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise Failed("the WebSocket closed during its handshake")
            head += chunk
        head, _, self.buf = head.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise Failed("no WebSocket: " + head.split(b"\r\n")[0].decode())

    def send(self, text):
        data = text.encode()
        n = len(data)
        head = bytes([0x81]) + (bytes([0x80 | n]) if n < 126 else
                                bytes([0x80 | 126]) + struct.pack(">H", n) if n < 65536 else
                                bytes([0x80 | 127]) + struct.pack(">Q", n))
        mask = os.urandom(4)
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _take(self, n):
        while len(self.buf) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise Failed("the WebSocket closed")
            self.buf += chunk
        out, self.buf = self.buf[:n], self.buf[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._take(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._take(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._take(8))[0]
            data = self._take(n)
            op = b0 & 0x0F
            if op == 0x8:
                raise Failed("the WebSocket closed")
            if op == 0x9:  # ping
                continue
            message += data
            if b0 & 0x80:
                return message.decode()


# --- the two drivers, one interface: go, run, click, reload, errors, close ---
class WebKit:
    name = "WebKitGTK"

    def __init__(self, env):
        self.port = free_port()
        self.proc = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = f"http://127.0.0.1:{self.port}"
        for _ in range(100):
            try:
                self._call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        caps = {"capabilities": {"alwaysMatch": {"browserName": "MiniBrowser"}}}
        answer = self._call("POST", "/session", caps)
        self.session = answer["sessionId"]
        self.version = answer["capabilities"].get("browserVersion", "?")
        self._call("POST", self._s("/window/rect"), {"width": VIEW[0], "height": VIEW[1]})

    def _s(self, path):
        return f"/session/{self.session}{path}"

    def _call(self, method, path, body=None):
        req = urllib.request.Request(self.base + path, method=method,
                                     data=None if body is None else json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                answer = json.loads(r.read() or b"{}")
        except urllib.error.HTTPError as e:
            detail = json.loads(e.read() or b"{}").get("value", {})
            raise Failed(f"{path}: {detail.get('error')}: {detail.get('message')}") from None
        return answer.get("value", answer)

    def go(self, url):
        self._call("POST", self._s("/url"), {"url": url})

    def run(self, expression):
        return self._call("POST", self._s("/execute/sync"), {"script": f"return {expression};", "args": []})

    def click(self, x, y):
        self._call("POST", self._s("/actions"), {"actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 30},
                        {"type": "pointerUp", "button": 0}]}]})
        self._call("DELETE", self._s("/actions"))

    def reload(self):
        self._call("POST", self._s("/refresh"), {})

    def loaded(self):
        self.run(CATCH_JS)

    def errors(self):
        return json.loads(self.run("JSON.stringify(window.__errors || [])"))

    def close(self):
        try:
            self._call("DELETE", self._s(""))
        except Exception:
            pass
        stop(self.proc)


class Firefox:
    name = "Firefox"

    def __init__(self, env):
        self.profile = tempfile.mkdtemp(prefix="tamsovar-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for k, v in {"browser.shell.checkDefaultBrowser": False, "browser.startup.page": 0,
                         "browser.aboutwelcome.enabled": False, "datareporting.policy.dataSubmissionEnabled": False,
                         "startup.homepage_welcome_url": "", "browser.startup.homepage_override.mstone": "ignore",
                         "toolkit.telemetry.reportingpolicy.firstRun": False,
                         # no sound server under Xvfb: a stand-in device that plays to nothing
                         "media.cubeb.force_mock_context": True}.items():
                f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
        self.proc = subprocess.Popen(["firefox-esr", "--remote-debugging-port", "0", "--profile", self.profile,
                                      "--no-remote", "--new-instance", f"--width={VIEW[0]}", f"--height={VIEW[1]}",
                                      "about:blank"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        url = None
        end = time.time() + 60
        while time.time() < end and not url:
            ready, _, _ = select.select([self.proc.stderr], [], [], 1)
            if ready:
                line = self.proc.stderr.readline()
                if "WebDriver BiDi listening on " in line:
                    url = line.split("listening on ")[1].strip()
        if not url:
            raise Failed("Firefox did not offer WebDriver BiDi")
        self.ws = WebSocket(url.rstrip("/") + "/session")
        self.next_id = 0
        self.logs = []
        answer = self._call("session.new", {"capabilities": {}})
        self.version = answer["capabilities"].get("browserVersion", "?")
        self._call("session.subscribe", {"events": ["log.entryAdded"]})
        self.context = self._call("browsingContext.getTree", {})["contexts"][0]["context"]
        self._call("browsingContext.setViewport", {"context": self.context,
                                                   "viewport": {"width": VIEW[0], "height": VIEW[1]}})

    def _call(self, method, params):
        self.next_id += 1
        me = self.next_id
        self.ws.send(json.dumps({"id": me, "method": method, "params": params}))
        while True:
            m = json.loads(self.ws.receive())
            if m.get("method") == "log.entryAdded":
                self.logs.append(m["params"])
            elif m.get("id") == me:
                if m.get("type") == "error":
                    raise Failed(f"{method}: {m.get('error')}: {m.get('message')}")
                return m["result"]

    def go(self, url):
        self._call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def run(self, expression):
        r = self._call("script.evaluate", {"expression": expression, "target": {"context": self.context},
                                           "awaitPromise": True})
        if r.get("type") == "exception":
            raise Failed("script: " + r["exceptionDetails"].get("text", "?"))
        return r["result"].get("value")

    def click(self, x, y):
        self._call("input.performActions", {"context": self.context, "actions": [{
            "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport"},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": 30},
                        {"type": "pointerUp", "button": 0}]}]})
        self._call("input.releaseActions", {"context": self.context})

    def reload(self):
        self._call("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def loaded(self):
        pass

    def errors(self):
        return [f"{e.get('type')}: {e.get('text')}" for e in self.logs if e.get("level") == "error"]

    def close(self):
        try:
            self._call("session.end", {})
        except Exception:
            pass
        stop(self.proc)
        shutil.rmtree(self.profile, ignore_errors=True)


# --- the flow ---
def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()


def state(b):
    return json.loads(b.run(STATE_JS))


def until(b, check, what, seconds=20):
    end = time.time() + seconds
    while True:
        s = state(b)
        if s and check(s):
            return s
        if time.time() > end:
            raise Failed(f"{what}: still {s}")
        time.sleep(0.2)


def click_at(b, x, y):
    """A click at a point of the game's 480 x 800 screen."""
    r = json.loads(b.run(CANVAS_JS))
    b.click(r["x"] + x * r["width"] / 480, r["y"] + y * r["height"] / 800)


def started(b, what):
    b.loaded()
    until(b, lambda s: True, what, 120)


def play(b, url):
    report = {"engine": f"{b.name} {b.version}"}
    t = time.time()
    b.go(url)
    started(b, "the first frame")
    report["first frame after"] = f"{time.time() - t:.1f} s"
    until(b, lambda s: s["room"] == "rm_title", "the title")
    click_at(b, 240, 400)
    until(b, lambda s: s["room"] == "rm_story_intro", "a click on the title leads to the story")
    for _ in range(40):
        if state(b)["room"] == "rm_maingame":
            break
        click_at(b, 240, 400)
        time.sleep(0.5)
    until(b, lambda s: s["room"] == "rm_maingame", "the story leads to the battle")
    b.reload()  # at once: the story's end was just saved
    started(b, "the first frame after the reload")
    click_at(b, 240, 400)
    s = until(b, lambda s: s["room"] != "rm_title", "the reloaded title leads on")
    report["after the reload, the title leads to"] = s["room"]
    if s["room"] != "rm_menu_home":
        raise Failed(f"the save was lost over the reload (the title led to {s['room']})")
    box = json.loads(b.run(BUTTON_JS % json.dumps("Start Run")))
    click_at(b, (box[0] + box[2]) / 2, (box[1] + box[3]) / 2)
    until(b, lambda s: s["room"] == "rm_maingame", "Start Run leads to the battle")
    s0, t0 = state(b), time.time()
    time.sleep(3)
    s1, t1 = state(b), time.time()
    report["battle steps a second"] = round((s1["frame"] - s0["frame"]) / (t1 - t0), 1)
    report["sound"] = json.loads(b.run("JSON.stringify(window.tamsovar.sound ? window.tamsovar.sound() :"
                                       " {state: Module.SDL2.audioContext.state})"))
    return report


def xvfb():
    """A private X display; returns (process, env)."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    with os.fdopen(r) as f:
        display = f.readline().strip()
    if not display:
        raise Failed("Xvfb did not start")
    env = dict(os.environ, DISPLAY=":" + display)
    env.pop("WAYLAND_DISPLAY", None)
    return proc, env


def main():
    args = sys.argv[1:]
    engines = []
    while "--engine" in args:
        i = args.index("--engine")
        engines.append(args[i + 1])
        del args[i:i + 2]
    folder = args[0] if args else os.path.join(HERE, "..", "build", "web")
    engines = engines or ["webkit", "firefox"]
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "serve.py"), folder, "0"], stdout=subprocess.PIPE,
                              text=True)
    url = server.stdout.readline().strip()
    display, env = xvfb()
    failed = False
    try:
        for name in engines:
            b = None
            try:
                b = {"webkit": WebKit, "firefox": Firefox}[name](env)
                report = play(b, url)
                report["console errors"] = b.errors()
                if report["console errors"]:
                    failed = True
            except Exception as e:  # one engine's trouble is reported, the other still runs
                report = {"engine": getattr(b, "name", name), "failed": f"{type(e).__name__}: {e}"}
                if b is not None:
                    try:
                        report["console errors"] = b.errors()
                    except Exception:
                        pass
                failed = True
            finally:
                if b is not None:
                    b.close()
            print(json.dumps(report, indent=2), flush=True)
    finally:
        stop(server)
        stop(display)
    return 1 if failed else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
