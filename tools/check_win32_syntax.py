#!/usr/bin/env python3
"""Checks that the Win32 code compiles, without compiling it: every
src/**/win32/*.cpp and src/app/**.cpp goes through the MinGW compiler with
-fsyntax-only and the flags, defines and include folders of the Windows
build (its compile_commands.json, written by `cmake --preset windows`).

A file the Windows build does not compile is an error too: it would
otherwise never be checked.

    tools/check_win32_syntax.py [build-dir]      (default: build/windows)
"""

import json
import shlex
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def sources() -> list[Path]:
    found = set(ROOT.glob("src/**/win32/*.cpp")) | set(ROOT.glob("src/app/**/*.cpp"))
    return sorted(found)


def syntax_only(command: str) -> list[str]:
    """The build's compile command with its output dropped: no -o, no
    dependency file, -fsyntax-only instead of -c."""
    words = shlex.split(command)
    out: list[str] = []
    skip_next = False
    for word in words:
        if skip_next:
            skip_next = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip_next = True
        elif word in ("-c", "-MD", "-MMD"):
            pass
        else:
            out.append(word)
    return out[:1] + ["-fsyntax-only"] + out[1:]


def check(entry: dict) -> tuple[str, int, str]:
    result = subprocess.run(syntax_only(entry["command"]), cwd=entry["directory"],
                            capture_output=True, text=True)
    return entry["file"], result.returncode, result.stdout + result.stderr


def main() -> int:
    build = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "build" / "windows"
    database = build / "compile_commands.json"
    if not database.is_file():
        print(f"check_win32_syntax: no {database}; run cmake --preset windows first",
              file=sys.stderr)
        return 2
    entries: dict[Path, dict] = {}
    for entry in json.loads(database.read_text()):
        entries.setdefault(Path(entry["file"]).resolve(), entry)

    wanted = sources()
    missing = [path for path in wanted if path not in entries]
    for path in missing:
        print(f"check_win32_syntax: {path.relative_to(ROOT)} is not in the Windows build",
              file=sys.stderr)

    started = time.monotonic()
    with ThreadPoolExecutor(max_workers=2) as pool:
        results = list(pool.map(check, [entries[path] for path in wanted if path in entries]))
    failed = [(name, output) for name, code, output in results if code != 0]
    for name, output in failed:
        print(output, file=sys.stderr, end="")
    print(f"check_win32_syntax: {len(results)} files, {len(failed)} with errors, "
          f"{time.monotonic() - started:.1f} s", file=sys.stderr)
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
