#!/usr/bin/env python3
"""Prints how quickly the tag follows its target when another program moves
it: the e2e driver moves Wine's notepad to new places, and for each move
times, inside the driver, how long until the tag stands at its new place.
Then prints what the tag costs while it idles (tools/measure_idle.py).
Run inside tools/wine-env.sh, after the Windows build:

  tools/wine-env.sh python3 tools/measure_follow.py [--exe A.exe --exe B.exe ...]

Several --exe are measured one after the other in the same session, so a
build can be set against another under the same load.
"""

import argparse
import random
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import Driver  # noqa: E402
from measure_idle import DRIVER, ROOT, measure_idle, tag_on_notepad  # noqa: E402

WIDTH, HEIGHT = 600, 400
# Long enough for any tick to have come; a move the tag misses fails the run.
TIMEOUT_MS = 3000


def percentile(values: list[float], share: float) -> float:
    """The nearest-rank percentile of `values`."""
    ordered = sorted(values)
    return ordered[max(0, min(len(ordered) - 1, round(share * len(ordered)) - 1))]


def measure_follow(driver: Driver, exe: Path, moves: int, seed: int) -> list[float]:
    """The milliseconds the tag took to follow each of `moves` moves."""
    lags: list[float] = []
    with tag_on_notepad(driver, exe, WIDTH, HEIGHT) as (_, tag, _, notepad):
        rng = random.Random(seed)
        for _ in range(moves):
            x, y = rng.randrange(0, 1280 - WIDTH), rng.randrange(tag.height, 1024 - HEIGHT)
            expected = (x + (WIDTH - tag.width) // 2, y - tag.height)
            microseconds = driver.call("followlag", notepad.hwnd, str(x), str(y), str(WIDTH),
                                       str(HEIGHT), tag.hwnd, *map(str, expected),
                                       str(TIMEOUT_MS), timeout=TIMEOUT_MS / 1000 + 15)
            lags.append(int(microseconds) / 1000)
            # The next move falls anywhere in the timer's period.
            time.sleep(rng.uniform(0.05, 0.25))
        return lags


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", type=Path, action="append",
                        help="a tomarigi.exe to measure (repeatable); the build's by default")
    parser.add_argument("--moves", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--idle-seconds", type=float, default=60.0, help="0 leaves it out")
    args = parser.parse_args()
    exes = [e.resolve() for e in (args.exe or [ROOT / "build/windows/tomarigi.exe"])]
    driver = Driver(DRIVER)
    try:
        for exe in exes:
            lags = measure_follow(driver, exe, args.moves, args.seed)
            print(f"{exe}")
            print(f"  follow lag over {len(lags)} moves: median {statistics.median(lags):.1f} ms, "
                  f"95th percentile {percentile(lags, 0.95):.1f} ms, "
                  f"min {min(lags):.1f} ms, max {max(lags):.1f} ms")
            if args.idle_seconds > 0:
                for line in measure_idle(driver, exe, args.idle_seconds):
                    print(f"  {line}")
            sys.stdout.flush()
    finally:
        driver.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
