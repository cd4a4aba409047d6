#!/usr/bin/env python3
"""Runs the tag on a virtual display next to Wine's notepad and keeps a
screenshot of the scene (with the tag's tooltip showing)."""

import argparse
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
import harness  # noqa: E402
from harness import (Driver, Program, TAG_CLASS, screenshot, start_program,  # noqa: E402
                     wait_for, xdotool)


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--driver", required=True, type=Path)
    parser.add_argument("--screenshots", required=True, type=Path)
    args = parser.parse_args()

    driver = Driver(args.driver.resolve())
    programs = []
    try:
        notepad_program, notepad = start_program(driver, "notepad.exe", Path.cwd(), "Notepad",
                                                 "notepad", programs, attempts=2)
        driver.move(notepad.hwnd, 340, 300, 600, 400)
        driver.set_foreground(notepad.hwnd)

        tag_program = Program([str(args.exe.resolve())], cwd=Path.cwd())
        programs.append(tag_program)
        wait_for(lambda: driver.find(TAG_CLASS), 30, "the tag window")

        def riding_on_notepad():
            tag = driver.find(TAG_CLASS)[0]
            on_top = (tag.left, tag.top) == (340 + (600 - tag.width) // 2, 300 - tag.height)
            return tag if on_top else None
        tag = wait_for(riding_on_notepad, 10, "the tag on top of notepad")
        x, y = tag.centre
        xdotool("mousemove", str(x - 5), str(y))
        xdotool("mousemove", str(x), str(y))
        wait_for(lambda: any(w.text for w in driver.find("tooltips_class32")), 10, "the tooltip")
        under_mouse = xdotool("getmouselocation", "--shell").split("WINDOW=")[1].split()[0]
        xdotool("windowraise", under_mouse)

        path = args.screenshots.resolve() / time.strftime("tomarigi-%Y%m%d-%H%M%S.png")
        screenshot(path)
        print(f"tomarigi ran beside notepad; screenshot: {path}")

        driver.close_window(tag.hwnd)
        tag_program.wait_exit(15)
        driver.close_window(notepad.hwnd)
        notepad_program.wait_exit(15)
        return 0
    finally:
        for program in programs:
            program.kill()
        driver.close()


if __name__ == "__main__":
    sys.exit(main())
