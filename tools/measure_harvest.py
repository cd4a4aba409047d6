#!/usr/bin/env python3
"""Prints how long the text viewer's harvest takes on another program's
window under Wine: one with 1,000 controls, and one whose program stopped
answering (just now, and for longer than the five seconds after which the
system calls it hung). Run inside tools/wine-env.sh after the Windows build:

  tools/wine-env.sh python3 tools/measure_harvest.py
"""

import argparse
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import Driver  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build/windows/tests/e2e"


def harvest(hwnd: str, runs: int) -> list[tuple[int, int, float]]:
    """(lines, incomplete, milliseconds) of each run of the harvest timer."""
    out = subprocess.run(["wine", str(BUILD / "harvest_timer.exe"), hwnd, str(runs)],
                         check=True, capture_output=True, text=True, timeout=120).stdout
    results = []
    for line in out.splitlines():
        f = line.split()
        results.append((int(f[1]), int(f[3]), float(f[5])))
    return results


def report(what: str, results: list[tuple[int, int, float]]) -> None:
    times = [r[2] for r in results]
    lines, incomplete = results[-1][0], results[-1][1]
    print(f"{what}: median {statistics.median(times):.0f} ms, min {min(times):.0f} ms, "
          f"max {max(times):.0f} ms over {len(times)} runs; {lines} lines"
          f"{', some texts left out' if incomplete else ''}")


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--controls", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    driver = Driver(BUILD / "e2e_driver.exe")
    try:
        many = driver.text_window(100, 100, 400, 300, args.controls)
        report(f"{args.controls} controls", harvest(many, args.runs))
        driver.close_window(many)

        hung = driver.hang(100, 100, 400, 300, 30000, args.controls)
        started = time.monotonic()
        report(f"stopped answering just now, {args.controls} controls", harvest(hung, 1))
        time.sleep(max(0.0, 6.0 - (time.monotonic() - started)))  # past the system's 5 s
        report(f"not answering for over 5 s, {args.controls} controls", harvest(hung, args.runs))
        driver.close_window(hung)
    finally:
        driver.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
