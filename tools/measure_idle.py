#!/usr/bin/env python3
"""Prints what the running tag costs while it idly follows a window: CPU
time over a minute at the default 100 ms interval, and its working set.
Run inside tools/wine-env.sh:

  tools/wine-env.sh python3 tools/measure_idle.py --seconds 60 [--exe path/to/tomarigi.exe]
"""

import argparse
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import Driver, Program, TAG_CLASS, start_program, wait_for  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DRIVER = ROOT / "build/windows/tests/e2e/e2e_driver.exe"


def cpu_seconds(pid: int) -> float:
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def measure_idle(driver: Driver, exe: Path, seconds: float) -> list[str]:
    """Runs `exe` on notepad for `seconds` and returns the report's lines."""
    started: list = []
    notepad_program, notepad = start_program(driver, "notepad.exe", ROOT, "Notepad", "notepad",
                                             started, attempts=2)
    driver.move(notepad.hwnd, 200, 200, 600, 400)
    driver.set_foreground(notepad.hwnd)
    tag_program = Program([str(exe)], cwd=ROOT)
    try:
        tag = wait_for(lambda: next(iter(driver.find(TAG_CLASS)), None), 30, "the tag")
        wait_for(lambda: driver.describe(tag.hwnd).top == 200 - tag.height, 10, "the tag placed")
        pid = tag_program.process.pid
        cmdline = Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode()
        start_cpu, start = cpu_seconds(pid), time.monotonic()
        time.sleep(seconds)
        used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
        working, peak = driver.memory(tag.hwnd)
        rss_kib = next(int(line.split()[1]) for line in Path(f"/proc/{pid}/status").read_text()
                       .splitlines() if line.startswith("VmRSS:"))
        return [f"process: {cmdline.strip()}",
                f"CPU time over {elapsed:.0f} s of following notepad: {used:.2f} s "
                f"({100 * used / elapsed:.2f} % of one core)",
                f"working set (Windows view): {working / 2**20:.1f} MiB, "
                f"peak {peak / 2**20:.1f} MiB",
                f"resident set of the Wine process: {rss_kib / 1024:.1f} MiB"]
    finally:
        driver.close_window(driver.find(TAG_CLASS)[0].hwnd) if driver.find(TAG_CLASS) else None
        tag_program.wait_exit(10)
        driver.close_window(notepad.hwnd)
        notepad_program.wait_exit(10)
        tag_program.kill()
        notepad_program.kill()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--exe", type=Path, default=ROOT / "build/windows/tomarigi.exe")
    args = parser.parse_args()
    driver = Driver(DRIVER)
    try:
        for line in measure_idle(driver, args.exe.resolve(), args.seconds):
            print(line)
    finally:
        driver.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
