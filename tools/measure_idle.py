#!/usr/bin/env python3
"""Prints what the running tag costs while it idly follows a window: CPU
time over a minute at the default 100 ms interval, its working set beside
that of Wine's notepad in the same session (and their ratio), and the
libraries mapped into both processes. Run inside tools/wine-env.sh:

  tools/wine-env.sh python3 tools/measure_idle.py --seconds 60
  tools/wine-env.sh python3 tools/measure_idle.py --exe /some/folder/tomarigi.exe

--exe measures another build of the program (it runs in its own folder,
beside its own Setting.ini); --mappings lists the resident memory of every
file mapped into the tag (libraries, fonts) and of its anonymous memory.
"""

import argparse
import contextlib
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import Driver, Program, TAG_CLASS, start_program, wait_for  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
DRIVER = ROOT / "build/windows/tests/e2e/e2e_driver.exe"
# What a Windows library's file is called; Wine maps its PE libraries from
# files of these kinds, and its Unix-side halves as .so files.
LIBRARY_SUFFIXES = (".dll", ".drv", ".exe", ".so")


def cpu_seconds(pid: int) -> float:
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_kib(pid: int) -> int:
    return next(int(line.split()[1]) for line in Path(f"/proc/{pid}/status").read_text()
                .splitlines() if line.startswith("VmRSS:"))


def unix_pid_of(program: str) -> int:
    """The Unix process of a Windows program of this Wine session (not of
    another session that runs the same program on another prefix)."""
    prefix = os.environ.get("WINEPREFIX", "").encode()
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            cmdline = (entry / "cmdline").read_bytes().lower()
            environ = (entry / "environ").read_bytes().split(b"\0")
        except OSError:
            continue
        if program.lower().encode() in cmdline and b"WINEPREFIX=" + prefix in environ:
            return int(entry.name)
    raise RuntimeError(f"no process of {program} in this Wine session")


def resident_by_mapping(pid: int) -> dict[str, int]:
    """The resident KiB of each file mapped into the process (by its name),
    and of the memory mapped from no file ("[anonymous]", "[heap]", ...)."""
    mappings: dict[str, int] = {}
    current = ""
    for line in Path(f"/proc/{pid}/smaps").read_text(errors="replace").splitlines():
        fields = line.split()
        if fields and "-" in fields[0] and len(fields) >= 5:  # a mapping's first line
            path = " ".join(fields[5:])
            current = Path(path).name.lower() if path.startswith("/") else path or "[anonymous]"
            mappings.setdefault(current, 0)
        elif fields and fields[0] == "Rss:":
            mappings[current] += int(fields[1])
    return mappings


def windows_libraries(mappings: dict[str, int]) -> list[str]:
    return sorted(name for name in mappings
                  if name.endswith(LIBRARY_SUFFIXES) and not name.endswith(".so"))


@contextlib.contextmanager
def tag_on_notepad(driver: Driver, exe: Path, width: int = 600, height: int = 400):
    """Wine's notepad in front at (200, 200) with `exe` (a tomarigi.exe, run
    in its own folder) riding on it; yields (tag program, tag, notepad
    program, notepad), and closes both afterwards."""
    started: list = []
    notepad_program, notepad = start_program(driver, "notepad.exe", ROOT, "Notepad", "notepad",
                                             started, attempts=2)
    driver.move(notepad.hwnd, 200, 200, width, height)
    driver.set_foreground(notepad.hwnd)
    wait_for(lambda: driver.foreground() == notepad.hwnd, 5, "notepad in front")
    tag_program = Program([str(exe)], cwd=exe.parent)
    try:
        tag = wait_for(lambda: next(iter(driver.find(TAG_CLASS)), None), 30, "the tag")
        wait_for(lambda: driver.describe(tag.hwnd).top == 200 - tag.height, 10, "the tag placed")
        yield tag_program, tag, notepad_program, notepad
    finally:
        driver.close_window(driver.find(TAG_CLASS)[0].hwnd) if driver.find(TAG_CLASS) else None
        tag_program.wait_exit(10)
        driver.close_window(notepad.hwnd)
        notepad_program.wait_exit(10)
        tag_program.kill()
        notepad_program.kill()


def measure_idle(driver: Driver, exe: Path, seconds: float,
                 mappings_wanted: bool = False) -> list[str]:
    """Runs `exe` beside notepad for `seconds` and returns the report's lines."""
    lines: list[str] = []
    with tag_on_notepad(driver, exe) as (tag_program, tag, _, notepad):
        pid = tag_program.process.pid
        notepad_pid = unix_pid_of("notepad.exe")
        cmdline = Path(f"/proc/{pid}/cmdline").read_bytes().replace(b"\0", b" ").decode()
        start_cpu, start = cpu_seconds(pid), time.monotonic()
        time.sleep(seconds)
        used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
        working, peak = driver.memory(tag.hwnd)
        notepad_working, notepad_peak = driver.memory(notepad.hwnd)
        mappings = resident_by_mapping(pid)
        notepad_mappings = resident_by_mapping(notepad_pid)
        lines.append(f"process: {cmdline.strip()}")
        lines.append(f"CPU time over {elapsed:.0f} s of following notepad: {used:.2f} s "
                     f"({100 * used / elapsed:.2f} % of one core)")
        lines.append(f"working set (Windows view): {working / 2**20:.1f} MiB, "
                     f"peak {peak / 2**20:.1f} MiB")
        lines.append(f"notepad's working set (Windows view): {notepad_working / 2**20:.1f} MiB, "
                     f"peak {notepad_peak / 2**20:.1f} MiB")
        lines.append(f"tag / notepad: {working / notepad_working:.2f}")
        lines.append(f"resident set of the Wine process: {resident_kib(pid) / 1024:.1f} MiB "
                     f"(notepad's {resident_kib(notepad_pid) / 1024:.1f} MiB)")
        tag_dlls = windows_libraries(mappings)
        notepad_dlls = set(windows_libraries(notepad_mappings))
        lines.append(f"Windows libraries mapped into the tag ({len(tag_dlls)}): {' '.join(tag_dlls)}")
        lines.append(f"  not mapped into notepad: "
                     f"{' '.join(n for n in tag_dlls if n not in notepad_dlls) or '-'}")
        lines.append(f"  mapped into notepad only: "
                     f"{' '.join(sorted(notepad_dlls - set(tag_dlls))) or '-'}")
        if mappings_wanted:
            lines.append("resident KiB of what is mapped into the tag (beside notepad's):")
            for name, kib in sorted(mappings.items(), key=lambda item: -item[1]):
                if kib:
                    lines.append(f"  {kib:7d} {notepad_mappings.get(name, 0):7d}  {name}")
        return lines


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--exe", type=Path, default=ROOT / "build/windows/tomarigi.exe",
                        help="the tomarigi.exe to measure (default: this tree's build)")
    parser.add_argument("--mappings", action="store_true",
                        help="list what is mapped into the tag (libraries, fonts, anonymous "
                             "memory) with its resident size, beside notepad's")
    args = parser.parse_args()
    driver = Driver(DRIVER)
    try:
        for line in measure_idle(driver, args.exe.resolve(), args.seconds, args.mappings):
            print(line)
    finally:
        driver.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
