"""The text viewer on real windows of another program: opened from the
tag's menu, its lines read from outside, harvesting again, copying, a
target that stopped answering, and tracking afterwards."""

import time

from harness import E2ETestCase, WS_EX_TOPMOST, wait_for, xdotool

VIEWER = "Tomarigi - 画面内文字列取得"
TARGET_TITLE = "取得の対象"
# What the viewer lists for the driver's text window: the password edit and
# the empty label give no line. (Under Wine another program's menus cannot
# be read, so its menus give none either.)
TARGET_LINES = [TARGET_TITLE, "はい(&Y)", "キャンセル", "ラベル：名前", "入力した文字",
                "한국어 텍스트", "孫のボタン"]
INCOMPLETE = "（応答がないため、一部のテキストを取得できませんでした）"


class HarvestViewerTest(E2ETestCase):
    def text_window(self, x: int = 100, y: int = 150) -> str:
        hwnd = self.driver.text_window(x, y, 400, 300)
        self.addCleanup(self.driver.close_window, hwnd)
        return hwnd

    def open_viewer(self, target: str):
        """Starts the tag on `target` (brought to the front) and opens the
        viewer from the tag's menu; returns the viewer and its controls by
        caption (the list under "list")."""
        if self.driver.foreground() != target:
            self.bring_to_front(target)
        self.start_tag()
        self.wait_tag_above(self.driver.describe(target))
        # "ウインドウ(&W)", then the fourth item: its mnemonic "S" is the
        # first item's too, which the key would run at once.
        self.menu("w", "Down", "Down", "Down", "Return")
        viewer = wait_for(lambda: next(iter(self.driver.find(text=VIEWER)), None), 5, "the viewer")
        children = self.driver.children(viewer.hwnd)
        controls = {w.text: w for w in children if w.cls == "Button"}
        controls["list"] = next(w for w in children if w.cls == "ListBox")
        return viewer, controls

    def lines(self, controls) -> list[str]:
        return self.driver.list_lines(controls["list"].hwnd)

    def test_lists_the_targets_texts_and_harvests_again_with_the_check_box_read_then(self):
        target = self.text_window()
        viewer, controls = self.open_viewer(target)
        self.assertEqual(viewer.owner, self.tag().hwnd)
        self.assertTrue(viewer.exstyle & WS_EX_TOPMOST)
        self.assertEqual(self.lines(controls), TARGET_LINES)
        menus = controls["メニューも取得"]
        self.assertTrue(self.driver.checked(menus.hwnd))

        # The user unticks the menus and the target's edit changes meanwhile.
        self.driver.click(menus.hwnd)
        self.assertFalse(self.driver.checked(menus.hwnd))
        edit = next(w for w in self.driver.children(target) if w.text == "入力した文字")
        self.driver.set_title(edit.hwnd, "書き直した文字")
        self.driver.click(controls["再取得"].hwnd)
        self.assertEqual(self.lines(controls),
                         [line if line != "入力した文字" else "書き直した文字"
                          for line in TARGET_LINES])

        self.driver.click(controls["閉じる"].hwnd)
        wait_for(lambda: not self.driver.exists(viewer.hwnd), 5, "the viewer closed")
        # Tracking resumes: the tag follows the next window in front.
        other = self.text_window(600, 500)
        self.bring_to_front(other)
        self.wait_tag_above(self.driver.describe(other))

    def test_copies_the_selected_line_and_nothing_without_a_selection(self):
        target = self.text_window()
        viewer, controls = self.open_viewer(target)
        listbox, copy = controls["list"].hwnd, controls["コピー"].hwnd
        self.driver.set_clipboard("前からある文字")
        self.driver.select(listbox, -1)
        self.driver.click(copy)
        self.assertEqual(self.driver.clipboard(), "前からある文字")

        self.driver.select(listbox, TARGET_LINES.index("はい(&Y)"))
        self.driver.click(copy)
        wait_for(lambda: self.driver.clipboard() == "はい(&Y)", 5, "the line on the clipboard")

        # A double click on the first line copies it too.
        box = self.driver.describe(listbox)
        xdotool("mousemove", str(box.left + 20), str(box.top + 8))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")
        wait_for(lambda: self.driver.clipboard() == TARGET_TITLE, 5, "the first line copied")
        # Ctrl+C copies the selected line: the list has the focus after the click.
        xdotool("key", "Down")
        xdotool("key", "ctrl+c")
        wait_for(lambda: self.driver.clipboard() == TARGET_LINES[1], 5, "Ctrl+C copied the line")

        xdotool("key", "Escape")  # closes the viewer
        wait_for(lambda: not self.driver.exists(viewer.hwnd), 5, "the viewer closed by Escape")

    def test_controls_answering_false_counts_give_only_what_they_wrote(self):
        target = self.driver.false_text_window(100, 150, 400, 300)
        self.addCleanup(self.driver.close_window, target)
        viewer, controls = self.open_viewer(target)
        # What each control wrote into the buffer it was given, no more.
        expected = ["偽りの答え", "長さは負", "短す", "巨大な長さ", "XX"]
        self.assertEqual(self.lines(controls), expected)
        for _ in range(3):
            self.driver.click(controls["再取得"].hwnd)
            self.assertEqual(self.lines(controls), expected)
        self.assertTrue(self.driver.exists(self.tag().hwnd))
        self.driver.click(controls["閉じる"].hwnd)
        wait_for(lambda: not self.driver.exists(viewer.hwnd), 5, "the viewer closed")

    def test_a_target_that_stopped_answering_leaves_the_viewer_and_the_tag_responsive(self):
        hung = self.driver.hang(100, 150, 400, 300, 10000, 30)
        self.addCleanup(self.driver.close_window, hung)
        wait_for(lambda: self.driver.foreground() == hung, 5, "the hung window in front")
        self.start_tag()
        self.wait_tag_above(self.driver.describe(hung))
        self.open_menu()
        for key in ("w", "Down", "Down", "Down"):
            xdotool("key", key)
        started = time.monotonic()
        xdotool("key", "Return")
        viewer = wait_for(lambda: next(iter(self.driver.find(text=VIEWER)), None), 5, "the viewer")
        print(f"\n  viewer on a hung target open after {time.monotonic() - started:.2f} s", end=" ")
        listbox = next(w for w in self.driver.children(viewer.hwnd) if w.cls == "ListBox")
        lines = self.driver.list_lines(listbox.hwnd)
        self.assertEqual(lines[0], "応答なし")
        self.assertEqual(lines[-1], INCOMPLETE)

        # The close box, clicked.
        viewer = self.driver.describe(viewer.hwnd)
        frame = (viewer.width - viewer.client_width) // 2
        client_top = viewer.bottom - frame - viewer.client_height
        caption = client_top - viewer.top - frame
        xdotool("mousemove", str(viewer.right - frame - caption // 2 - 2),
                str(viewer.top + frame + caption // 2))
        xdotool("click", "1")
        wait_for(lambda: not self.driver.exists(viewer.hwnd), 5, "the viewer closed by its close box")
        # The tag still answers and follows the next window.
        other = self.text_window(600, 500)
        self.bring_to_front(other)
        self.wait_tag_above(self.driver.describe(other))
