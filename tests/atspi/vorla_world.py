"""The real program on the display and session bus the test runs in: a
private data folder, the virtual mouse, `vorla` with Qt's AT-SPI bridge on,
and the window's accessible tree through pyatspi (the AT-SPI registry of the
session bus). Run by scripts/atspi-test, which makes the private X server and
session bus."""

import json
import os
import subprocess
import tempfile
import time

import pyatspi
from gi.repository import GLib

BIN = os.environ["VORLA_BIN_DIR"]

# The roles of the controls a user works (containers and pictures are not).
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_ITEM, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_LINK,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
}


def pump():
    """Delivers the accessibility events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, limit=15.0, step=0.1):
    until = time.monotonic() + limit
    while True:
        pump()
        got = what()
        if got:
            return got
        if time.monotonic() > until:
            return got
        time.sleep(step)


class Events:
    """The AT-SPI events of some kinds, as a screen reader receives them."""

    def __init__(self, *kinds):
        self.got = []
        self.kinds = kinds
        pyatspi.Registry.registerEventListener(self._on, *kinds)

    def _on(self, event):
        try:
            self.got.append((event.type, event.source.name if event.source else None))
        except Exception:
            pass

    def seen(self, kind, name):
        return any(t.startswith(kind) and n == name for t, n in self.got)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on, *self.kinds)


class World:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vorla-atspi-")
        env = dict(os.environ)
        for sub in ("home", "data", "config", "run", "sysfs"):
            os.makedirs(os.path.join(self.root, sub), exist_ok=True)
        os.chmod(os.path.join(self.root, "run"), 0o700)
        env.update(HOME=self.path("home"), XDG_DATA_HOME=self.path("data"), XDG_CONFIG_HOME=self.path("config"),
                   XDG_RUNTIME_DIR=self.path("run"), QUORVEL_SYSFS=self.path("sysfs"),
                   VORLA_VMOUSE=self.path("run/vm.sock"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="xcb")
        self.env = env
        self.ctl("vmouse", "start")
        self.proc = subprocess.Popen([os.path.join(BIN, "vorla")], env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.app = wait_for(self._find_app, 30)
        if not self.app:
            raise RuntimeError("vorla never showed on the accessibility bus")
        self.window = wait_for(lambda: self.find(role=pyatspi.ROLE_DIALOG, name="Vorla Gaming Mouse"), 15)
        if not self.window:
            raise RuntimeError("no main window in the accessible tree")

    def path(self, sub):
        return os.path.join(self.root, sub)

    def ctl(self, *args):
        return subprocess.run([os.path.join(BIN, "vorlactl"), *args], env=self.env, check=True,
                              capture_output=True, text=True, timeout=30).stdout

    def mouse(self):
        """What the virtual mouse holds, without its transfer counts."""
        shown = json.loads(self.ctl("vmouse", "show", "--json"))
        shown.pop("transfers", None)
        return shown

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        try:
            self.ctl("vmouse", "stop")
        except subprocess.SubprocessError:
            pass

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            a = desktop.getChildAtIndex(i)
            try:
                if a is not None and a.get_process_id() == self.proc.pid:
                    return a
            except Exception:
                continue
        return None

    # --- the tree ---
    def nodes(self, start=None, showing_only=True):
        out = []

        def walk(o):
            try:
                state = o.getState()
            except Exception:
                return
            if showing_only and not state.contains(pyatspi.STATE_SHOWING):
                return
            out.append(o)
            for i in range(o.childCount):
                c = o.getChildAtIndex(i)
                if c is not None:
                    walk(c)

        walk(start or self.app)
        return out

    def find(self, role=None, name=None, prefix=None):
        for o in self.nodes():
            if role is not None and o.getRole() != role:
                continue
            if name is not None and o.name != name:
                continue
            if prefix is not None and not (o.name or "").startswith(prefix):
                continue
            return o
        return None

    def focused(self):
        for o in self.nodes():
            if o.getState().contains(pyatspi.STATE_FOCUSED) and o.getRole() in CONTROL_ROLES:
                return o
        return None

    @staticmethod
    def press(o):
        """Presses a control through its Action interface."""
        action = o.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click", "toggle"):
                action.doAction(i)
                return
        raise AssertionError("%s has no press action" % o.name)

    @staticmethod
    def centre(o):
        e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x + e.width // 2, e.y + e.height // 2

    # --- X input, through xdotool ---
    def window_id(self):
        out = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid), "--name", "Vorla Gaming Mouse"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def focus_window(self):
        wid = wait_for(self.window_id, 10)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=True, timeout=10)

    @staticmethod
    def keys(*names):
        for n in names:
            subprocess.run(["xdotool", "key", "--delay", "40", n], check=True, timeout=10)
            time.sleep(0.15)

    @staticmethod
    def type_text(text):
        subprocess.run(["xdotool", "type", "--delay", "40", text], check=True, timeout=10)

    def click(self, o):
        x, y = self.centre(o)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.1", "click", "1"], check=True, timeout=10)
        time.sleep(0.2)
