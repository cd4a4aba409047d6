"""The settings dialog and its time-format dialog on screen, used through
their own controls as a user would: what the tag does while the dialog is
open, what OK writes into Setting.ini (and Cancel does not), the new
settings in effect afterwards, which parts show when, a file that cannot be
written, the folder browser, and the dialogs' layout."""

import os
import re
import shutil
import stat
from typing import Optional

from harness import Config, E2ETestCase, Window, stays, wait_for, windows_path, xdotool
from dialog_layout import Font, layout_problems, value_inside

SETTINGS = "Tomarigi - 設定"
TIME_FORMAT = "Tomarigi - 時刻形式の設定"
FOLDER_BROWSER = "フォルダーの参照"
CLOCK = re.compile(r"^ <\d{4}/\d\d/\d\d \d\d:\d\d:\d\d> ")
SB_LINELEFT, SB_LINERIGHT, SB_LEFT = 0, 1, 6
IDOK, IDCANCEL, MESSAGE_TEXT = 1, 2, 0xFFFF
DIALOG_FONT = Font("ＭＳ Ｐゴシック", 900)
CREDIT_FONT = Font("ＭＳ Ｐゴシック", 825)
CREDIT = "Powered by Ravellev1.00 "

PRESETS = ["yyyy/mm/dd", "yy/mm/dd", "西暦yyyy年m月d日", "ggge年m月d日", "(ddd)", "dddd",
           "（aaa）", "aaaa", "hh:mm", "hh:mm:ss", "h時m分", "h時m分s秒"]
# What the file-capture options show: (capture type, save type) -> shown.
JPEG_PNG = ["JPEG設定", "PNG設定", "JointPhotographExpertsGroup", "PortableNetworkGraphics"]
FILE_PARTS = ["ファイル名を指定して保存", "日時をファイル名にして保存", "JPEG設定", "PNG設定"]
FOLDER_PARTS = ["WindowsBitmap", "JointPhotographExpertsGroup", "PortableNetworkGraphics"]


class Dialog:
    """An open dialog of the program, its controls found by text, kind and
    order (frames and labels by their captions)."""

    def __init__(self, test: "SettingsDialogTest", window: Window):
        self.test = test
        self.driver = test.driver
        self.window = window
        self.hwnd = window.hwnd

    def children(self) -> list[Window]:
        return self.driver.children(self.hwnd)

    def control(self, text: str) -> Window:
        return next(w for w in self.children() if w.text == text)

    def of_class(self, cls: str) -> list[Window]:
        return [w for w in self.children() if w.cls == cls]

    def click(self, text: str) -> None:
        self.driver.click(self.control(text).hwnd)

    def checked(self, text: str) -> bool:
        return self.driver.checked(self.control(text).hwnd)

    def shown(self, text: str) -> bool:
        return self.control(text).visible

    def closed(self) -> bool:
        return not self.driver.exists(self.hwnd)


class SettingsWindow(Dialog):
    # The scroll bars and edit boxes in the dialog's order.
    def bars(self) -> dict[str, Window]:
        return dict(zip(("horizontal", "vertical", "timing", "quality"),
                        self.of_class("ScrollBar")))

    def format_box(self) -> Window:
        return self.of_class("Edit")[0]

    def folder_box(self) -> Window:
        return self.of_class("Edit")[1]

    def scroll(self, bar: str, code: int, count: int = 1) -> None:
        self.driver.hscroll(self.hwnd, self.bars()[bar].hwnd, code, count)

    def position(self, bar: str) -> int:
        return self.driver.scroll_pos(self.bars()[bar].hwnd)

    def click_right_arrow(self, bar: str) -> None:
        """A real click on the right arrow of a scroll bar."""
        window = self.bars()[bar]
        xdotool("mousemove", str(window.right - window.height // 2), str(window.centre[1]))
        xdotool("click", "1")

    def label(self, pattern: str) -> str:
        return next(w.text for w in self.of_class("Static") if re.fullmatch(pattern, w.text))


class SettingsDialogTest(E2ETestCase):
    def ini_path(self):
        return self.app_folder / "Setting.ini"

    def open_settings(self, setting_ini: Optional[bytes] = None, library: bool = False,
                      notepad: Optional[Window] = None) -> tuple[Window, SettingsWindow]:
        """Starts the tag on notepad (with the image library when `library`)
        and opens the settings from the tag's popup menu."""
        if library:
            shutil.copy(Config.exe.parent / "TransG32.dll", self.app_folder / "TransG32.dll")
        if notepad is None:
            notepad = self.start_notepad((150, 200, 500, 350), foreground=True)
            self.start_tag(setting_ini)
            self.wait_tag_above(notepad)
        return notepad, self.menu_settings()

    def menu_settings(self) -> SettingsWindow:
        self.menu("o")  # 設定(&O)
        window = wait_for(lambda: next(iter(self.driver.find(text=SETTINGS)), None), 10,
                          "the settings dialog")
        return SettingsWindow(self, window)

    def close_with(self, dialog: Dialog, how: str) -> None:
        if how == "close box":
            self.driver.close_window(dialog.hwnd)
        else:
            dialog.click(how)
        wait_for(dialog.closed, 5, f"the dialog closed by {how}")

    def open_time_format(self, settings: SettingsWindow) -> Dialog:
        self.driver.post_click(settings.control("設定...").hwnd)
        window = wait_for(lambda: next(iter(self.driver.find(text=TIME_FORMAT)), None), 10,
                          "the time-format dialog")
        return Dialog(self, window)

    def message_box(self, owner: str) -> Window:
        return wait_for(lambda: next((w for w in self.driver.find("#32770") if w.owner == owner),
                                     None), 10, "a message box")

    def start_afresh(self) -> None:
        """Ends what the test started and begins again in a new folder (for a
        table of cases that each need a fresh program)."""
        self.tearDown()
        self.setUp()

    def ini_text(self) -> str:
        return self.ini_path().read_bytes().decode("cp932")

    # --- While the dialog is open ---------------------------------------------------
    def test_the_open_dialog_pauses_tracking_and_takes_the_clock_off_the_title(self):
        first = self.start_notepad((100, 150, 400, 300))
        second = self.start_notepad((600, 500, 500, 300))
        self.bring_to_front(first.hwnd)
        title, second_title = self.title(first.hwnd), self.title(second.hwnd)
        self.start_tag()
        tag = self.wait_tag_above(first)
        self.menu("w", "m")  # the title clock on
        wait_for(lambda: CLOCK.match(self.title(first.hwnd)), 5, "the clock in the title")
        _, settings = self.open_settings(notepad=first)
        wait_for(lambda: self.title(first.hwnd) == title, 5, "the clock off the title")
        self.bring_to_front(second.hwnd)
        stays(lambda: (self.tag().left, self.tag().top) == (tag.left, tag.top)
              and self.title(second.hwnd) == second_title
              and self.title(first.hwnd) == title, 0.6, "the tag and the titles left alone")
        self.close_with(settings, "close box")
        self.bring_to_front_after_a_window_went(second.hwnd)
        wait_for(lambda: CLOCK.match(self.title(second.hwnd)), 5, "the clock back, on the window "
                 "in front")
        self.assertEqual(self.title(first.hwnd), title)

    # --- OK, Cancel, the close box --------------------------------------------------
    def test_ok_writes_every_setting_into_setting_ini_in_shift_jis(self):
        notepad, settings = self.open_settings(library=True)
        self.assertFalse(self.ini_path().exists())
        settings.scroll("timing", SB_LINERIGHT, 150)
        self.assertEqual(settings.position("timing"), 250)
        self.assertEqual(settings.label(r"\d+ms"), "250ms")
        for _ in range(2):
            settings.click_right_arrow("horizontal")
        settings.click_right_arrow("vertical")
        wait_for(lambda: (settings.position("horizontal"), settings.position("vertical")) == (4, 1),
                 5, "the anchors moved by their arrows")
        for option in ("後", "ファイルとして保存", "日時をファイル名にして保存",
                       "PortableNetworkGraphics", "プログレッシブタイプ", "高圧縮（低速・非可逆）"):
            settings.click(option)
            self.assertTrue(settings.checked(option), option)
        settings.scroll("quality", SB_LINELEFT, 25)
        self.assertEqual(settings.position("quality"), 75)
        folder = r"C:\画像\保存先"
        self.driver.set_title(settings.folder_box().hwnd, folder)
        self.close_with(settings, "OK")
        self.assertEqual(self.ini_text(),
                         "[Main]\r\nTiming= 250\r\n\r\n"
                         "[Position]\r\nX= 4\r\nY= 1\r\n\r\n"
                         "[Capture]\r\nType= 1\r\nSaveType= 1\r\n"
                         "SaveFolder=C:\\画像\\保存先\\\r\n"
                         "FileType= 2\r\nJpeg_Value= 75\r\nJpeg_Progressive= 1\r\nPng_Value= 2\r\n\r\n"
                         "[Ravelle]\r\nPosition= 1\r\n"
                         "FormatText=\" <yyyy/mm/dd hh:mm:ss> \"\r\n")
        # X=4, Y=1: just right of the target, top edges aligned, from the next tick.
        self.bring_to_front_after_a_window_went_to(notepad, lambda n: (n.right, n.top))

    def bring_to_front_after_a_window_went_to(self, notepad: Window, spot) -> None:
        """Brings notepad to the front after the dialog went (see the harness)
        and waits for the tag at `spot(notepad)`."""
        def placed():
            foreground = self.driver.foreground()
            if foreground != notepad.hwnd and (
                    foreground == "0" or self.driver.describe(foreground).cls == "#32769"):
                self.driver.set_foreground(notepad.hwnd)
            tag = self.tag()
            return (tag.left, tag.top) == spot(self.driver.describe(notepad.hwnd))
        self.driver.set_foreground(notepad.hwnd)
        try:
            wait_for(placed, 5, "the tag at its new anchor")
        except AssertionError:
            tag = self.tag()
            raise AssertionError(f"the tag is at ({tag.left}, {tag.top}), not at "
                                 f"{spot(self.driver.describe(notepad.hwnd))}")

    def test_cancel_and_the_close_box_leave_setting_ini_as_it_was(self):
        existing = ("; 手で書いた行\r\n[Main]\r\nTiming=300\r\n\r\n[Other]\r\nKey = 値\r\n"
                    ).encode("cp932")
        cases = [(how, before) for how in ("キャンセル", "close box") for before in (None, existing)]
        for index, (how, before) in enumerate(cases):
            with self.subTest(how=how, file="none" if before is None else "existing"):
                if index:
                    self.start_afresh()
                _, settings = self.open_settings(before)
                settings.scroll("timing", SB_LINERIGHT, 10)
                settings.click("後")
                settings.click("ファイルとして保存")
                self.driver.set_title(settings.format_box().hwnd, "hh:mm")
                self.close_with(settings, how)
                if before is None:
                    self.assertFalse(self.ini_path().exists())
                else:
                    self.assertEqual(self.ini_path().read_bytes(), before)
                self.assertEqual(sorted(p.name for p in self.app_folder.iterdir()),
                                 ["tomarigi.exe"] if before is None
                                 else ["Setting.ini", "tomarigi.exe"])

    def drag_tag_left(self, by: int) -> Window:
        tag = self.tag()
        x, y = tag.centre
        xdotool("mousemove", str(x), str(y))
        xdotool("mousedown", "1")
        for step in range(1, 7):
            xdotool("mousemove", str(x - by * step // 6), str(y))
        self.wait_tag_at(tag.left - by, tag.top)
        xdotool("mouseup", "1")
        return self.tag()

    def test_ok_puts_a_dragged_tag_back_at_its_anchor_and_cancel_does_not(self):
        notepad = self.start_notepad((150, 200, 500, 350), foreground=True)
        self.start_tag()
        anchor = self.wait_tag_above(notepad)
        dragged = self.drag_tag_left(30)
        _, settings = self.open_settings(notepad=notepad)
        self.close_with(settings, "キャンセル")
        self.bring_to_front_after_a_window_went_to(notepad, lambda n: (dragged.left, dragged.top))
        _, settings = self.open_settings(notepad=notepad)
        self.close_with(settings, "OK")
        self.bring_to_front_after_a_window_went_to(notepad, lambda n: (anchor.left, anchor.top))

    # --- Which parts show -------------------------------------------------------------
    def test_the_file_options_show_by_the_choices_and_jpeg_png_only_with_the_library(self):
        # (library, capture option, save option) -> the parts shown
        cases = [
            (False, "クリップボードにコピー", "ファイル名を指定して保存", []),
            (False, "ファイルとして保存", "ファイル名を指定して保存",
             ["ファイル名を指定して保存", "日時をファイル名にして保存"]),
            (False, "ファイルとして保存", "日時をファイル名にして保存",
             ["ファイル名を指定して保存", "日時をファイル名にして保存", "WindowsBitmap"]),
            (True, "クリップボードにコピー", "日時をファイル名にして保存", []),
            (True, "ファイルとして保存", "ファイル名を指定して保存", FILE_PARTS),
            (True, "ファイルとして保存", "日時をファイル名にして保存", FILE_PARTS + FOLDER_PARTS),
        ]
        parts = sorted(set(FILE_PARTS + FOLDER_PARTS))
        for library in (False, True):
            if library:
                self.start_afresh()
            _, settings = self.open_settings(library=library)
            for has_library, capture, save, shown in cases:
                if has_library != library:
                    continue
                with self.subTest(library=library, capture=capture, save=save):
                    # The save option first: it is hidden while the capture goes to
                    # the clipboard, and a hidden option cannot be clicked.
                    settings.click("ファイルとして保存")
                    settings.click(save)
                    settings.click(capture)
                    self.assertEqual([p for p in parts if settings.shown(p)], sorted(shown))
                    self.assertEqual(settings.folder_box().visible, "WindowsBitmap" in shown)
            self.close_with(settings, "キャンセル")

    # --- A file that cannot be written -------------------------------------------------
    def test_a_read_only_setting_ini_is_told_and_the_dialog_stays_with_the_edits(self):
        before = b"[Main]\r\nTiming= 100\r\n"
        _, settings = self.open_settings(before)
        os.chmod(self.ini_path(), stat.S_IREAD)  # Wine shows it as a read-only file
        settings.scroll("timing", SB_LINERIGHT, 50)
        settings.click("後")
        self.driver.post_click(settings.control("OK").hwnd)
        box = self.message_box(settings.hwnd)
        text = self.driver.describe(self.driver.dialog_item(box.hwnd, MESSAGE_TEXT)).text
        self.assertTrue(text.startswith("設定を保存できませんでした。\r\n\""), text)
        self.assertIn(windows_path(self.ini_path()), text)
        self.driver.click(self.driver.dialog_item(box.hwnd, IDOK))
        wait_for(lambda: not self.driver.exists(box.hwnd), 5, "the message box closed")
        self.assertFalse(settings.closed())
        self.assertEqual(settings.position("timing"), 150)
        self.assertTrue(settings.checked("後"))
        self.assertEqual(self.ini_path().read_bytes(), before)
        self.assertEqual(sorted(p.name for p in self.app_folder.iterdir()),
                         ["Setting.ini", "tomarigi.exe"])
        os.chmod(self.ini_path(), stat.S_IREAD | stat.S_IWRITE)
        self.close_with(settings, "OK")  # writable again: saved
        self.assertIn("Timing= 150\r\n", self.ini_text())

    # --- What OK stores is what the next start shows ----------------------------------
    def test_what_ok_stores_the_next_start_shows_and_text_the_file_cannot_hold_is_refused(self):
        long_folder = "C:\\" + "撮影した画像の保存先\\" * 8  # far beyond 127 bytes
        long_format = " <yyyy年mm月dd日 hh時mm分ss秒>" * 6
        shift_jis = "; メモ\r\n[Main]\r\nTiming= 100\r\n".encode("cp932")
        utf16 = "; 메모\r\n[Main]\r\nTiming= 100\r\n".encode("utf-16")  # with its BOM
        # (file, folder typed, format typed, refused)
        cases = [(shift_jis, long_folder, long_format, False),
                 (shift_jis, "D:\\사진", "한 <hh:mm>", True),
                 (utf16, "D:\\사진\\" + "한국어" * 40, "한 <hh:mm> ", False)]
        for index, (before, folder, format_text, refused) in enumerate(cases):
            with self.subTest(file="UTF-16" if before is utf16 else "Shift-JIS", folder=folder[:8]):
                if index:
                    self.start_afresh()
                notepad = self.start_notepad((150, 200, 500, 350), foreground=True)
                program, _, _ = self.start_tag(before)
                self.wait_tag_above(notepad)
                settings = self.menu_settings()
                self.driver.set_title(settings.folder_box().hwnd, folder)
                self.driver.set_title(settings.format_box().hwnd, format_text)
                self.driver.post_click(settings.control("OK").hwnd)
                if refused:
                    box = self.message_box(settings.hwnd)
                    text = self.driver.describe(
                        self.driver.dialog_item(box.hwnd, MESSAGE_TEXT)).text
                    self.assertIn(f'\r\n"{folder}\\"\r\n', text)
                    self.assertTrue(text.endswith(f'\r\n"{format_text}"'), text)
                    self.driver.click(self.driver.dialog_item(box.hwnd, IDOK))
                    wait_for(lambda: not self.driver.exists(box.hwnd), 5, "the message box closed")
                    self.assertFalse(settings.closed())
                    self.assertEqual(self.ini_path().read_bytes(), before)
                    self.close_with(settings, "キャンセル")
                    continue
                wait_for(settings.closed, 5, "the dialog closed by OK")
                # The next start shows in the boxes what was typed, whole.
                self.driver.close_window(self.tag().hwnd)
                self.assertEqual(program.wait_exit(15), 0)
                self.bring_to_front(notepad.hwnd)
                self.start_tag()
                self.wait_tag_above(notepad)
                settings = self.menu_settings()
                self.assertEqual(self.driver.describe(settings.folder_box().hwnd).text,
                                 folder if folder.endswith("\\") else folder + "\\")
                self.assertEqual(self.driver.describe(settings.format_box().hwnd).text, format_text)
                self.close_with(settings, "キャンセル")

    # --- The time-format dialog --------------------------------------------------------
    def test_the_time_format_dialog_builds_a_format_for_the_settings(self):
        _, settings = self.open_settings()
        before = self.driver.describe(settings.format_box().hwnd).text
        self.assertEqual(before, " <yyyy/mm/dd hh:mm:ss> ")
        time_format = self.open_time_format(settings)
        lines = lambda: self.driver.list_lines(time_format.of_class("ListBox")[0].hwnd)
        box = lambda: time_format.of_class("Edit")[1]
        explanation = lambda: time_format.of_class("Edit")[0].text
        self.assertTrue(time_format.checked("簡易"))
        self.assertEqual(lines(), PRESETS)
        self.assertEqual(box().text, "")
        listbox = time_format.of_class("ListBox")[0].hwnd
        self.driver.choose_line(listbox, 0)
        self.assertEqual(explanation(), "１９８４年１月１７日の場合\r\n1984/01/17")
        time_format.click("追加")
        time_format.click("追加")
        self.assertEqual(box().text, "yyyy/mm/ddyyyy/mm/dd")
        self.driver.choose_line(listbox, 10)
        self.assertEqual(explanation(), "午後５時３０分の場合\r\n17時30分")

        time_format.click("詳細")
        self.assertTrue(time_format.checked("詳細"))
        tokens = lines()
        self.assertEqual(len(tokens), 38)
        self.assertEqual(tokens[:3], [":", "/", "c"])
        self.assertEqual(self.driver.selected_line(listbox), -1)
        time_format.click("入れ替え")  # nothing selected: nothing replaced
        self.assertEqual(box().text, "yyyy/mm/ddyyyy/mm/dd")
        self.driver.choose_line(listbox, tokens.index("hh"))
        self.assertTrue(explanation())
        time_format.click("入れ替え")
        self.assertEqual(box().text, "hh")
        time_format.click("規定値")
        self.assertEqual(box().text, " <yyyy/mm/dd hh:mm:ss>")
        self.assertEqual(len(box().text), 22)
        self.driver.choose_line(listbox, tokens.index("nn"))
        time_format.click("追加")
        built = " <yyyy/mm/dd hh:mm:ss>nn"
        self.close_with(time_format, "OK")
        self.assertFalse(settings.closed())
        self.assertEqual(self.driver.describe(settings.format_box().hwnd).text, built)

        time_format = self.open_time_format(settings)
        self.assertEqual(time_format.of_class("Edit")[1].text, "")
        time_format.click("規定値")
        self.close_with(time_format, "キャンセル")
        self.assertEqual(self.driver.describe(settings.format_box().hwnd).text, built)
        self.close_with(settings, "OK")
        self.assertIn(f'[Ravelle]\r\nPosition= 0\r\nFormatText="{built}"\r\n', self.ini_text())

    # --- The folder browser ------------------------------------------------------------
    def double_click(self, window: Window) -> None:
        xdotool("mousemove", str(window.centre[0]), str(window.centre[1]))
        xdotool("click", "--repeat", "2", "--delay", "80", "1")

    def test_a_double_click_on_the_folder_box_opens_the_folder_browser(self):
        _, settings = self.open_settings(b"[Capture]\r\nType= 1\r\nSaveType= 1\r\n")
        folder = settings.folder_box()
        self.assertTrue(folder.visible)
        start = self.driver.describe(folder.hwnd).text
        self.assertEqual(start, windows_path(self.app_folder) + "\\")
        self.double_click(folder)
        browser = wait_for(lambda: next(iter(self.driver.find(text=FOLDER_BROWSER)), None), 10,
                           "the folder browser")
        self.assertEqual(browser.owner, settings.hwnd)
        self.driver.post_click(self.driver.dialog_item(browser.hwnd, IDCANCEL))
        wait_for(lambda: not self.driver.exists(browser.hwnd), 5, "the browser cancelled")
        self.assertEqual(self.driver.describe(folder.hwnd).text, start)

        # The browser opens at the folder in the box: OK chooses it.
        self.driver.set_title(folder.hwnd, windows_path(self.elsewhere) + "\\")
        self.double_click(folder)
        browser = wait_for(lambda: next(iter(self.driver.find(text=FOLDER_BROWSER)), None), 10,
                           "the folder browser")
        self.driver.post_click(self.driver.dialog_item(browser.hwnd, IDOK))
        wait_for(lambda: not self.driver.exists(browser.hwnd), 5, "the browser closed with OK")
        self.assertEqual(self.driver.describe(folder.hwnd).text.lower(),
                         windows_path(self.elsewhere).lower())
        self.close_with(settings, "OK")
        self.assertIn(f"SaveFolder={windows_path(self.elsewhere)}\\\r\n".lower(),
                      self.ini_text().lower())

    def test_in_a_system_without_the_shell_the_folder_browser_is_told_missing(self):
        # The shell is loaded only when the browser is first asked for: the
        # tag and the settings come up without it.
        notepad = self.start_notepad((150, 200, 500, 350), foreground=True)
        self.start_tag_without(("shell32",), b"[Capture]\r\nType= 1\r\nSaveType= 1\r\n")
        self.wait_tag_above(notepad)
        settings = self.menu_settings()
        folder = settings.folder_box()
        start = self.driver.describe(folder.hwnd).text
        self.double_click(folder)
        told = self.message_box(settings.hwnd)
        texts = [w.text for w in self.driver.children(told.hwnd)]
        self.assertTrue(any("shell32.dll" in text for text in texts), texts)
        self.driver.post_click(self.driver.dialog_item(told.hwnd, IDOK))
        wait_for(lambda: not self.driver.exists(told.hwnd), 5, "the message box closed")
        # The dialog stays with the folder as it was.
        self.assertEqual(self.driver.describe(folder.hwnd).text, start)
        self.close_with(settings, "キャンセル")

    # --- Layout ------------------------------------------------------------------------
    def test_the_dialogs_show_every_control_whole_and_apart(self):
        _, settings = self.open_settings(b"[Capture]\r\nType= 1\r\nSaveType= 1\r\n", library=True)
        self.assertTrue(settings.shown("JPEG設定") and settings.shown("WindowsBitmap"))
        problems = layout_problems(self.driver, settings.hwnd, DIALOG_FONT, {CREDIT: CREDIT_FONT},
                                   value_inside("←高圧縮　高画質→", r"\d+"))
        time_format = self.open_time_format(settings)
        time_format.click("詳細")
        self.driver.choose_line(time_format.of_class("ListBox")[0].hwnd, 2)
        problems += layout_problems(self.driver, time_format.hwnd, DIALOG_FONT)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))
