#!/usr/bin/env python3
"""Prints how long a capture of a 1280x1024 window takes under Wine, from
the menu command to the file being complete (it appears under its name only
once written and closed), for each format. Run inside tools/wine-env.sh
after the Windows build:

  tools/wine-env.sh python3 tools/measure_capture.py [--runs N] [--exe other/tomarigi.exe]
"""

import argparse
import shutil
import statistics
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import harness  # noqa: E402
from harness import E2ETestCase, wait_for, windows_path, xdotool  # noqa: E402


class Measurement(E2ETestCase):
    def runTest(self) -> None:  # the unittest machinery wants one
        pass

    def _failed(self) -> bool:
        return False


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--exe", type=Path, default=ROOT / "build/windows/tomarigi.exe",
                        help="the tomarigi.exe to measure, its TransG32.dll beside it")
    args = parser.parse_args()
    build = ROOT / "build" / "windows"
    harness.Config.exe = args.exe.resolve()
    harness.Config.driver = build / "tests" / "e2e" / "e2e_driver.exe"
    harness.Config.artifacts = build / "e2e-artifacts"
    Measurement.setUpClass()
    m = Measurement()
    m.setUp()
    try:
        shots = m.work / "shots"
        shots.mkdir()
        shutil.copy(harness.Config.exe.parent / "TransG32.dll", m.app_folder / "TransG32.dll")
        notepad = m.start_notepad((0, 0, 1280, 1024), foreground=True)
        for file_type, name in ((0, "BMP"), (1, "JPEG q100"), (2, "PNG normal")):
            ini = (f"[Capture]\r\nType=1\r\nSaveType=1\r\nSaveFolder={windows_path(shots)}\\\r\n"
                   f"FileType={file_type}\r\n")
            m.start_tag(ini.encode("cp932"))
            m.bring_to_front(notepad.hwnd)
            wait_for(lambda: m.tag().top == 0, 5, "the tag on notepad")
            times = []
            for _ in range(args.runs):
                before = set(shots.iterdir())
                m.open_menu()
                xdotool("key", "w")
                xdotool("key", "c")
                started = time.monotonic()
                xdotool("key", "a")
                wait_for(lambda: [p for p in shots.iterdir()
                                  if p not in before and not p.name.endswith(".tmp")],
                         30, "the file", interval=0.002)
                times.append((time.monotonic() - started) * 1000)
                time.sleep(1.05)  # a new second: a new date-and-time name
            size = max(p.stat().st_size for p in shots.iterdir())
            print(f"{name}: median {statistics.median(times):.0f} ms, min {min(times):.0f} ms "
                  f"over {len(times)} captures of 1280x1024 (about {size // 1024} KiB)")
            m.driver.close_window(m.tag().hwnd)
            wait_for(lambda: not m.driver.find(harness.TAG_CLASS), 10, "the tag gone")
            for p in shots.iterdir():
                p.unlink()
    finally:
        m.tearDown()
        Measurement.tearDownClass()
    return 0


if __name__ == "__main__":
    sys.exit(main())
