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
- Held out (added after the settings were chosen, to check that they hold):
  a third set of programs (task manager, WordPad,
  the uninstaller, and a desktop of them all) and drawn a messaging window, a dark
  settings app over faint shading (1920x1080), a terminal (1920x1080), a
  presentation slide (2560x1440) and a photo editor at 3840x2160.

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


# --- Held out: added after the settings were chosen, to check they hold ----------------


def chat_window(out_dir, path):
    """A messaging window: rounded bubbles, round photo avatars, a side list."""
    rng = random.Random(23)
    avatar = out_dir / ".chat_avatar.png"
    photo(avatar, 40, 40, 31)
    commands = ["viewbox 0 0 1280 1024"] + window_frame(0, 0, 1280, 1024, "チャット - 開発チーム",
                                                      face="#ffffff")
    commands += ["stroke none", "fill #f5f6f8", "rectangle 4,26 320,1019"]
    for i in range(14):
        y = 40 + 66 * i
        commands += [f"fill {'#e3e8f4' if i == 2 else '#f5f6f8'}", f"rectangle 4,{y} 320,{y + 64}",
                     f"fill {rng.choice(DARK_COLOURS)}", f"circle 40,{y + 32} 40,{y + 12}",
                     "fill #202020", "font-size 14", f"text 72,{y + 26} {quoted(rng.choice(['佐藤', '鈴木', 'Alex', '高橋', 'Kim', '田中']))}",
                     "fill #707070", "font-size 12", f"text 72,{y + 46} {quoted(ENGLISH[i:i + 34])}"]
    y = 60
    text = (JAPANESE + ENGLISH) * 10
    position = 0
    while y < 900:
        mine = rng.random() < 0.4
        lines = rng.randrange(1, 4)
        width = rng.randrange(260, 600)
        x = 1240 - width if mine else 400
        commands += [f"fill {'#d9fdd3' if mine else '#eef0f4'}",
                     f"roundrectangle {x},{y} {x + width},{y + 22 * lines + 16} 14,14", "fill #202020",
                     "font-size 14"]
        for line in range(lines):
            length = width // 15
            commands.append(f"text {x + 14},{y + 26 + 22 * line} {quoted(text[position:position + length])}")
            position = (position + length) % (len(text) - 80)
        y += 22 * lines + 36
    commands += ["fill #f0f2f5", "rectangle 324,940 1275,1019", "fill white", "stroke #c8c8c8",
                 "roundrectangle 340,955 1200,1005 20,20", "stroke none"]
    arguments = ["-size", "1280x1024", "xc:#ffffff", "-draw", drawing(commands)]
    for i in range(0, 14, 3):
        arguments += [avatar, "-geometry", f"+20+{52 + 66 * i}", "-composite"]
    magick(*arguments, "-depth", "8", path)
    avatar.unlink(missing_ok=True)


def dark_app(out_dir, path):
    """A dark settings app over a faint vertical shading, toggles and text, 1920x1080."""
    rng = random.Random(24)
    commands = ["viewbox 0 0 1920 1080", "stroke none", "fill #2b2b2b", "rectangle 0,0 360,1079",
                f"font {quoted(GOTHIC)}"]
    for i, item in enumerate(["システム", "Bluetooth とデバイス", "ネットワーク", "個人用設定", "アプリ",
                              "アカウント", "時刻と言語", "ゲーム", "アクセシビリティ", "プライバシー"]):
        commands += ["fill #3a3a3a" if i == 3 else "fill #2b2b2b", f"roundrectangle 12,{90 + 44 * i} 348,{126 + 44 * i} 6,6",
                     "fill #ffffff", "font-size 15", f"text 56,{114 + 44 * i} {quoted(item)}"]
    for i in range(11):
        y = 120 + 82 * i
        commands += ["fill #ffffff10", f"roundrectangle 400,{y} 1860,{y + 70} 8,8",
                     "fill #ffffff", "font-size 15", f"text 440,{y + 32} {quoted(JAPANESE[3 * i:3 * i + 16])}",
                     "fill #c8c8c8", "font-size 12", f"text 440,{y + 54} {quoted(ENGLISH[5 * i:5 * i + 70])}"]
        on = rng.random() < 0.5
        commands += [f"fill {'#4cc2ff' if on else '#00000000'}", "stroke #cfcfcf" if not on else "stroke none",
                     f"roundrectangle 1770,{y + 24} 1814,{y + 46} 11,11", "stroke none",
                     f"fill {'#000000' if on else '#cfcfcf'}", f"circle {1803 if on else 1781},{y + 35} {1803 if on else 1781},{y + 29}"]
    magick("-size", "1920x1080", "gradient:#202533-#1a1a1a", "-draw", drawing(commands), "-depth", "8",
           path)


def terminal(out_dir, path):
    """A full-screen terminal of build output and a listing, 1920x1080."""
    rng = random.Random(25)
    commands = ["viewbox 0 0 1920 1080", "stroke none", f"font {quoted(MONO)}", "font-size 14"]
    for line in range(60):
        y = 18 + 17.6 * line
        kind = rng.random()
        if kind < 0.5:
            words = " ".join(rng.choice(CODE_WORDS) for _ in range(rng.randrange(3, 14)))
            text, colour = f"[{line * 3 + 1:3d}/412] Building CXX object src/{words.replace(' ', '_')[:60]}.o", "#cccccc"
        elif kind < 0.8:
            text = f"-rw-r--r-- 1 user user {rng.randrange(100, 99999):6d} Dec 13 14:{line % 60:02d} {rng.choice(CODE_WORDS)}.cpp"
            colour = "#9cdcfe"
        else:
            text, colour = f"warning: unused variable '{rng.choice(CODE_WORDS)}' [-Wunused-variable]", "#e5c07b"
        commands += [f"fill {colour}", f"text 8,{y:.0f} {quoted(text)}"]
    commands += ["fill #50fa7b", "text 8,1074 'user@host:~/tomarigi$ '", "fill #cccccc", "rectangle 196,1062 204,1076"]
    magick("-size", "1920x1080", "xc:#0c0c0c", "-draw", drawing(commands), "-depth", "8", path)


def slides(out_dir, path):
    """A presentation slide: a shaded title band, a bar chart, a line chart, 2560x1440."""
    rng = random.Random(26)
    commands = ["viewbox 0 0 2560 1440", "stroke none", f"font {quoted(GOTHIC)}",
                "fill white", "font-size 64", f"text 120,150 {quoted('四半期の売上と利用者数')}",
                "fill #404040", "font-size 28", f"text 120,330 {quoted(ENGLISH[:80])}"]
    for i in range(8):
        height = rng.randrange(120, 700)
        x = 160 + 130 * i
        commands += ["fill #4472c4", f"rectangle {x},{1300 - height} {x + 90},1300",
                     "fill #404040", "font-size 24", f"text {x + 20},1340 'Q{i % 4 + 1}'"]
    commands += ["stroke #a0a0a0", "stroke-width 2", "line 140,1300 1220,1300", "line 1400,1300 2440,1300",
                 "stroke #ed7d31", "stroke-width 6", "fill none"]
    points = [(1420 + 130 * i, 1250 - rng.randrange(100, 800)) for i in range(8)]
    commands.append("polyline " + " ".join(f"{x},{y}" for x, y in points))
    commands += ["stroke none", "fill #ed7d31"] + [f"circle {x},{y} {x + 10},{y}" for x, y in points]
    magick("-size", "2560x1440", "xc:white", "(", "-size", "2560x230", "gradient:#1f3864-#2e75b6", ")",
           "-geometry", "+0+0", "-composite", "-draw", drawing(commands), "-depth", "8", path)


def photo_editor_4k(out_dir, path):
    """A 3840x2160 photo editor: dark panels, a large photo, thumbnails, a histogram."""
    inner = out_dir / ".editor_photo.png"
    thumb = out_dir / ".editor_thumb.png"
    photo(inner, 2600, 1700, 41)
    photo(thumb, 160, 110, 42)
    commands = ["viewbox 0 0 3840 2160", "stroke none", "fill #323232", "rectangle 0,0 3839,60",
                "fill #2a2a2a", "rectangle 0,61 200,2159", "rectangle 3200,61 3839,2159",
                f"font {quoted(GOTHIC)}", "fill #d0d0d0", "font-size 22"]
    for i, label in enumerate(["ファイル", "編集", "イメージ", "レイヤー", "フィルター", "表示"]):
        commands.append(f"text {30 + 140 * i},40 {quoted(label)}")
    for i in range(40):
        commands += ["fill #3c3c3c", f"rectangle 40,{100 + 48 * i} 160,{136 + 48 * i}"]
    for x in range(256):
        height = int(200 * abs(((x * 37) % 101) / 101 - 0.5) + 20)
        commands += ["fill #8a8a8a", f"rectangle {3260 + 2 * x},{400 - height} {3261 + 2 * x},400"]
    for i in range(12):
        commands += ["fill #d0d0d0", "font-size 20", f"text 3260,{500 + 60 * i} {quoted(ENGLISH[6 * i:6 * i + 36])}"]
    arguments = ["-size", "3840x2160", "xc:#1e1e1e", "-draw", drawing(commands), inner, "-geometry", "+400+200",
                 "-composite"]
    for i in range(10):
        arguments += [thumb, "-geometry", f"+{420 + 260 * i}+1960", "-composite"]
    magick(*arguments, "-depth", "8", path)
    inner.unlink(missing_ok=True)
    thumb.unlink(missing_ok=True)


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
    held_out_programs = {
        "taskmgr": [["taskmgr"]],
        "wordpad": [["write", note_path]],
        "uninstaller": [["uninstaller"]],
    }
    for programs, desktop in [(first_programs, "desktop"), (second_programs, "desktop2"),
                              (held_out_programs, "desktop3")]:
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
                       ("spreadsheet", spreadsheet), ("chat_window", chat_window),
                       ("dark_app", dark_app), ("terminal", terminal), ("slides", slides),
                       ("photo_editor_4k", photo_editor_4k)]:
        drawn(out_dir, name, make)
    (out_dir / ".photo_inner.png").unlink(missing_ok=True)


if __name__ == "__main__":
    main()
