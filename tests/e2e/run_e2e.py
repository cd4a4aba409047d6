#!/usr/bin/env python3
"""Runs the end-to-end tests. Needs a Wine session (tools/wine-env.sh)."""

import argparse
import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import harness  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True, type=Path)
    parser.add_argument("--driver", required=True, type=Path)
    parser.add_argument("--artifacts", required=True, type=Path)
    parser.add_argument("pattern", nargs="*", help="test name patterns (unittest -k)")
    args = parser.parse_args()
    if not os.environ.get("TOMARIGI_WINE_SESSION"):
        print("run_e2e.py: run inside tools/wine-env.sh", file=sys.stderr)
        return 2
    harness.Config.exe = args.exe.resolve()
    harness.Config.driver = args.driver.resolve()
    harness.Config.artifacts = args.artifacts.resolve()

    loader = unittest.TestLoader()
    if args.pattern:
        loader.testNamePatterns = [f"*{p}*" for p in args.pattern]
    suite = loader.discover(str(Path(__file__).resolve().parent), pattern="test_*.py")
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
