"""End-to-end harness: the real tomarigi.exe under Wine, on the private
display and prefix that tools/wine-env.sh provides.

The tests act as a user would (foreground changes, real mouse and keyboard
input through xdotool) and look only at what a user or another program can
see: window rectangles, styles, titles, files, screenshots. The Win32 side
is the driver program (driver/e2e_driver.cpp), kept running for the whole
session and spoken to over a pipe.

Every wait is a condition polled with a timeout, never a bare sleep.
"""

from __future__ import annotations

import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from dataclasses import dataclass
from pathlib import Path
from typing import Callable, Optional, TypeVar

T = TypeVar("T")

WS_BORDER = 0x00800000
WS_DLGFRAME = 0x00400000
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_EX_TOPMOST = 0x8
WS_EX_TOOLWINDOW = 0x80
WS_EX_APPWINDOW = 0x40000

TAG_CLASS = "TomarigiTag"


class Config:
    exe: Path
    driver: Path
    artifacts: Path


def unhex(text: str) -> str:
    if text == "-":
        return ""
    return bytes.fromhex(text).decode("utf-16-le", errors="replace")


def tohex(text: str) -> str:
    return text.encode("utf-16-le").hex() or "-"


@dataclass
class Window:
    hwnd: str
    pid: int
    cls: str
    text: str
    visible: bool
    style: int
    exstyle: int
    left: int
    top: int
    right: int
    bottom: int
    client_width: int
    client_height: int
    owner: str

    @staticmethod
    def parse(record: str) -> "Window":
        f = record.split(",")
        return Window(f[0], int(f[1]), unhex(f[2]), unhex(f[3]), f[4] == "1", int(f[5], 16),
                      int(f[6], 16), int(f[7]), int(f[8]), int(f[9]), int(f[10]), int(f[11]),
                      int(f[12]), f[13])

    @property
    def width(self) -> int:
        return self.right - self.left

    @property
    def height(self) -> int:
        return self.bottom - self.top

    @property
    def centre(self) -> tuple[int, int]:
        return (self.left + self.right) // 2, (self.top + self.bottom) // 2


def wait_for(condition: Callable[[], Optional[T]], timeout: float = 10.0, what: str = "condition",
             interval: float = 0.02) -> T:
    """Polls `condition` until it returns something truthy; fails after `timeout`."""
    deadline = time.monotonic() + timeout
    last_error: Optional[Exception] = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except DriverError as error:  # a window vanished between two calls
            last_error = error
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}"
                                 + (f" (last error: {last_error})" if last_error else ""))
        time.sleep(interval)


class DriverError(Exception):
    pass


class Driver:
    """The Win32 driver program, one command per line."""

    def __init__(self, exe: Path):
        self._process = subprocess.Popen(["wine", str(exe)], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._lines: "queue.Queue[bytes]" = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self) -> None:
        assert self._process.stdout
        for line in self._process.stdout:
            self._lines.put(line)

    def call(self, *args: str, timeout: float = 15.0) -> str:
        assert self._process.stdin
        self._process.stdin.write((" ".join(args) + "\n").encode())
        self._process.stdin.flush()
        try:
            answer = self._lines.get(timeout=timeout).decode().rstrip("\r\n")
        except queue.Empty:
            raise AssertionError(f"driver did not answer {args!r}")
        if answer.startswith("ok"):
            return answer[3:]
        raise DriverError(f"{args!r}: {answer}")

    def close(self) -> None:
        try:
            assert self._process.stdin
            self._process.stdin.write(b"quit\n")
            self._process.stdin.flush()
            self._process.wait(timeout=10)
        except Exception:
            self._process.kill()

    # --- Queries ---------------------------------------------------------------
    def windows(self) -> list[Window]:
        data = self.call("windows")
        return [Window.parse(r) for r in data.split(";")] if data else []

    def describe(self, hwnd: str) -> Window:
        return Window.parse(self.call("describe", hwnd))

    def children(self, hwnd: str) -> list[Window]:
        data = self.call("children", hwnd)
        return [Window.parse(r) for r in data.split(";")] if data else []

    def exists(self, hwnd: str) -> bool:
        try:
            self.describe(hwnd)
            return True
        except DriverError:
            return False

    def foreground(self) -> str:
        return self.call("foreground")

    def set_foreground(self, hwnd: str) -> None:
        self.call("setforeground", hwnd)

    def set_title(self, hwnd: str, title: str) -> None:
        self.call("settitle", hwnd, tohex(title))

    def move(self, hwnd: str, x: int, y: int, width: int, height: int) -> None:
        self.call("move", hwnd, str(x), str(y), str(width), str(height))

    def minimize(self, hwnd: str) -> None:
        """Minimises another program's window (ShowWindow SW_MINIMIZE)."""
        self.call("minimize", hwnd)

    def restore(self, hwnd: str) -> None:
        """Restores another program's window (ShowWindow SW_RESTORE)."""
        self.call("restore", hwnd)

    def close_window(self, hwnd: str) -> None:
        self.call("close", hwnd)

    def end_session(self, hwnd: str) -> None:
        """Tells the window the user's session ends."""
        self.call("endsession", hwnd)

    def memory(self, hwnd: str) -> tuple[int, int]:
        working, peak = self.call("memory", hwnd).split(",")
        return int(working), int(peak)

    def hang(self, x: int, y: int, width: int, height: int, milliseconds: int,
             children: int = 0) -> str:
        """A window of another program that takes the foreground and then
        stops answering messages for `milliseconds`; its `children` labels
        stop answering with it."""
        return self.call("hang", str(x), str(y), str(width), str(height), str(milliseconds),
                         str(children))

    def stall(self, x: int, y: int, width: int, height: int) -> str:
        """A window of another program, titled "Stall target", that takes the
        foreground and stays busy: every 100 ms its thread sleeps 300 ms in a
        timer handler, then pumps what came meanwhile."""
        return self.call("stall", str(x), str(y), str(width), str(height))

    def kept_title(self, hwnd: str) -> str:
        """A window's title as the system keeps it, read without asking the
        window's thread (which may be busy)."""
        return unhex(self.call("kepttitle", hwnd))

    def text_window(self, x: int, y: int, width: int, height: int, labels: int = 0) -> str:
        """A window of another program with controls of every kind (buttons,
        labels, an edit with typed text, a password edit, an empty label, a
        Korean label, a button in a container), or with `labels` labels only."""
        return self.call("textwindow", str(x), str(y), str(width), str(height), str(labels))

    def false_text_window(self, x: int, y: int, width: int, height: int) -> str:
        """A window of another program whose controls answer text reads with
        false lengths and false copied counts (see false_text_window.h)."""
        return self.call("falsetextwindow", str(x), str(y), str(width), str(height))

    def list_lines(self, hwnd: str) -> list[str]:
        """The lines of another program's list box."""
        data = self.call("listlines", hwnd)
        return [unhex(line) for line in data.split(";")] if data else []

    def select(self, hwnd: str, index: int) -> None:
        """Selects a line of another program's list box; -1 selects none."""
        self.call("select", hwnd, str(index))

    def clipboard(self) -> Optional[str]:
        """The clipboard's Unicode text (CF_UNICODETEXT); None without one."""
        try:
            return unhex(self.call("clipboard"))
        except DriverError:
            return None

    def set_clipboard(self, text: str) -> None:
        self.call("setclipboard", tohex(text))

    def click(self, hwnd: str) -> None:
        """Clicks a button of another program (BM_CLICK)."""
        self.call("click", hwnd)

    def post_quit(self, hwnd: str) -> None:
        """Posts a quit message to the thread of another program's window."""
        self.call("postquit", hwnd)

    def checked(self, hwnd: str) -> bool:
        return self.call("checked", hwnd) == "1"

    def focus(self, hwnd: str) -> str:
        """The window with the keyboard focus in `hwnd`'s thread."""
        return self.call("focus", hwnd)

    def blue_run(self, hwnd: str) -> int:
        """The longest horizontal run of link-blue pixels in the window."""
        return int(self.call("bluerun", hwnd))

    # --- Programs the driver starts ------------------------------------------------
    def start(self, command_line: str, folder: str) -> int:
        """Starts a program (CreateProcess) in the Windows folder `folder`;
        returns its process id."""
        return int(self.call("start", tohex(folder), tohex(command_line)))

    def exit_code(self, pid: int) -> Optional[int]:
        """The exit code of a program this driver started, None while it runs."""
        answer = self.call("exitcode", str(pid))
        return None if answer == "-" else int(answer)

    def wait_exit(self, pid: int, timeout: float) -> Optional[int]:
        answer = self.call("waitexit", str(pid), str(int(timeout * 1000)), timeout=timeout + 15)
        return None if answer == "-" else int(answer)

    def kill(self, pid: int) -> None:
        self.call("kill", str(pid), timeout=25)

    # --- Captures ----------------------------------------------------------------
    def clipboard_formats(self) -> list[int]:
        data = self.call("clipformats")
        return [int(v) for v in data.split(",")] if data else []

    def clipboard_image(self, *points: tuple[int, int]) -> tuple[int, int, list[str]]:
        """The clipboard's bitmap: width, height and the colours (rrggbb) at `points`."""
        fields = self.call("clipimage", *[str(v) for p in points for v in p]).split(",")
        return int(fields[0]), int(fields[1]), fields[2:]

    def window_pixels(self, hwnd: str, whole: bool,
                      *points: tuple[int, int]) -> tuple[int, int, list[str]]:
        """The driver's own copy of a window (or its client area): width,
        height and the colours at `points`."""
        fields = self.call("windowpixels", hwnd, "1" if whole else "0",
                           *[str(v) for p in points for v in p]).split(",")
        return int(fields[0]), int(fields[1]), fields[2:]

    def window_dump(self, hwnd: str, whole: bool, path: Path) -> tuple[int, int, bytes]:
        """The driver's own copy of a window (or its client area): width,
        height and its pixels as 32-bit BGRX rows, top row first."""
        width, height = (int(v) for v in self.call(
            "windowdump", hwnd, "1" if whole else "0", tohex(windows_path(path))).split(","))
        return width, height, path.read_bytes()

    def clipboard_dump(self, path: Path) -> tuple[int, int, bytes]:
        """The clipboard's bitmap as `window_dump` gives a window."""
        width, height = (int(v) for v in self.call(
            "clipdump", tohex(windows_path(path))).split(","))
        return width, height, path.read_bytes()

    def hold_clipboard(self, hold: bool) -> None:
        """Opens the clipboard and keeps it open (as a busy program would), or closes it."""
        self.call("clipboardhold", "1" if hold else "0")

    def combo_select(self, dialog: str, item_id: int, index: int) -> None:
        self.call("comboselect", dialog, str(item_id), str(index))

    def combo_count(self, dialog: str, item_id: int) -> int:
        return int(self.call("combocount", dialog, str(item_id)))

    def combo_selection(self, dialog: str, item_id: int) -> int:
        return int(self.call("combosel", dialog, str(item_id)))

    def close_box(self, hwnd: str) -> None:
        """Does what a click on the window's close box does (SC_CLOSE)."""
        self.call("closebox", hwnd)

    def metrics(self) -> dict[str, int]:
        width, height, dpi, acp = (int(v) for v in self.call("metrics").split(","))
        return {"width": width, "height": height, "dpi": dpi, "acp": acp}

    # --- Dialogs: scroll bars, lists, buttons that open windows, layout ---------
    def scroll_pos(self, bar: str) -> int:
        return int(self.call("scrollpos", bar))

    def hscroll(self, dialog: str, bar: str, code: int, count: int = 1) -> None:
        """Sends `dialog` the WM_HSCROLL its scroll bar `bar` sends for `code`
        (SB_LINELEFT, SB_LINERIGHT, SB_LEFT, SB_RIGHT...), `count` times."""
        self.call("hscroll", dialog, bar, str(code), str(count), timeout=60)

    def post_click(self, hwnd: str) -> None:
        """Clicks a button that opens a modal window (BM_CLICK posted, not sent)."""
        self.call("postclick", hwnd)

    def choose_line(self, hwnd: str, index: int) -> None:
        """Selects a line of a list box as a click does: the list tells its parent."""
        self.call("chooseline", hwnd, str(index))

    def selected_line(self, hwnd: str) -> int:
        """The selected line of a list box, -1 for none."""
        return int(self.call("cursel", hwnd))

    def child_at(self, parent: str, x: int, y: int) -> str:
        """The visible child of `parent` on top at the screen point (x, y)."""
        return self.call("childat", parent, str(x), str(y))

    def dialog_item(self, hwnd: str, control_id: int) -> str:
        return self.call("dlgitem", hwnd, str(control_id))

    def client_origin(self, hwnd: str) -> tuple[int, int]:
        x, y = self.call("clientorigin", hwnd).split(",")
        return int(x), int(y)

    def text_extent(self, face: str, height: int, charset: int, text: str) -> tuple[int, int]:
        """The size of `text` in a font of `face`, character height `height`
        pixels and `charset`, as this machine draws it."""
        width, tall = self.call("textextent", tohex(face), str(height), str(charset),
                                tohex(text)).split(",")
        return int(width), int(tall)

    def system_metric(self, index: int) -> int:
        return int(self.call("systemmetric", str(index)))

    def find(self, cls: Optional[str] = None, visible: bool = True,
             text: Optional[str] = None) -> list[Window]:
        return [w for w in self.windows()
                if (cls is None or w.cls == cls) and (not visible or w.visible)
                and (text is None or w.text == text)]


def stays(condition: Callable[[], bool], seconds: float, what: str = "condition") -> None:
    """Checks that `condition` holds for `seconds` (for something that must
    not happen, such as the tag moving while it should be paused)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            raise AssertionError(f"{what} stopped holding")
        time.sleep(0.02)


def xdotool(*args: str) -> str:
    return subprocess.run(["xdotool", *args], check=True, capture_output=True,
                          text=True).stdout


def screenshot(path: Path) -> None:
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["import", "-window", "root", str(path)], check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


class Program:
    """A Windows program started under Wine."""

    def __init__(self, args: list[str], cwd: Path, missing_libraries: tuple[str, ...] = ()):
        """`missing_libraries` ("shell32", ...): Wine acts as if these system
        libraries did not exist, for this program alone."""
        env = dict(os.environ)
        if missing_libraries:
            overrides = [env["WINEDLLOVERRIDES"]] if env.get("WINEDLLOVERRIDES") else []
            env["WINEDLLOVERRIDES"] = ";".join(overrides + [f"{name}=d" for name in
                                                            missing_libraries])
        self.process = subprocess.Popen(["wine", *args], cwd=cwd, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_exit(self, timeout: float) -> Optional[int]:
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self) -> None:
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


def windows_path(path: Path) -> str:
    """The Windows path of a Unix path: Wine's Z: drive is the Unix root."""
    return "Z:" + str(path.resolve()).replace("/", "\\")


class ProgramEnded(Exception):
    def __init__(self, code: int):
        super().__init__(f"exit code {code} (0x{code & 0xFFFFFFFF:08x})")
        self.code = code


class Started:
    """A Windows program the driver started: its process id is known, so its
    own windows and its exit are too."""

    def __init__(self, driver: Driver, command_line: str, folder: Path):
        self.driver = driver
        self.command_line = command_line
        self.pid = driver.start(command_line, windows_path(folder))

    def window(self, cls: str) -> Optional[Window]:
        """Its visible top-level window of class `cls`; raises ProgramEnded
        once the process has exited."""
        window = next((w for w in self.driver.find(cls) if w.pid == self.pid), None)
        if window:
            return window
        code = self.driver.exit_code(self.pid)
        if code is not None:
            raise ProgramEnded(code)
        return None

    def wait_exit(self, timeout: float) -> Optional[int]:
        return self.driver.wait_exit(self.pid, timeout)

    def kill(self) -> None:
        self.driver.kill(self.pid)


def start_program(driver: Driver, command_line: str, folder: Path, cls: str, what: str,
                  started: list, attempts: int = 1, timeout: float = 30.0) -> tuple[Started, Window]:
    """Starts a program and waits for its own visible window of class `cls`.

    The window is matched by the process id, not by its class alone, and the
    process is watched while it starts: a program that exits before it shows
    its window fails at once with its exit code instead of running into the
    timeout, and is started again while `attempts` last (for helper programs
    such as notepad, not for the program under test). Each started program is
    appended to `started` for the clean-up."""
    for attempt in range(1, attempts + 1):
        program = Started(driver, command_line, folder)
        started.append(program)
        try:
            return program, wait_for(lambda: program.window(cls), timeout,
                                     f"{what} (process {program.pid}, {command_line})")
        except ProgramEnded as ended:
            if attempt == attempts:
                raise AssertionError(f"{what} ({command_line}) exited with {ended} before it "
                                     f"showed a window; tried {attempts} time(s)") from None
            print(f"\n  {what} exited with {ended} before it showed a window; starting it again",
                  file=sys.stderr, end=" ")
        except AssertionError as timeout_error:
            windows = [(w.cls, w.text, w.visible) for w in driver.windows() if w.pid == program.pid]
            raise AssertionError(f"{timeout_error}; the process is running with the top-level "
                                 f"windows {windows}") from None
    raise AssertionError("unreachable")


class E2ETestCase(unittest.TestCase):
    """Base of the end-to-end tests: one driver for all, a fresh folder with
    its own copy of tomarigi.exe per test, everything closed afterwards and a
    screenshot kept when a test fails."""

    driver: Driver

    @classmethod
    def setUpClass(cls) -> None:
        cls.driver = Driver(Config.driver)

    @classmethod
    def tearDownClass(cls) -> None:
        cls.driver.close()

    def setUp(self) -> None:
        self.work = Path(tempfile.mkdtemp(prefix="tomarigi-e2e-"))
        self.app_folder = self.work / "app"
        self.app_folder.mkdir()
        self.elsewhere = self.work / "elsewhere"
        self.elsewhere.mkdir()
        # Started through the driver, or (with libraries missing) from here.
        self.programs: list[Started | Program] = []

    def tearDown(self) -> None:
        if self._failed():
            name = self.id().split(".")[-1]
            screenshot(Config.artifacts / f"{name}.png")
        for cls in (TAG_CLASS, "Notepad"):
            for hwnd in [w.hwnd for w in self.driver.find(cls)]:
                try:
                    self.driver.close_window(hwnd)
                except DriverError:
                    pass
        for program in self.programs:
            if program.wait_exit(5) is None:
                program.kill()
        shutil.rmtree(self.work, ignore_errors=True)

    def _failed(self) -> bool:
        result = self._outcome.result  # type: ignore[attr-defined]
        return any(test is self for test, _ in result.errors + result.failures)

    # --- Programs ---------------------------------------------------------------
    def start_tag(self, setting_ini: Optional[bytes] = None) -> tuple[Started, Window, float]:
        """Starts tomarigi.exe from a fresh folder (with `setting_ini` as its
        Setting.ini) and waits for the tag window. Returns the program, the
        window and the seconds from launch to the tag being visible."""
        exe = self.put_tag(setting_ini)
        started = time.monotonic()
        program, tag = start_program(self.driver, f'"{windows_path(exe)}"', self.elsewhere,
                                     TAG_CLASS, "the tag window", self.programs)
        return program, tag, time.monotonic() - started

    def start_tag_without(self, missing_libraries: tuple[str, ...],
                          setting_ini: Optional[bytes] = None) -> Window:
        """Starts tomarigi.exe as start_tag does, in a system without the
        `missing_libraries` ("shell32", ...), and waits for the tag window."""
        exe = self.put_tag(setting_ini)
        program = Program([str(exe)], self.elsewhere, missing_libraries)
        self.programs.append(program)
        return wait_for(lambda: next(iter(self.driver.find(TAG_CLASS)), None), 30,
                        f"the tag window without {', '.join(missing_libraries)}")

    def put_tag(self, setting_ini: Optional[bytes]) -> Path:
        """Copies tomarigi.exe (and `setting_ini` as its Setting.ini) into the
        test's program folder."""
        exe = self.app_folder / "tomarigi.exe"
        shutil.copy(Config.exe, exe)
        if setting_ini is not None:
            (self.app_folder / "Setting.ini").write_bytes(setting_ini)
        return exe

    def start_notepad(self, rect: Optional[tuple[int, int, int, int]] = None,
                      foreground: bool = False) -> Window:
        """Starts Wine's notepad; `rect` is (x, y, width, height)."""
        _, notepad = start_program(self.driver, "notepad.exe", self.elsewhere, "Notepad",
                                   "notepad", self.programs, attempts=2)
        if rect:
            self.driver.move(notepad.hwnd, *rect)
        if foreground:
            self.bring_to_front(notepad.hwnd)
        return self.driver.describe(notepad.hwnd)

    def bring_to_front(self, hwnd: str) -> None:
        self.driver.set_foreground(hwnd)
        wait_for(lambda: self.driver.foreground() == hwnd, 5, "the foreground window")

    def bring_to_front_after_a_window_went(self, hwnd: str) -> None:
        """Brings `hwnd` to the front and keeps it there until the tag rides
        on it. Right after another window has gone, Wine may still hand the
        foreground to its desktop window (class #32769) once more, when the
        gone window's late focus events arrive: the window is then brought to
        the front again. Any other window taking the foreground is not
        forgiven."""
        target = self.driver.describe(hwnd)
        self.bring_to_front(hwnd)

        def riding() -> Optional[Window]:
            foreground = self.driver.foreground()
            if foreground != hwnd and (foreground == "0"
                                       or self.driver.describe(foreground).cls == "#32769"):
                self.driver.set_foreground(hwnd)
            tag = self.tag()
            expected = (target.left + (target.width - tag.width) // 2, target.top - tag.height)
            return tag if (tag.left, tag.top) == expected else None
        wait_for(riding, 5, "the tag on the window brought to the front")

    # --- The tag ------------------------------------------------------------------
    def tag(self) -> Window:
        return wait_for(lambda: next(iter(self.driver.find(TAG_CLASS)), None), 10, "the tag")

    def wait_tag_at(self, x: int, y: int, timeout: float = 5.0) -> Window:
        def placed() -> Optional[Window]:
            tag = self.tag()
            return tag if (tag.left, tag.top) == (x, y) else None
        try:
            return wait_for(placed, timeout, f"the tag at ({x}, {y})")
        except AssertionError:
            tag = self.tag()
            raise AssertionError(f"the tag is at ({tag.left}, {tag.top}), not ({x}, {y})")

    def wait_tag_above(self, target: Window, timeout: float = 5.0) -> Window:
        """Waits for the tag at the default anchor: centred on top of `target`."""
        target = self.driver.describe(target.hwnd)
        tag = self.tag()
        return self.wait_tag_at(target.left + (target.width - tag.width) // 2,
                                target.top - tag.height, timeout)

    def open_menu(self) -> None:
        """Right-clicks the tag and waits for its popup menu."""
        tag = self.tag()
        x, y = tag.centre
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "3")
        wait_for(lambda: self.driver.find("#32768"), 5, "the popup menu")

    def menu(self, *keys: str) -> None:
        """Opens the popup menu and types `keys` (mnemonics) into it."""
        self.open_menu()
        for key in keys:
            xdotool("key", key)
        wait_for(lambda: not self.driver.find("#32768"), 5, "the popup menu to close")

    def title(self, hwnd: str) -> str:
        return self.driver.describe(hwnd).text
