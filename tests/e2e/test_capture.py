"""Captures of a real notepad: to the clipboard (read back by another
program), to date-and-time named BMP, JPEG and PNG files, and through the
save dialog and the overwrite question, with and without the image writer
library."""

import re
import shutil
import struct
import subprocess
import time
from pathlib import Path

from harness import Config, E2ETestCase, TAG_CLASS, stays, wait_for, windows_path, xdotool

CF_BITMAP = 2
CF_UNICODETEXT = 13
SAVE_TITLE = "キャプチャ画像の保存"
FILE_NAME_BOX = 0x47C
FILE_TYPE_BOX = 0x470
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7
DATE_NAME = re.compile(r"^\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d\.(bmp|jpg|png)$")
# A document of a few dozen lines of Latin letters, digits and kanji.
MIXED_TEXT = "\r\n".join(f"{n:02d} The quick brown fox 0123456789 吾輩は猫である。名前はまだ無い。"
                          for n in range(40))
# The edit control's caret blinks on its own: a column this wide and a line
# tall may differ between two copies of the same window.
CARET_WIDTH, CARET_HEIGHT = 3, 24


def bgr_rows(bgrx: bytes) -> bytes:
    """32-bit BGRX pixels as 24-bit BGR ones, in the same order."""
    bgr = bytearray(len(bgrx) // 4 * 3)
    for channel in range(3):
        bgr[channel::3] = bgrx[channel::4]
    return bytes(bgr)


def bmp_rows(data: bytes) -> tuple[int, int, bytes]:
    """Width, height and the BGR pixels (top row first) of a 24-bit BMP file."""
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    assert bits == 24, f"a {bits}-bit BMP file"
    stride = (3 * width + 3) // 4 * 4
    rows = [data[offset + y * stride:offset + y * stride + 3 * width] for y in range(abs(height))]
    return width, abs(height), b"".join(rows if height < 0 else reversed(rows))


def differences(first: bytes, second: bytes, width: int) -> tuple[int, tuple[int, int, int, int]]:
    """How many pixels of two BGR images of `width` differ, and their
    bounding box (left, top, right, bottom)."""
    count, box = 0, (width, 1 << 30, -1, -1)
    stride = 3 * width
    for y in range(len(first) // stride):
        row_a, row_b = first[y * stride:(y + 1) * stride], second[y * stride:(y + 1) * stride]
        if row_a == row_b:
            continue
        for x in range(width):
            if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]:
                count += 1
                box = (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return count, box


def identify(path: Path) -> tuple[str, int, int]:
    """Format, width and height as ImageMagick reads the file."""
    out = subprocess.run(["identify", "-format", "%m %w %h\n", str(path)], check=True,
                         capture_output=True, text=True, timeout=60).stdout.split("\n")[0]
    kind, width, height = out.split()
    return ("BMP" if kind.startswith("BMP") else kind), int(width), int(height)


class CaptureTest(E2ETestCase):
    def setUp(self) -> None:
        super().setUp()
        self.shots = self.work / "shots"
        self.shots.mkdir()
        self.kept = 0

    def start(self, ini: str, library: bool = True):
        """Notepad in front, the tag on it, with `ini` as Setting.ini."""
        if library:
            shutil.copy(Config.exe.parent / "TransG32.dll", self.app_folder / "TransG32.dll")
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        self.start_tag(ini.replace("{shots}", windows_path(self.shots) + "\\")
                       .replace("\n", "\r\n").encode("cp932"))
        tag = self.wait_tag_above(notepad)
        return notepad, tag

    def capture(self, area: str) -> None:
        """The capture command for the whole window ("a") or its client area ("c")."""
        self.menu("w", "c", area)

    def shot_files(self) -> list[Path]:
        return sorted(p for p in self.shots.iterdir() if not p.name.endswith(".tmp"))

    def save_dialog(self):
        return wait_for(lambda: next(iter(self.driver.find(text=SAVE_TITLE)), None), 10,
                        "the save dialog")

    def answer_save_dialog(self, name: str, type_index: int) -> None:
        dialog = self.save_dialog()
        self.driver.combo_select(dialog.hwnd, FILE_TYPE_BOX, type_index)
        self.driver.set_title(self.driver.dialog_item(dialog.hwnd, FILE_NAME_BOX),
                              windows_path(self.shots / name))
        self.driver.click(self.driver.dialog_item(dialog.hwnd, IDOK))
        wait_for(lambda: not self.driver.exists(dialog.hwnd), 10, "the save dialog closed")

    def overwrite_question(self):
        return wait_for(lambda: next(iter(self.driver.find(text="上書き確認")), None), 10,
                        "the overwrite question")

    def answer(self, box, button: int) -> None:
        self.driver.click(self.driver.dialog_item(box.hwnd, button))
        wait_for(lambda: not self.driver.exists(box.hwnd), 10, "the message box closed")

    def test_the_clipboard_gets_the_window_or_its_client_area_and_nothing_else(self):
        notepad, tag = self.start("[Capture]\nType=0\n")
        for area, whole in (("a", True), ("c", False)):
            self.driver.set_clipboard("前のテキスト")
            self.capture(area)
            wait_for(lambda: CF_BITMAP in self.driver.clipboard_formats(), 10,
                     "a bitmap on the clipboard")
            self.assertNotIn(CF_UNICODETEXT, self.driver.clipboard_formats())
            window = self.driver.describe(notepad.hwnd)
            size = (window.width, window.height) if whole else (window.client_width,
                                                                 window.client_height)
            points = [(5, 5), (size[0] // 2, size[1] // 2), (size[0] - 6, size[1] - 6)]
            width, height, captured = self.driver.clipboard_image(*points)
            self.assertEqual((width, height), size)
            _, _, seen = self.driver.window_pixels(notepad.hwnd, whole, *points)
            self.assertEqual(captured, seen)
            # The tag is back, where it was.
            back = wait_for(lambda: next(iter(self.driver.find(TAG_CLASS)), None), 5, "the tag")
            self.assertEqual((back.left, back.top), (tag.left, tag.top))
        self.assertEqual(self.shot_files(), [])

    def test_date_and_time_named_files_in_each_format(self):
        notepad, _ = self.start("[Capture]\nType=1\nSaveType=1\nSaveFolder={shots}\n"
                                "FileType=0\n")
        window = self.driver.describe(notepad.hwnd)
        kinds = {".bmp": "BMP", ".jpg": "JPEG", ".png": "PNG"}
        # The settings are read at start-up: one tag per format.
        for file_type, extension in ((0, ".bmp"), (1, ".jpg"), (2, ".png")):
            if file_type:
                self.driver.close_window(self.tag().hwnd)
                wait_for(lambda: not self.driver.find(TAG_CLASS), 10, "the tag gone")
                self.start_tag(("[Capture]\r\nType=1\r\nSaveType=1\r\nSaveFolder="
                                + windows_path(self.shots) + "\\\r\nFileType=" + str(file_type)
                                + "\r\n").encode("cp932"))
                self.bring_to_front(notepad.hwnd)
                self.wait_tag_above(notepad)
            before = set(self.shot_files())
            self.capture("a")
            new = wait_for(lambda: [p for p in self.shot_files() if p not in before], 15,
                           f"a new {extension} file")
            self.assertEqual(len(new), 1)
            self.assertRegex(new[0].name, DATE_NAME)
            self.assertTrue(new[0].name.endswith(extension))
            self.assertEqual(identify(new[0]), (kinds[extension], window.width, window.height))
            if extension == ".bmp":
                data = new[0].read_bytes()
                row = (3 * window.width + 3) // 4 * 4
                self.assertEqual(data[:2], b"BM")
                self.assertEqual(struct.unpack_from("<I", data, 2)[0], 58 + row * window.height)
                self.assertEqual(len(data), 58 + row * window.height)
                self.assertEqual(struct.unpack_from("<I", data, 10)[0], 58)
        self.assertEqual([p for p in self.shots.iterdir() if p.name.endswith(".tmp")], [])

    def type_into(self, notepad, text: str) -> None:
        """Changes what notepad shows, so the next capture differs."""
        edit = next(w for w in self.driver.children(notepad.hwnd) if w.cls == "Edit")
        self.driver.set_title(edit.hwnd, text)

    def test_the_save_dialog_and_the_overwrite_question(self):
        notepad, _ = self.start("[Capture]\nType=1\nSaveType=0\nSaveFolder={shots}\n")
        shot = self.shots / "shot.png"
        self.capture("c")
        dialog = self.save_dialog()
        self.assertEqual(self.driver.combo_count(dialog.hwnd, FILE_TYPE_BOX), 3)
        self.answer_save_dialog("shot", 2)  # PNG: the extension is added
        wait_for(shot.exists, 10, "shot.png")
        first = shot.read_bytes()
        self.assertEqual(identify(shot)[0], "PNG")

        # Again under the same name: "No", then another existing name, "Cancel".
        self.capture("c")
        self.answer_save_dialog("shot", 2)
        self.answer(self.overwrite_question(), IDNO)
        self.answer_save_dialog("shot.png", 2)
        question = self.overwrite_question()
        self.answer(question, IDCANCEL)
        stays(lambda: shot.read_bytes() == first, 0.5, "shot.png unchanged")

        # "No", then a free name typed without an extension: used as typed.
        self.capture("c")
        self.answer_save_dialog("shot", 2)
        self.answer(self.overwrite_question(), IDNO)
        self.answer_save_dialog("other", 1)
        wait_for((self.shots / "other").exists, 10, "the file named as typed")
        self.assertEqual(identify(self.shots / "other")[0], "JPEG")

        # "Yes" replaces the file, in the format chosen now.
        self.capture("c")
        self.answer_save_dialog("shot.png", 0)  # BMP type: shot.png.bmp is new
        wait_for((self.shots / "shot.png.bmp").exists, 10, "shot.png.bmp")
        self.type_into(notepad, "書き換えた内容")
        self.capture("c")
        self.answer_save_dialog("shot", 2)
        self.answer(self.overwrite_question(), IDYES)
        wait_for(lambda: shot.read_bytes() != first, 10, "shot.png replaced")
        self.assertEqual(identify(shot)[0], "PNG")
        self.assertEqual(sorted(p.name for p in self.shot_files()),
                         ["other", "shot.png", "shot.png.bmp"])
        self.assertEqual([p for p in self.shots.iterdir() if p.name.endswith(".tmp")], [])

    def test_the_save_dialog_opens_on_the_folder_and_then_on_the_old_file(self):
        # FileType names PNG, yet the first dialog has BMP selected.
        notepad, _ = self.start("[Capture]\nType=1\nSaveType=0\nSaveFolder={shots}\nFileType=2\n")
        sub = self.shots / "sub"
        sub.mkdir()
        self.capture("c")
        dialog = self.save_dialog()
        name_box = self.driver.dialog_item(dialog.hwnd, FILE_NAME_BOX)
        self.assertEqual(self.driver.describe(name_box).text, "Capture")
        self.assertEqual(self.driver.combo_selection(dialog.hwnd, FILE_TYPE_BOX), 0)
        # Accepted as offered: the file lands in the dialog's first folder.
        self.driver.click(self.driver.dialog_item(dialog.hwnd, IDOK))
        wait_for((self.shots / "Capture.bmp").exists, 10, "Capture.bmp in the save folder")

        self.capture("c")
        self.answer_save_dialog("sub\\old", 2)
        wait_for((sub / "old.png").exists, 10, "sub\\old.png")
        # The same name again, "No": the dialog opens on the old file, its
        # folder (not the save folder) and the type chosen a moment ago.
        self.capture("c")
        self.answer_save_dialog("sub\\old", 2)
        self.answer(self.overwrite_question(), IDNO)
        dialog = self.save_dialog()
        name_box = self.driver.dialog_item(dialog.hwnd, FILE_NAME_BOX)
        self.assertEqual(self.driver.describe(name_box).text, "old.png")
        self.assertEqual(self.driver.combo_selection(dialog.hwnd, FILE_TYPE_BOX), 2)
        self.driver.set_title(name_box, "again")
        self.driver.click(self.driver.dialog_item(dialog.hwnd, IDOK))
        wait_for((sub / "again").exists, 10, "sub\\again, named as typed")
        self.assertEqual(identify(sub / "again")[0], "PNG")

    def test_escape_and_the_close_box_cancel_the_overwrite_question(self):
        notepad, _ = self.start("[Capture]\nType=1\nSaveType=0\nSaveFolder={shots}\n")
        shot = self.shots / "shot.bmp"
        self.capture("c")
        self.answer_save_dialog("shot", 0)
        wait_for(shot.exists, 10, "shot.bmp")
        first = shot.read_bytes()
        for way in ("Escape", "the close box"):
            # What a replaced file would show differs from the old one.
            self.type_into(notepad, f"{way} で閉じる")
            self.capture("c")
            self.answer_save_dialog("shot", 0)
            box = self.overwrite_question()
            if way == "Escape":
                wait_for(lambda: self.driver.foreground() == box.hwnd, 10, "the question in front")
                xdotool("key", "Escape")
            else:
                self.driver.close_box(box.hwnd)
            wait_for(lambda: not self.driver.exists(box.hwnd), 10, "the question closed")
            # Cancel: no save dialog again, no file replaced or added.
            stays(lambda: not self.driver.find(text=SAVE_TITLE) and shot.read_bytes() == first,
                  0.5, f"nothing saved after {way}")
        self.assertEqual(list(self.shots.iterdir()), [shot])

    def test_a_system_without_the_common_dialogs_is_told_and_nothing_is_saved(self):
        # The save dialog's library is loaded only when the dialog is first
        # asked for: the tag comes up without it.
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        ini = f"[Capture]\r\nType=1\r\nSaveType=0\r\nSaveFolder={windows_path(self.shots)}\\\r\n"
        self.start_tag_without(("comdlg32",), ini.encode("cp932"))
        self.wait_tag_above(notepad)
        self.capture("c")
        told = wait_for(lambda: next(iter(self.driver.find("#32770", text=SAVE_TITLE)), None), 10,
                        "the missing dialog told")
        texts = [w.text for w in self.driver.children(told.hwnd)]
        self.assertTrue(any("comdlg32.dll" in text for text in texts), texts)
        self.answer(told, IDOK)
        # The tag is back and nothing was written.
        self.wait_tag_above(notepad)
        self.assertEqual(list(self.shots.iterdir()), [])

    def test_a_clipboard_held_by_another_program_is_left_alone(self):
        notepad, _ = self.start("[Capture]\nType=0\n")
        # A big window, so a bitmap left behind each time would show.
        self.driver.move(notepad.hwnd, 0, 100, 1200, 900)
        self.wait_tag_above(notepad)
        self.driver.set_clipboard("前のテキスト")
        self.driver.hold_clipboard(True)
        try:
            self.capture("a")
            self.open_menu()  # the tag answers: the first capture is over
            xdotool("key", "Escape")
            wait_for(lambda: not self.driver.find("#32768"), 5, "the popup menu to close")
            before, _ = self.driver.memory(self.tag().hwnd)
            for _ in range(8):
                self.capture("a")
            self.open_menu()
            xdotool("key", "Escape")
            wait_for(lambda: not self.driver.find("#32768"), 5, "the popup menu to close")
            after, _ = self.driver.memory(self.tag().hwnd)
        finally:
            self.driver.hold_clipboard(False)
        self.assertEqual(self.driver.clipboard(), "前のテキスト")
        self.assertNotIn(CF_BITMAP, self.driver.clipboard_formats())
        # 8 bitmaps of this window left behind would be 8 x 1200 x 900 x 4 bytes = 33 MB.
        self.assertLess(after - before, 8 * 1024 * 1024, f"{before} -> {after}")

    def test_a_name_outside_shift_jis_is_written_as_typed(self):
        self.start("[Capture]\nType=1\nSaveType=0\nSaveFolder={shots}\n")
        for type_index, name in ((0, "사진 😀.bmp"), (2, "스크린샷.png")):
            self.capture("a")
            self.answer_save_dialog(name, type_index)
            wait_for((self.shots / name).exists, 10, name)
            self.assertEqual(identify(self.shots / name)[0], name.rsplit(".", 1)[1].upper())

    def test_without_the_library_only_bitmaps_are_written(self):
        notepad, _ = self.start("[Capture]\nType=1\nSaveType=1\nSaveFolder={shots}\nFileType=2\n",
                                library=False)
        self.capture("a")
        new = wait_for(self.shot_files, 15, "the capture's file")
        self.assertTrue(new[0].name.endswith(".bmp"))
        self.assertEqual(identify(new[0])[0], "BMP")

    def test_a_write_that_fails_is_told_and_leaves_nothing(self):
        missing = self.work / "no such folder"
        self.start("[Capture]\nType=1\nSaveType=1\nSaveFolder=" + windows_path(missing) + "\\\n")
        self.capture("a")
        box = wait_for(lambda: next(iter(self.driver.find(text="Tomarigi - 画面キャプチャ")), None),
                       10, "the error message")
        text = self.driver.describe(self.driver.dialog_item(box.hwnd, 0xFFFF)).text
        self.assertIn("キャプチャ画像を保存できませんでした。", text)
        self.assertIn(windows_path(missing), text)
        self.answer(box, IDOK)
        self.assertFalse(missing.exists())

    def keep_images(self, width: int, height: int, **images: bytes) -> None:
        """Keeps BGR images among the artifacts as PPM files, named after the test."""
        Config.artifacts.mkdir(parents=True, exist_ok=True)
        for name, bgr in images.items():
            rgb = bytearray(len(bgr))
            rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
            path = Config.artifacts / f"{self.id().split('.')[-1]}-{self.kept}-{name}.ppm"
            path.write_bytes(b"P6 %d %d 255\n" % (width, height) + bytes(rgb))
        self.kept += 1

    def same_as_window(self, notepad, whole: bool, width: int, height: int,
                       captured: bytes) -> str:
        """"" when `captured` (BGR rows) shows what the driver's own copy of
        the window shows now, but for the caret; what differs otherwise."""
        # The mouse rests on the tag after the menu: the tag's tooltip would
        # cover part of the window in the driver's copy.
        xdotool("mousemove", "1200", "1000")
        wait_for(lambda: not self.driver.find("tooltips_class32"), 5, "no tooltip shown")
        seen_width, seen_height, seen = self.driver.window_dump(notepad.hwnd, whole,
                                                                self.work / "seen.raw")
        if (width, height) != (seen_width, seen_height):
            return f"{width}x{height}, the window {seen_width}x{seen_height}"
        count, (left, top, right, bottom) = differences(captured, bgr_rows(seen), width)
        if not count or (right - left < CARET_WIDTH and bottom - top < CARET_HEIGHT):
            return ""
        self.keep_images(width, height, captured=captured, seen=bgr_rows(seen))
        return (f"{100 * (1 - count / (width * height)):.1f} % of the pixels equal, the others "
                f"in ({left}, {top})-({right}, {bottom})")

    def wait_drawn_once(self, notepad) -> None:
        """Waits until the window shows its new text, the same twice in a
        row. The first drawing of a font's glyphs in a fresh prefix can take
        longer, on a loaded machine, than a capture waits for any window;
        the captures are to show what the menu's closing leaves to redraw."""
        previous = b""

        def settled() -> bool:
            nonlocal previous
            _, _, pixels = self.driver.window_dump(notepad.hwnd, False, self.work / "typed.raw")
            text_pixels = sum(1 for blue in pixels[0::4] if blue < 64)
            same, previous = pixels == previous, pixels
            return same and text_pixels > 1000

        wait_for(settled, 10, "the typed text drawn")

    def test_every_capture_shows_the_window_as_it_is_drawn(self):
        """The popup menu leaves part of the window to be drawn again and
        the window gets the foreground back: a capture made before the
        window has drawn it all shows blank parts."""
        failures = []
        for kind, ini in (("clipboard", "[Capture]\nType=0\n"),
                          ("file", "[Capture]\nType=1\nSaveType=1\nSaveFolder={shots}\n")):
            if kind == "clipboard":
                notepad, _ = self.start(ini)
                self.type_into(notepad, MIXED_TEXT)
                self.wait_drawn_once(notepad)
            else:
                self.driver.close_window(self.tag().hwnd)
                wait_for(lambda: not self.driver.find(TAG_CLASS), 10, "the tag gone")
                self.start_tag(ini.replace("{shots}", windows_path(self.shots) + "\\")
                               .replace("\n", "\r\n").encode("cp932"))
                self.bring_to_front(notepad.hwnd)
                self.wait_tag_above(notepad)
            for capture in range(10):
                area = "ac"[capture % 2]
                whole = area == "a"
                if kind == "clipboard":
                    self.driver.set_clipboard("前のテキスト")
                    self.capture(area)
                    wait_for(lambda: CF_BITMAP in self.driver.clipboard_formats(), 10,
                             "a bitmap on the clipboard")
                    width, height, pixels = self.driver.clipboard_dump(self.work / "clip.raw")
                    pixels = bgr_rows(pixels)
                else:
                    before = set(self.shot_files())
                    self.capture(area)
                    new = wait_for(lambda: [p for p in self.shot_files() if p not in before], 15,
                                   "the capture's file")
                    width, height, pixels = bmp_rows(new[0].read_bytes())
                    # The next file gets a name of its own: a new second.
                    written = int(time.time())
                    wait_for(lambda: int(time.time()) > written, 2, "a new second")
                difference = self.same_as_window(notepad, whole, width, height, pixels)
                if difference:
                    failures.append(f"{kind} {'whole' if whole else 'client'} #{capture}: "
                                    f"{difference}")
        self.assertEqual(failures, [], f"{len(failures)} of 20 captures differ")

    def test_many_captures_leave_the_tag_process_no_bigger(self):
        notepad, tag = self.start("[Capture]\nType=0\n")
        self.capture("a")
        wait_for(lambda: CF_BITMAP in self.driver.clipboard_formats(), 10, "the first capture")
        before, _ = self.driver.memory(tag.hwnd)
        for _ in range(50):
            self.driver.set_clipboard("x")
            self.capture("a")
            wait_for(lambda: CF_BITMAP in self.driver.clipboard_formats(), 10, "a capture")
        after, _ = self.driver.memory(tag.hwnd)
        # 50 leaked bitmaps of this window would be 50 x 400 x 300 x 4 bytes = 24 MB.
        self.assertLess(after - before, 4 * 1024 * 1024, f"{before} -> {after}")
