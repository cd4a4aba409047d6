"""The tag window at start and at close."""

import os

import harness
from harness import (E2ETestCase, TAG_CLASS, WS_BORDER, WS_CAPTION, WS_EX_APPWINDOW,
                     WS_EX_TOOLWINDOW, WS_EX_TOPMOST, WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_SYSMENU,
                     wait_for, xdotool)


# The first tick comes after a minute: under Wine the desktop window may be
# the foreground at start, and the tag would attach itself to it at once.
NO_TICKS_YET = b"[Main]\r\nTiming=60000\r\n"

# The session's scale (tools/wine-env.sh) and the tag's client area at it:
# 2490 x 330 twips, rounded to pixels.
SESSION_DPI = int(os.environ.get("TOMARIGI_WINE_DPI", "96"))
TAG_CLIENT = ((2490 * SESSION_DPI + 720) // 1440, (330 * SESSION_DPI + 720) // 1440)


class StartupTest(E2ETestCase):
    def test_runs_with_the_japanese_code_page(self):
        self.assertEqual(self.driver.metrics()["acp"], 932)

    def test_tag_appears_centred_topmost_and_captionless(self):
        _, tag, launch_seconds = self.start_tag(NO_TICKS_YET)
        print(f"\n  launch to visible tag: {launch_seconds:.2f} s", end=" ")
        metrics = self.driver.metrics()
        self.assertEqual(metrics["dpi"], SESSION_DPI)
        self.assertEqual((tag.client_width, tag.client_height), TAG_CLIENT)
        screen_centre = (metrics["width"] // 2, metrics["height"] // 2)
        self.assertLessEqual(abs(tag.centre[0] - screen_centre[0]), 1)
        self.assertLessEqual(abs(tag.centre[1] - screen_centre[1]), 1)
        self.assertTrue(tag.exstyle & WS_EX_TOPMOST, "always on top")
        self.assertTrue(tag.exstyle & WS_EX_TOOLWINDOW, "no taskbar button")
        self.assertFalse(tag.exstyle & WS_EX_APPWINDOW, "no taskbar button")
        self.assertEqual(tag.style & WS_CAPTION, WS_BORDER, "thin frame, no title bar")
        self.assertFalse(tag.style & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
        self.assertEqual(tag.text, "")

    def test_label_covers_the_tag_and_shows_the_name(self):
        _, tag, _ = self.start_tag()
        labels = self.driver.children(tag.hwnd)
        self.assertEqual([(w.cls, w.text) for w in labels], [("Static", "TomarigiVer.0.01")])
        self.assertEqual((labels[0].client_width, labels[0].client_height), TAG_CLIENT)

    def test_tooltip_says_nothing_is_attached(self):
        _, tag, _ = self.start_tag(NO_TICKS_YET)
        x, y = tag.centre
        xdotool("mousemove", str(x - 10), str(y))
        xdotool("mousemove", str(x), str(y))
        tip = wait_for(lambda: next((w for w in self.driver.find("tooltips_class32")
                                     if w.text), None), timeout=10, what="the tooltip")
        self.assertEqual(tip.text, "現在取り付け先はありません")
        xdotool("mousemove", "0", "0")

    def test_closing_from_another_program_ends_the_process_without_writing_settings(self):
        program, tag, _ = self.start_tag()
        self.driver.close_window(tag.hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        self.assertEqual(self.driver.find(TAG_CLASS), [])
        self.assertEqual(sorted(p.name for p in self.app_folder.iterdir()), ["tomarigi.exe"])

    def test_settings_file_is_read_but_never_written(self):
        ini = "[Main]\r\nTiming=250\r\n; 手書きのメモ\r\n".encode("cp932")
        program, tag, _ = self.start_tag(ini)
        self.driver.close_window(tag.hwnd)
        self.assertEqual(program.wait_exit(15), 0)
        self.assertEqual((self.app_folder / "Setting.ini").read_bytes(), ini)

    def test_working_set(self):
        _, tag, _ = self.start_tag()
        working, peak = self.driver.memory(tag.hwnd)
        print(f"\n  tag working set: {working / 1024 / 1024:.1f} MiB "
              f"(peak {peak / 1024 / 1024:.1f} MiB)", end=" ")
        self.assertGreater(working, 0)
