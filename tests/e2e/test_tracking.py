"""The tag at work on real windows of other programs: following the
foreground, the anchor, fixing, always-on-top, the title clock, dragging,
the about dialog, and a target that stopped answering."""

import contextlib
import re
import time

from harness import (E2ETestCase, TAG_CLASS, WS_EX_TOPMOST, stays, wait_for, xdotool)

CLOCK = re.compile(r"^ <\d{4}/\d\d/\d\d \d\d:\d\d:\d\d> ")


class TrackingTest(E2ETestCase):
    def two_notepads(self):
        """Two notepads apart from each other, the first one in front."""
        first = self.start_notepad((100, 150, 400, 300))
        second = self.start_notepad((600, 500, 500, 300))
        self.bring_to_front(first.hwnd)
        return first, second

    def test_follows_the_target_as_it_moves_and_keeps_the_foreground(self):
        notepad = self.start_notepad((200, 200, 600, 400), foreground=True)
        self.start_tag()
        self.wait_tag_above(notepad)
        self.driver.move(notepad.hwnd, 300, 350, 500, 300)
        self.wait_tag_above(notepad)
        self.assertEqual(self.driver.foreground(), notepad.hwnd)

    def test_follows_the_target_minimised_and_restored_by_another_program(self):
        notepad = self.start_notepad((200, 200, 600, 400), foreground=True)
        self.start_tag()
        self.wait_tag_above(notepad)
        self.driver.minimize(notepad.hwnd)
        wait_for(lambda: self.tag().top != 200 - self.tag().height, 5, "the tag off its place")
        self.driver.restore(notepad.hwnd)
        self.bring_to_front_after_a_window_went(notepad.hwnd)
        self.wait_tag_above(notepad)

    def test_anchor_codes_from_the_settings_file(self):
        notepad = self.start_notepad((200, 200, 600, 400), foreground=True)
        self.start_tag(b"[Position]\r\nX=4\r\nY=3\r\n")
        tag = self.tag()
        self.wait_tag_at(800, 600 - tag.height)  # right of the target, bottom edges aligned

    def test_an_unknown_anchor_code_means_the_screen_edge(self):
        notepad = self.start_notepad((200, 200, 600, 400), foreground=True)
        self.start_tag(b"[Position]\r\nX=9\r\nY=1\r\n")
        self.wait_tag_at(0, 200)

    def test_follows_the_foreground_and_keeps_the_target_for_its_own_window(self):
        first, second = self.two_notepads()
        self.start_tag()
        self.wait_tag_above(first)
        self.bring_to_front(second.hwnd)
        self.wait_tag_above(second)
        self.bring_to_front(self.tag().hwnd)  # the tag itself in front: target kept
        stays(lambda: self.driver.describe(self.tag().hwnd).top == 500 - self.tag().height, 0.6,
              "the tag on the second notepad")
        self.bring_to_front(first.hwnd)
        self.wait_tag_above(first)

    def test_a_closed_fixed_target_sends_the_tag_to_the_corner_and_ends_fixing(self):
        first, second = self.two_notepads()
        self.start_tag()
        self.wait_tag_above(first)
        # 現在のウインドウに固定(&S), the submenu's first item: its mnemonic is
        # shared with another item, so it is chosen with Return.
        self.menu("w", "Return")
        self.bring_to_front(second.hwnd)
        stays(lambda: self.tag().top == 150 - self.tag().height, 0.6, "the tag on its fixed target")
        self.bring_to_front(self.tag().hwnd)
        self.driver.close_window(first.hwnd)
        self.wait_tag_at(0, 0)
        self.bring_to_front(second.hwnd)  # not fixed any more: it follows again
        self.wait_tag_above(second)

    def test_always_on_top_is_lent_to_the_target_and_given_back(self):
        first, second = self.two_notepads()
        program, _, _ = self.start_tag()
        self.wait_tag_above(first)
        self.menu("w", "t")  # 常に手前(&T)
        wait_for(lambda: self.driver.describe(first.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "notepad always on top")
        self.assertEqual(self.driver.foreground(), first.hwnd)
        self.bring_to_front(second.hwnd)
        wait_for(lambda: not self.driver.describe(first.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "notepad back to normal when the tag leaves")
        self.assertEqual(self.driver.foreground(), second.hwnd)
        self.menu("w", "t")
        wait_for(lambda: self.driver.describe(second.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "the second notepad always on top")
        self.driver.close_window(self.tag().hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        wait_for(lambda: not self.driver.describe(second.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "the second notepad back to normal at exit")

    def test_the_clock_runs_in_the_title_and_leaves_no_trace(self):
        first, second = self.two_notepads()
        first_title = self.title(first.hwnd)
        second_title = self.title(second.hwnd)
        program, _, _ = self.start_tag()
        self.wait_tag_above(first)
        self.menu("w", "m")  # Ravelle(&M)
        shown = wait_for(lambda: (lambda t: t if CLOCK.match(t) else None)(self.title(first.hwnd)),
                         5, "the clock in the title")
        self.assertEqual(shown[23:], first_title)
        wait_for(lambda: self.title(first.hwnd) != shown, 3, "the clock to tick")
        # The application retitles itself: the clock moves onto the new title.
        self.driver.set_title(first.hwnd, "新しい題名 - メモ帳")
        wait_for(lambda: CLOCK.match(self.title(first.hwnd))
                 and self.title(first.hwnd)[23:] == "新しい題名 - メモ帳", 5, "the clock on the new title")
        self.menu("w", "m")
        wait_for(lambda: self.title(first.hwnd) == "新しい題名 - メモ帳", 5, "the clock removed")
        self.menu("w", "m")
        wait_for(lambda: CLOCK.match(self.title(first.hwnd)), 5, "the clock back")
        self.bring_to_front(second.hwnd)  # leaving takes the clock along
        wait_for(lambda: self.title(first.hwnd) == "新しい題名 - メモ帳", 5, "the first title restored")
        wait_for(lambda: CLOCK.match(self.title(second.hwnd)), 5, "the clock on the second notepad")
        self.driver.close_window(self.tag().hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        self.assertEqual(self.title(second.hwnd), second_title)

    def test_the_end_of_the_session_puts_the_target_right(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        original = self.title(notepad.hwnd)
        self.start_tag()
        self.wait_tag_above(notepad)
        self.menu("w", "t")
        self.menu("w", "m")
        wait_for(lambda: CLOCK.match(self.title(notepad.hwnd)), 5, "the clock in the title")
        self.assertTrue(self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST)
        self.driver.end_session(self.tag().hwnd)
        wait_for(lambda: self.title(notepad.hwnd) == original, 5, "the title restored")
        wait_for(lambda: not self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "notepad back to normal")
        stays(lambda: self.title(notepad.hwnd) == original, 0.5, "no clock after the session end")

    def lend_and_kill(self, notepad) -> None:
        """Starts the tag on `notepad`, turns on 常に手前 and the clock, and
        ends the tag's process hard once both show."""
        program, _, _ = self.start_tag()
        self.wait_tag_above(notepad)
        self.menu("w", "t")
        self.menu("w", "m")
        wait_for(lambda: CLOCK.match(self.title(notepad.hwnd)), 5, "the clock in the title")
        wait_for(lambda: self.driver.describe(notepad.hwnd).exstyle & WS_EX_TOPMOST, 5,
                 "notepad always on top")
        program.kill()
        self.assertTrue(CLOCK.match(self.title(notepad.hwnd)), "the killed tag left its clock")

    @contextlib.contextmanager
    def journal_on_failure(self, hwnd: str):
        """Adds what the window shows and the journal beside the program to a
        failed wait."""
        try:
            yield
        except AssertionError as failure:
            journal = self.app_folder / "Lent.txt"
            kept = journal.read_bytes() if journal.exists() else "no journal"
            raise AssertionError(f"{failure}; title {self.title(hwnd)!r}, always on top "
                                 f"{self.topmost(hwnd)}, {kept!r}") from None

    def topmost(self, hwnd: str) -> bool:
        return bool(self.driver.describe(hwnd).exstyle & WS_EX_TOPMOST)

    def test_the_next_start_puts_right_what_a_killed_tag_left(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        original = self.title(notepad.hwnd)
        self.lend_and_kill(notepad)
        self.start_tag()
        with self.journal_on_failure(notepad.hwnd):
            wait_for(lambda: self.title(notepad.hwnd) == original, 5, "the title as before")
            wait_for(lambda: not self.topmost(notepad.hwnd), 5, "notepad back to normal")
        self.wait_tag_above(notepad)
        stays(lambda: self.title(notepad.hwnd) == original and not self.topmost(notepad.hwnd),
              0.5, "the title and the band as before")

    def test_the_next_start_leaves_a_title_the_program_set_since(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        self.lend_and_kill(notepad)
        self.driver.set_title(notepad.hwnd, "新しい題名 - メモ帳")
        self.start_tag()
        wait_for(lambda: not self.topmost(notepad.hwnd), 5, "notepad back to normal")
        self.wait_tag_above(notepad)
        stays(lambda: self.title(notepad.hwnd) == "新しい題名 - メモ帳", 0.5, "the program's title kept")

    def test_a_dragged_tag_keeps_its_offset_on_the_next_target(self):
        first, second = self.two_notepads()
        self.start_tag()
        tag = self.wait_tag_above(first)
        x, y = tag.centre
        xdotool("mousemove", str(x), str(y))
        xdotool("mousedown", "1")
        for step in range(1, 7):
            xdotool("mousemove", str(x - 5 * step), str(y))
        self.wait_tag_at(tag.left - 30, tag.top)
        xdotool("mouseup", "1")
        self.assertEqual(self.driver.foreground(), first.hwnd)
        self.bring_to_front(second.hwnd)
        second = self.driver.describe(second.hwnd)
        self.wait_tag_at(second.left + (second.width - tag.width) // 2 - 30,
                         second.top - tag.height)

    def test_the_about_dialog_pauses_tracking(self):
        first, second = self.two_notepads()
        self.start_tag()
        tag = self.wait_tag_above(first)
        self.open_menu()
        xdotool("key", "a")  # バージョン情報(&A)
        about = wait_for(lambda: next(iter(self.driver.find(text="Tomarigi - バージョン情報")), None),
                         5, "the about dialog")
        self.assertTrue(about.exstyle & WS_EX_TOPMOST)
        controls = {w.text: w for w in self.driver.children(about.hwnd)}
        self.assertIn("Ver.0.0.1k", controls)
        self.assertNotIn("Ver.0.01", controls)
        self.bring_to_front(second.hwnd)
        stays(lambda: (self.tag().left, self.tag().top) == (tag.left, tag.top), 0.6,
              "the tag in place while the dialog is open")
        self.driver.click(controls["OK"].hwnd)
        wait_for(lambda: not self.driver.exists(about.hwnd), 5, "the dialog closed")
        self.bring_to_front_after_a_window_went(second.hwnd)
        self.assertTrue(self.tag().exstyle & WS_EX_TOPMOST)

    def test_window_commands_are_unavailable_without_a_target(self):
        self.start_tag()
        self.open_menu()
        xdotool("key", "w")  # a disabled submenu does not open
        stays(lambda: len(self.driver.find("#32768")) == 1, 0.5, "only the popup open")
        xdotool("key", "o")  # 設定(&O) is there: its mnemonic opens the settings
        wait_for(lambda: not self.driver.find("#32768"), 5, "the menu closed by 設定(&O)")
        settings = wait_for(lambda: next(iter(self.driver.find(text="Tomarigi - 設定")), None), 5,
                            "the settings dialog")
        self.driver.close_window(settings.hwnd)
        wait_for(lambda: not self.driver.exists(settings.hwnd), 5, "the settings dialog closed")
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        self.wait_tag_above(notepad)
        self.open_menu()
        xdotool("key", "w")
        wait_for(lambda: len(self.driver.find("#32768")) == 2, 5, "the window submenu")
        xdotool("key", "Escape")
        xdotool("key", "Escape")
        wait_for(lambda: not self.driver.find("#32768"), 5, "the menu closed")

    def test_a_target_that_stopped_answering_does_not_freeze_the_tag(self):
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        self.start_tag()
        self.wait_tag_above(notepad)
        self.menu("w", "m")  # the clock writes into every target's title
        hung = self.driver.hang(600, 500, 500, 300, 6000)
        wait_for(lambda: self.driver.foreground() == hung, 5, "the hung window in front")
        self.wait_tag_above(self.driver.describe(hung))
        started = time.monotonic()
        label = self.driver.children(self.tag().hwnd)[0]  # the tag still answers at once
        self.assertEqual(label.text, "TomarigiVer.0.01")
        self.assertLess(time.monotonic() - started, 1.0)
        self.bring_to_front(notepad.hwnd)
        self.wait_tag_above(notepad)
        self.driver.close_window(hung)
