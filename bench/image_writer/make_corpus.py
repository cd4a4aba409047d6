#!/usr/bin/env python3
"""Makes the image corpus of the image-writer benchmark.

Screenshots (1280x1024) of Wine programs on the private virtual display of
tools/wine-env.sh, one program at a time and all together, plus a photo-like
plasma image. Run inside tools/wine-env.sh:

    tools/wine-env.sh python3 bench/image_writer/make_corpus.py OUT_DIR

Writes OUT_DIR/<name>.png. Every wait is a condition with a timeout: a new
window mapped, then the screen unchanged between two grabs.
"""
import hashlib
import os
import pathlib
import subprocess
import sys
import time

TIMEOUT = 30.0

NOTE = """画面キャプチャの保存形式について
BMP・JPEG・PNG の三つから選べます。JPEG は写真向き、PNG は文字や線の多い画面向きです。

The quick brown fox jumps over the lazy dog. 0123456789
- 通常: 可逆圧縮。色数が 256 以下なら パレット画像。
- 低圧縮（高速）: 可逆、速さ優先。
- 高圧縮（低速・非可逆）: 256 色に減色。
""" * 3


def mapped_windows():
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if line.strip().startswith("0x") and "1x1" not in line)


def grab(path):
    subprocess.run(["import", "-window", "root", str(path)], check=True)
    return hashlib.sha256(
        subprocess.run(["convert", str(path), "rgb:-"], capture_output=True, check=True).stdout
    ).hexdigest()


def wait_for(condition, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise SystemExit(f"make_corpus: timed out waiting for {what}")


def settle(path):
    """Grabs the screen until two grabs in a row are identical."""
    previous = [None]

    def same():
        digest = grab(path)
        stable = digest == previous[0]
        previous[0] = digest
        return stable

    wait_for(same, f"a still screen for {path.name}")


def stop_wine():
    subprocess.run(["wineserver", "-k"], capture_output=True)
    wait_for(lambda: mapped_windows() == 0, "the windows to close")


def shot(out_dir, name, commands):
    target = out_dir / f"{name}.png"
    if target.exists():
        return
    stop_wine()
    for command in commands:
        before = mapped_windows()
        subprocess.Popen(["wine"] + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: mapped_windows() > before, f"a window of {command[0]}")
    partial = out_dir / f".{name}.png"
    settle(partial)
    partial.rename(target)
    print(f"make_corpus: {target}", file=sys.stderr)


def main():
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    note = out_dir / "note.txt"
    note.write_bytes(b"\xef\xbb\xbf" + NOTE.encode("utf-8"))
    note_path = "Z:" + str(note.resolve()).replace("/", "\\")
    programs = {
        "notepad": [["notepad", note_path]],
        "regedit": [["regedit"]],
        "winecfg": [["winecfg"]],
        "control": [["control"]],
    }
    for name, commands in programs.items():
        shot(out_dir, name, commands)
    shot(out_dir, "desktop", [c for commands in programs.values() for c in commands])
    stop_wine()
    photo = out_dir / "photo.png"
    if not photo.exists():
        subprocess.run(["convert", "-seed", "1", "-size", "1280x800", "plasma:fractal",
                        "-blur", "0x1", "-depth", "8", str(photo)], check=True)


if __name__ == "__main__":
    main()
