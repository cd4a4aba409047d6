#!/usr/bin/env python3
"""Makes the image corpus of the image-writer benchmark.

Two groups of images, both reproducible (fixed seeds, fixed texts, fonts from
the Debian packages the setup installs):

- Screenshots (1280x1024) of Wine programs on the private virtual display of
  tools/wine-env.sh, one program at a time and all together: notepad,
  regedit, winecfg and the control panel (the first corpus), then the
  file manager, a console, the OLE viewer and minesweeper (a second set of programs,
  so that settings chosen on one set are checked on another), and the about
  box alone as a small dialog.
- Images drawn with ImageMagick where Wine has no such program: a dark-themed
  code editor with coloured text, a light page of dense Japanese and English
  text, a photo inside a window frame, gradients behind small windows, a
  photo-like plasma image, a 3840x2160 desktop composed of several of the
  other images on a gradient, and (added to check settings chosen on the
  others) a small settings dialog, a web page of text columns and photos, a
  3840x2160 dark code editor in two panes and a spreadsheet grid.

Run inside tools/wine-env.sh:

    tools/wine-env.sh python3 bench/image_writer/make_corpus.py OUT_DIR

Writes OUT_DIR/<name>.png; images already there are kept. Every wait is a
condition with a timeout: a new window mapped, then the screen unchanged
between two grabs.
"""
import hashlib
import os
import pathlib
import random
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


def new_windows(before):
    """Windows mapped since `before` (a set of window ids), as (id, width, height)."""
    found = []
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if not fields or not fields[0].startswith("0x") or fields[0] in before:
            continue
        size = next((f for f in fields if "x" in f and "+" in f and f[0].isdigit()), "")
        width, height = size.split("+")[0].split("x") if size else ("0", "0")
        if int(width) > 1 and int(height) > 1:
            found.append((fields[0], int(width), int(height)))
    return found


def window_ids():
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    return {line.split()[0] for line in out.splitlines() if line.strip().startswith("0x")}


def shot_window(out_dir, name, command):
    """The largest window the command maps, alone (a window capture, not the screen)."""
    target = out_dir / f"{name}.png"
    if target.exists():
        return
    stop_wine()
    before = window_ids()
    subprocess.Popen(["wine"] + command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for(lambda: new_windows(before), f"a window of {command[0]}")
    window = max(new_windows(before), key=lambda w: w[1] * w[2])[0]
    partial = out_dir / f".{name}.png"
    previous = [None]

    def same():
        subprocess.run(["import", "-window", window, str(partial)], check=True)
        digest = hashlib.sha256(partial.read_bytes()).hexdigest()
        stable = digest == previous[0]
        previous[0] = digest
        return stable

    wait_for(same, f"a still window for {name}")
    partial.rename(target)
    print(f"make_corpus: {target}", file=sys.stderr)


# --- Images drawn with ImageMagick ---------------------------------------------------

GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"
MONO = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

CODE_WORDS = ["int", "return", "const", "auto", "if", "for", "while", "static_cast", "std::vector",
              "size_t", "image", "width", "height", "row", "sink", "Write", "status", "kOk", "nullptr",
              "template", "namespace", "true", "false", "buffer", "pixels", "stride", "EncodePng"]
# Token colours of a dark theme: keywords, names, numbers, strings, comments, plain text.
DARK_COLOURS = ["#569cd6", "#4ec9b0", "#b5cea8", "#ce9178", "#6a9955", "#d4d4d4", "#dcdcaa", "#c586c0"]

JAPANESE = ("画面キャプチャを保存するときの形式と圧縮の設定です。文字の多い画面は可逆圧縮が向いています。"
            "写真を含む画面は JPEG の方が小さくなります。設定は次回の起動時にも使われます。")
ENGLISH = ("The capture is written as it was taken: every pixel of the window, its frame and title, "
           "in the format chosen in the settings dialog. ")


def magick(*arguments):
    subprocess.run(["convert", *[str(a) for a in arguments]], check=True)


def drawing(commands):
    """MVG commands as one -draw argument (ImageMagick's policy forbids reading @files)."""
    return "\n".join(commands)


def quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def window_frame(x, y, width, height, title, caption="#2b5797", face="#f0f0f0"):
    """MVG commands for a plain window: frame, caption bar with title, client face."""
    return [
        "stroke none", f"fill #707070", f"rectangle {x},{y} {x + width - 1},{y + height - 1}",
        f"fill {caption}", f"rectangle {x + 1},{y + 1} {x + width - 2},{y + 24}",
        f"fill {face}", f"rectangle {x + 4},{y + 26} {x + width - 5},{y + height - 5}",
        f"font {quoted(GOTHIC)}", "font-size 13", "fill white",
        f"text {x + 8},{y + 18} {quoted(title)}",
    ]


def dark_editor(out_dir, path):
    rng = random.Random(16)
    commands = ["viewbox 0 0 1280 1024", "stroke none",
                "fill #252526", "rectangle 0,0 219,1023",
                "fill #2d2d2d", "rectangle 220,0 1279,30",
                "fill #1e1e1e", "rectangle 220,31 1279,1023",
                "fill #007acc", "rectangle 0,1002 1279,1023",
                f"font {quoted(MONO)}", "font-size 13"]
    for i, name in enumerate(["bmp_encoder.cpp", "jpeg_encoder.cpp", "png_encoder.cpp",
                              "image_file.cpp", "byte_sink.cpp", "transg32.cpp", "CMakeLists.txt"]):
        commands += ["fill #cccccc" if i != 2 else "fill #ffffff", f"text 24,{60 + 22 * i} {quoted(name)}"]
    commands += ["fill #ffffff", f"text 236,21 {quoted('png_encoder.cpp')}"]
    for line in range(55):
        y = 52 + 17 * line
        commands += ["fill #858585", f"text 228,{y} {quoted(f'{line + 1:4d}')}"]
        x = 280 + 16 * rng.randrange(0, 5)
        for _ in range(rng.randrange(0, 9)):
            word = rng.choice(CODE_WORDS) + rng.choice(["", "(", ");", " =", ",", "->", "{"])
            commands += [f"fill {rng.choice(DARK_COLOURS)}", f"text {x},{y} {quoted(word)}"]
            x += 8 * (len(word) + 1)
    magick("-size", "1280x1024", "xc:#1e1e1e", "-draw", drawing(commands),
           "-depth", "8", path)


def text_page(out_dir, path):
    rng = random.Random(17)
    commands = ["viewbox 0 0 1280 1024"] + window_frame(0, 0, 1280, 1024, "設定について - 文書",
                                                      face="#ffffff")
    commands += ["fill #e8e8e8", "rectangle 4,26 1275,52", "fill black", "font-size 12",
                 f"text 12,44 {quoted('ファイル(F)  編集(E)  表示(V)  挿入(I)  書式(O)  ヘルプ(H)')}"]
    y = 80
    text = (JAPANESE + ENGLISH) * 40
    position = 0
    while y < 1000:
        if rng.random() < 0.08:
            commands += ["fill #1f4e79", "font-size 18", f"text 40,{y + 4} {quoted('第' + str(y // 80) + '章 保存の形式')}"]
            y += 30
            continue
        length = rng.randrange(60, 75)
        commands += ["fill #202020", "font-size 13", f"text 40,{y} {quoted(text[position:position + length])}"]
        position = (position + length) % (len(text) - 80)
        y += 18
    magick("-size", "1280x1024", "xc:#3a6ea5", "-draw", drawing(commands),
           "-depth", "8", path)


def photo(path, width, height, seed):
    magick("-seed", seed, "-size", f"{width}x{height}", "plasma:fractal", "-blur", "0x2",
           "-attenuate", "0.4", "+noise", "Gaussian", "-depth", "8", path)


def photo_window(out_dir, path):
    inner = out_dir / ".photo_inner.png"
    photo(inner, 960, 700, 7)
    commands = ["viewbox 0 0 1280 1024"] + window_frame(140, 100, 1000, 800, "写真 - IMG_0416.JPG")
    commands += ["fill #e0e0e0", "rectangle 144,870 1135,895", "fill black", "font-size 12",
                 f"text 150,887 {quoted('960 x 700  100%  2.4 MB')}"]
    magick("-size", "1280x1024", "xc:#3a6ea5", "-draw", drawing(commands),
           inner, "-geometry", "+160+140", "-composite", "-depth", "8", path)


def gradients(out_dir, path):
    commands = ["viewbox 0 0 1280 1024"]
    for i, (x, y) in enumerate([(80, 90), (620, 380)]):
        commands += window_frame(x, y, 520, 300, f"お知らせ {i + 1}")
        commands += ["fill black", "font-size 13", f"text {x + 20},{y + 70} {quoted(JAPANESE[:30])}",
                     f"text {x + 20},{y + 95} {quoted(ENGLISH[:60])}",
                     "fill #e1e1e1", "stroke #adadad", f"rectangle {x + 410},{y + 250} {x + 500},{y + 280}",
                     "stroke none", "fill black", f"text {x + 440},{y + 270} 'OK'"]
    magick("-size", "1280x1024", "gradient:#10306a-#c8dcf0", "(", "-size", "1280x1024",
           "radial-gradient:#ffd08080-#00000000", ")", "-compose", "over", "-composite",
           "-draw", drawing(commands), "-depth", "8", path)


def desktop_4k(out_dir, path):
    parts = [("dark_editor", 60, 60), ("winefile", 1400, 120), ("photo_window", 2500, 1050),
             ("text_page", 200, 1100), ("about", 3300, 200)]
    arguments = ["-size", "3840x2160", "gradient:#3b1f5c-#1c6b8a", "-rotate", "0"]
    for name, x, y in parts:
        arguments += [out_dir / f"{name}.png", "-geometry", f"+{x}+{y}", "-composite"]
    magick(*arguments, "-crop", "3840x2160+0+0", "+repage", "-depth", "8", path)


def settings_dialog(out_dir, path):
    """A small dialog: group boxes, check boxes, an edit field and buttons."""
    commands = ["viewbox 0 0 420 330"] + window_frame(0, 0, 420, 330, "キャプチャの設定")
    commands += ["font-size 12"]
    for i, (label, top) in enumerate([("保存の形式", 40), ("PNG の圧縮", 150)]):
        commands += ["fill none", "stroke #d0d0d0", f"rectangle 14,{top} 405,{top + 95}",
                     "stroke none", "fill #f0f0f0", f"rectangle 22,{top - 7} {30 + 14 * len(label)},{top + 6}",
                     "fill black", f"text 26,{top + 5} {quoted(label)}"]
        options = ["BMP", "JPEG (写真向き)", "PNG (文字や線の多い画面向き)"] if i == 0 else \
            ["通常: 可逆圧縮", "低圧縮（高速）", "高圧縮（低速・非可逆）"]
        for j, option in enumerate(options):
            y = top + 24 + 24 * j
            commands += ["fill white", "stroke #333333", f"rectangle 30,{y - 10} 42,{y + 2}",
                         "stroke none"]
            if j == 2 - i:
                commands += ["fill #202020", f"rectangle 33,{y - 7} 39,{y - 1}"]
            commands += ["fill black", f"text 50,{y} {quoted(option)}"]
    commands += ["fill black", "text 16,270 '保存先:'", "fill white", "stroke #7a7a7a",
                 "rectangle 70,257 320,277", "stroke none", "fill black",
                 "text 75,272 " + quoted("C:\\Users\\user\\Pictures")]
    for x, label in [(160, "OK"), (240, "キャンセル"), (330, "参照...")]:
        commands += ["fill #e1e1e1", "stroke #adadad", f"rectangle {x},292 {x + 72},316",
                     "stroke none", "fill black", f"text {x + 12},309 {quoted(label)}"]
    magick("-size", "420x330", "xc:#f0f0f0", "-draw", drawing(commands), "-depth", "8", path)


def browser_page(out_dir, path):
    """A web page: a shaded header, columns of text, two photos and a banner."""
    rng = random.Random(18)
    inner_a, inner_b = out_dir / ".browser_a.png", out_dir / ".browser_b.png"
    photo(inner_a, 420, 280, 21)
    photo(inner_b, 300, 200, 22)
    commands = ["viewbox 0 0 1280 1024"] + window_frame(0, 0, 1280, 1024, "ニュース - ブラウザー",
                                                      face="#ffffff")
    commands += ["fill #dee1e6", "rectangle 4,26 1275,62", "fill white", "rectangle 120,32 1150,56",
                 "fill #3c4043", "font-size 13", "text 130,49 'https://example.org/news/2026/12/capture'"]
    text = (ENGLISH + JAPANESE) * 40
    position = 0
    for column, (x, top, bottom, width) in enumerate([(40, 500, 1000, 70), (520, 420, 1000, 40),
                                                      (900, 360, 1000, 36)]):
        y = top
        while y < bottom:
            length = rng.randrange(width - 8, width)
            commands += ["fill #202124", "font-size 13", f"text {x},{y} {quoted(text[position:position + length])}"]
            position = (position + length) % (len(text) - 80)
            y += 19 if rng.random() > 0.1 else 38
    commands += ["fill #1a73e8", "font-size 26", f"text 40,150 {quoted('画面キャプチャの新しい形式')}",
                 "fill #5f6368", "font-size 12", "text 40,175 '2026-12-13  Tech'"]
    magick("-size", "1280x1024", "xc:white", "(", "-size", "1272x40", "gradient:#fafafa-#e0e6ef", ")",
           "-geometry", "+4+66", "-composite", "-draw", drawing(commands),
           inner_a, "-geometry", "+40+200", "-composite", inner_b, "-geometry", "+900+120", "-composite",
           "-depth", "8", path)
    inner_a.unlink(missing_ok=True)
    inner_b.unlink(missing_ok=True)


def dark_editor_4k(out_dir, path):
    """A 3840x2160 dark code editor with a minimap and two panes of text."""
    rng = random.Random(19)
    commands = ["viewbox 0 0 3840 2160", "stroke none",
                "fill #252526", "rectangle 0,0 479,2159",
                "fill #2d2d2d", "rectangle 480,0 3839,44",
                "fill #1e1e1e", "rectangle 480,45 3839,2159",
                "fill #3c3c3c", "rectangle 2150,45 2155,2159",
                "fill #007acc", "rectangle 0,2128 3839,2159",
                f"font {quoted(MONO)}", "font-size 20"]
    for i in range(40):
        commands += ["fill #cccccc", f"text 40,{80 + 30 * i} {quoted(rng.choice(CODE_WORDS) + '.cpp')}"]
    for pane, left in enumerate([500, 2170]):
        for line in range(80):
            y = 76 + 26 * line
            commands += ["fill #858585", f"text {left},{y} {quoted(f'{line + 1 + 80 * pane:4d}')}"]
            x = left + 70 + 24 * rng.randrange(0, 6)
            for _ in range(rng.randrange(0, 10)):
                word = rng.choice(CODE_WORDS) + rng.choice(["", "(", ");", " =", ",", "->", "{"])
                if x + 12 * len(word) > left + 1560:
                    break
                commands += [f"fill {rng.choice(DARK_COLOURS)}", f"text {x},{y} {quoted(word)}"]
                x += 12 * (len(word) + 1)
    for line in range(500):  # the minimap: short coloured strokes
        x = 3740 + rng.randrange(0, 20)
        commands += [f"fill {rng.choice(DARK_COLOURS)}",
                     f"rectangle {x},{50 + 4 * line} {x + rng.randrange(8, 80)},{51 + 4 * line}"]
    magick("-size", "3840x2160", "xc:#1e1e1e", "-draw", drawing(commands), "-depth", "8", path)


def spreadsheet(out_dir, path):
    """A spreadsheet: a grid of thin lines, numbers, a shaded header row."""
    rng = random.Random(20)
    commands = ["viewbox 0 0 1280 1024"] + window_frame(0, 0, 1280, 1024, "売上.xlsx - 表計算",
                                                      face="#ffffff")
    commands += ["fill #217346", "rectangle 4,26 1275,60", "fill #f3f3f3", "rectangle 4,61 1275,100",
                 "fill #e6e6e6", "rectangle 4,101 1275,120", "rectangle 4,121 44,1019",
                 "font-size 12"]
    columns = list(range(45, 1275, 96))
    rows = list(range(121, 1019, 20))
    commands += ["stroke #d4d4d4", "stroke-width 1"]
    commands += [f"line {x},101 {x},1018" for x in columns]
    commands += [f"line 4,{y} 1274,{y}" for y in rows]
    commands += ["stroke none", "fill #333333"]
    for i, x in enumerate(columns[:-1]):
        commands.append(f"text {x + 44},115 '{chr(65 + i)}'")
    for j, y in enumerate(rows[:-1]):
        commands.append(f"text 12,{y + 15} '{j + 1}'")
        for i, x in enumerate(columns[:-1]):
            if rng.random() < 0.15:
                continue
            if j % 9 == 0:
                commands += ["fill #fff2cc", f"rectangle {x + 1},{y + 1} {x + 95},{y + 19}", "fill #333333"]
            value = f"{rng.randrange(0, 1000000):,}" if i else rng.choice(["東京", "大阪", "名古屋", "札幌", "福岡"])
            commands.append(f"text {x + 90 - 7 * len(value)},{y + 15} {quoted(value)}")
    magick("-size", "1280x1024", "xc:#ffffff", "-draw", drawing(commands), "-depth", "8", path)


def drawn(out_dir, name, make):
    target = out_dir / f"{name}.png"
    if target.exists():
        return
    partial = out_dir / f".{name}.png"
    make(out_dir, partial)
    partial.rename(target)
    print(f"make_corpus: {target}", file=sys.stderr)


def main():
    out_dir = pathlib.Path(sys.argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    note = out_dir / "note.txt"
    note.write_bytes(b"\xef\xbb\xbf" + NOTE.encode("utf-8"))
    note_path = "Z:" + str(note.resolve()).replace("/", "\\")
    first_programs = {
        "notepad": [["notepad", note_path]],
        "regedit": [["regedit"]],
        "winecfg": [["winecfg"]],
        "control": [["control"]],
    }
    second_programs = {
        "winemine": [["winemine"]],
        "winefile": [["winefile"]],
        "console": [["wineconsole", "cmd", "/k", "dir", "/s", "C:\\windows\\system32\\drivers"]],
        "oleview": [["oleview"]],
    }
    for programs, desktop in [(first_programs, "desktop"), (second_programs, "desktop2")]:
        for name, commands in programs.items():
            shot(out_dir, name, commands)
        shot(out_dir, desktop, [c for commands in programs.values() for c in commands])
    shot_window(out_dir, "about", ["winver"])
    stop_wine()
    photo_plasma = out_dir / "photo.png"
    if not photo_plasma.exists():
        subprocess.run(["convert", "-seed", "1", "-size", "1280x800", "plasma:fractal",
                        "-blur", "0x1", "-depth", "8", str(photo_plasma)], check=True)
    for name, make in [("dark_editor", dark_editor), ("text_page", text_page),
                       ("photo_window", photo_window), ("gradients", gradients),
                       ("desktop_4k", desktop_4k), ("settings_dialog", settings_dialog),
                       ("browser_page", browser_page), ("dark_editor_4k", dark_editor_4k),
                       ("spreadsheet", spreadsheet)]:
        drawn(out_dir, name, make)
    (out_dir / ".photo_inner.png").unlink(missing_ok=True)


if __name__ == "__main__":
    main()
