"""The about box on screen: its links' hover underline and clicks, and the
program ending while it is open; and the program ending without being closed."""

import re
import subprocess
import tempfile

from harness import (Config, E2ETestCase, WS_EX_TOPMOST, stays, wait_for, windows_path, xdotool)

CLOCK = re.compile(r"^ <\d{4}/\d\d/\d\d \d\d:\d\d:\d\d> ")
ABOUT = "Tomarigi - バージョン情報"
HOME_PAGE = "https://tomarigi.example.org/"
MAIL = "author@tomarigi.example.org"
IDOK = 1


def reg(*args: str) -> None:
    subprocess.run(["wine", "reg", *args, "/f"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def default_value(key: str) -> str:
    """The default value of a registry key (the handlers are plain ASCII)."""
    # Through a file, not a pipe: services Wine starts may keep a pipe open.
    with tempfile.TemporaryFile() as output:
        subprocess.run(["wine", "reg", "query", key, "/ve"], stdout=output,
                       stderr=subprocess.DEVNULL, timeout=60)
        output.seek(0)
        out = output.read().decode("ascii", errors="replace")
    line = next(line for line in out.splitlines() if "REG_SZ" in line)
    return line.split("REG_SZ", 1)[1].strip()


class AboutBoxTest(E2ETestCase):
    def open_about(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        program, _, _ = self.start_tag()
        self.wait_tag_above(notepad)
        self.menu("a")  # バージョン情報(&A)
        about = wait_for(lambda: next(iter(self.driver.find(text=ABOUT)), None), 5,
                         "the about box")
        controls = {w.text: w for w in self.driver.children(about.hwnd)}
        return program, notepad, about, controls

    def client_origin(self, window) -> tuple[int, int]:
        """Screen coordinates of the top-left corner of `window`'s client area."""
        border = (window.width - window.client_width) // 2
        return window.left + border, window.bottom - border - window.client_height

    def point_at(self, x: int, y: int) -> None:
        xdotool("mousemove", str(x), str(y))

    def test_a_link_stays_underlined_until_the_pointer_crosses_the_background(self):
        _, _, about, controls = self.open_about()
        home, mail, ok = controls[HOME_PAGE], controls[MAIL], controls["OK"]
        plain = self.driver.blue_run(home.hwnd)
        underlined = lambda w: self.driver.blue_run(w.hwnd) > max(plain, 10) + 20
        self.point_at(*home.centre)
        wait_for(lambda: underlined(home), 5, "the home-page link underlined")
        self.assertFalse(underlined(mail))  # the other link is left alone
        heading = controls["公開HP"]
        for place in (heading.centre, ok.centre):  # a label, then the button
            self.point_at(*place)
            stays(lambda: underlined(home), 0.4, "the underline over a label or OK")
        # The dialog's own background, left of OK and below the e-mail link.
        self.point_at(self.client_origin(about)[0] + 8, ok.centre[1])
        wait_for(lambda: not underlined(home), 5, "the underline gone over the background")

    def test_a_link_opens_once_unticks_and_hands_the_focus_to_ok(self):
        record = self.work / "links.txt"
        recorder = Config.driver.parent / "link_recorder.exe"
        handler = f'"{windows_path(recorder)}" "{windows_path(record)}" "%1"'
        # Wine looks link handlers up in HKCR only: the prefix's own handler
        # is put back afterwards.
        for scheme in ("https", "mailto"):
            key = rf"HKCR\{scheme}\shell\open\command"
            self.addCleanup(reg, "add", key, "/ve", "/d", default_value(key))
            reg("add", key, "/ve", "/d", handler)
        _, _, about, controls = self.open_about()
        for link, opened in ((controls[HOME_PAGE], HOME_PAGE), (controls[MAIL], "mailto:" + MAIL)):
            before = record.read_text().splitlines() if record.exists() else []
            self.driver.click(link.hwnd)
            wait_for(lambda: record.exists() and len(record.read_text().splitlines()) > len(before),
                     15, f"{opened} opened")
            stays(lambda: len(record.read_text().splitlines()) == len(before) + 1, 0.5,
                  "the link opened once")
            self.assertEqual(record.read_text().splitlines()[-1], opened)
            self.assertFalse(self.driver.checked(link.hwnd))
            self.assertEqual(self.driver.focus(about.hwnd), controls["OK"].hwnd)
        self.assertTrue(self.driver.exists(about.hwnd))  # the box stays open

    def test_a_link_in_a_system_without_the_shell_is_told_and_the_box_stays(self):
        # The shell is loaded only when a link is first opened: the tag and
        # the box come up without it.
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        self.start_tag_without(("shell32",))
        self.wait_tag_above(notepad)
        self.menu("a")
        about = wait_for(lambda: next(iter(self.driver.find(text=ABOUT)), None), 5,
                         "the about box")
        link = next(w for w in self.driver.children(about.hwnd) if w.text == HOME_PAGE)
        self.driver.post_click(link.hwnd)  # the message box below is modal
        told = wait_for(lambda: next(iter(self.driver.find("#32770", text=HOME_PAGE)), None), 10,
                        "the missing shell told")
        self.assertEqual(told.owner, about.hwnd)
        texts = [w.text for w in self.driver.children(told.hwnd)]
        self.assertTrue(any("shell32.dll" in text for text in texts), texts)
        self.driver.click(self.driver.dialog_item(told.hwnd, IDOK))
        wait_for(lambda: not self.driver.exists(told.hwnd), 5, "the message box closed")
        wait_for(lambda: not self.driver.checked(link.hwnd), 5, "the link unticked")
        self.assertTrue(self.driver.exists(about.hwnd))

    def test_closing_the_tag_while_the_box_is_open_ends_everything_cleanly(self):
        program, notepad, about, _ = self.open_about()
        self.driver.close_window(self.tag().hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        self.assertFalse(self.driver.exists(about.hwnd))
        self.assertFalse(self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST)


class EndingTest(E2ETestCase):
    def test_a_quit_message_from_another_program_still_puts_the_target_right(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        original = self.title(notepad.hwnd)
        program, _, _ = self.start_tag()
        self.wait_tag_above(notepad)
        self.menu("w", "t")  # 常に手前(&T)
        self.menu("w", "m")  # Ravelle(&M)
        wait_for(lambda: CLOCK.match(self.title(notepad.hwnd)), 5, "the clock in the title")
        wait_for(lambda: self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "notepad always on top")
        self.driver.post_quit(self.tag().hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        self.assertEqual(self.title(notepad.hwnd), original)
        self.assertFalse(self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST)
