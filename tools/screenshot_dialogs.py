#!/usr/bin/env python3
"""Screenshots of the settings dialog (with the image library, every frame
shown) and of the time-format dialog (detailed mode, an entry selected)
under Wine, at the display's DPI or at the one given.

    tools/screenshot_dialogs.sh [dpi] [folder]

runs this inside a Wine session whose prefix has that DPI (a copy of the
prefix for any DPI but 96). Directly, inside tools/wine-env.sh:

    python3 tools/screenshot_dialogs.py --exe build/windows/tomarigi.exe \\
        --driver build/windows/tests/e2e/e2e_driver.exe --out build/screenshots

The screenshots are PNG files named after the dialog and the DPI; what the
layout check of the end-to-end tests finds wrong on screen is printed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import (TAG_CLASS, Driver, start_program, wait_for, windows_path,  # noqa: E402
                     xdotool)
from dialog_layout import Font, layout_problems, value_inside  # noqa: E402

SETTINGS = "Tomarigi - 設定"
TIME_FORMAT = "Tomarigi - 時刻形式の設定"
# File capture with date-time names in JPEG: every frame of the dialog shows.
FONT = Font("ＭＳ Ｐゴシック", 900)
CREDIT_FONT = Font("ＭＳ Ｐゴシック", 825)
EVERY_FRAME = "[Capture]\r\nType= 1\r\nSaveType= 1\r\nFileType= 1\r\n".encode("cp932")


def pixels(window) -> bytes:
    return subprocess.run(["import", "-window", "root", "-crop",
                           f"{window.width}x{window.height}+{window.left}+{window.top}",
                           "+repage", "rgb:-"], check=True, capture_output=True,
                          timeout=30).stdout


def grab(driver: Driver, hwnd: str, path: Path) -> None:
    """Saves the window as it is on the screen once its drawing has settled
    (X may show a window's move and painting a little after Wine made them)."""
    last = [b""]

    def settled() -> bool:
        now = pixels(driver.describe(hwnd))
        same, last[0] = now == last[0], now
        return same
    wait_for(settled, 15, "the window drawn", interval=0.3)
    window = driver.describe(hwnd)
    subprocess.run(["import", "-window", "root", "-crop",
                    f"{window.width}x{window.height}+{window.left}+{window.top}", "+repage",
                    str(path)], check=True, timeout=30)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", type=Path, default=Path("build/windows/tomarigi.exe"))
    parser.add_argument("--driver", type=Path,
                        default=Path("build/windows/tests/e2e/e2e_driver.exe"))
    parser.add_argument("--out", type=Path, default=Path("build/screenshots"))
    args = parser.parse_args()
    if not os.environ.get("TOMARIGI_WINE_SESSION"):
        print("screenshot_dialogs.py: run inside tools/wine-env.sh", file=sys.stderr)
        return 2
    args.out.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="tomarigi-shots-"))
    driver = Driver(args.driver.resolve())
    started: list = []
    try:
        dpi = driver.metrics()["dpi"]
        shutil.copy(args.exe, work / "tomarigi.exe")
        library = args.exe.resolve().parent / "TransG32.dll"
        shutil.copy(library, work / "TransG32.dll")
        (work / "Setting.ini").write_bytes(EVERY_FRAME)
        _, notepad = start_program(driver, "notepad.exe", work, "Notepad", "notepad", started,
                                   attempts=2)
        driver.move(notepad.hwnd, 100, 120, 700, 500)
        driver.set_foreground(notepad.hwnd)
        _, tag = start_program(driver, f'"{windows_path(work / "tomarigi.exe")}"', work,
                               TAG_CLASS, "the tag", started)
        wait_for(lambda: driver.describe(tag.hwnd).top == 120 - tag.height, 10,
                 "the tag on notepad")
        x, y = driver.describe(tag.hwnd).centre
        xdotool("mousemove", str(x), str(y))
        xdotool("click", "3")
        wait_for(lambda: driver.find("#32768"), 5, "the popup menu")
        xdotool("key", "o")
        settings = wait_for(lambda: next(iter(driver.find(text=SETTINGS)), None), 10,
                            "the settings dialog")
        xdotool("mousemove", "1270", "1010")  # no tooltip over the dialog
        shot = args.out / f"settings-{dpi}dpi.png"
        grab(driver, settings.hwnd, shot)
        print(shot)
        problems = layout_problems(driver, settings.hwnd, FONT,
                                   {"Powered by Ravellev1.00 ": CREDIT_FONT},
                                   value_inside("←高圧縮　高画質→", r"\d+"))

        button = next(w for w in driver.children(settings.hwnd) if w.text == "設定...")
        driver.post_click(button.hwnd)
        time_format = wait_for(lambda: next(iter(driver.find(text=TIME_FORMAT)), None), 10,
                               "the time-format dialog")
        controls = {w.text: w for w in driver.children(time_format.hwnd)}
        driver.click(controls["詳細"].hwnd)
        driver.choose_line(next(w for w in driver.children(time_format.hwnd)
                                if w.cls == "ListBox").hwnd, 2)
        driver.click(controls["追加"].hwnd)
        shot = args.out / f"time-format-{dpi}dpi.png"
        grab(driver, time_format.hwnd, shot)
        print(shot)
        problems += layout_problems(driver, time_format.hwnd, FONT)
        print("\n".join(problems) if problems else f"no layout problems at {dpi} dpi")
        driver.close_window(time_format.hwnd)
        wait_for(lambda: not driver.exists(time_format.hwnd), 5, "the time-format dialog closed")
        driver.close_window(settings.hwnd)
        wait_for(lambda: not driver.exists(settings.hwnd), 5, "the settings dialog closed")
        driver.close_window(tag.hwnd)
        driver.close_window(notepad.hwnd)
    finally:
        for program in started:
            if program.wait_exit(5) is None:
                program.kill()
        driver.close()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
