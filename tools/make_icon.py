#!/usr/bin/env python3
"""Draws Tomarigi's icon and writes src/resources/win32/tomarigi.ico.

The picture is what the program does: a small orange tag riding on top of a
window's frame, like a tab. Each size is drawn on its own pixel grid from
whole-pixel rectangles (no scaling, no smoothing), so 16 and 32 pixels stay
sharp. The sizes 16, 32 and 48 are stored as 32-bit bitmaps, 256 as PNG.

    tools/make_icon.py                       # writes the .ico
    tools/make_icon.py --preview sheet.png   # also every size enlarged, side by side

Only the Python standard library is used, so the output is the same on any
machine.
"""

from __future__ import annotations

import argparse
import struct
import zlib
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ICO = ROOT / "src" / "resources" / "win32" / "tomarigi.ico"

RGBA = tuple[int, int, int, int]
CLEAR: RGBA = (0, 0, 0, 0)
FRAME: RGBA = (0x1C, 0x2E, 0x4A, 0xFF)      # window outline
TITLE: RGBA = (0x2F, 0x6F, 0xD0, 0xFF)      # title bar
TITLE_TEXT: RGBA = (0xD6, 0xE6, 0xFF, 0xFF)  # caption text on the title bar
BODY: RGBA = (0xFF, 0xFF, 0xFF, 0xFF)       # client area
LINES: RGBA = (0xB8, 0xC2, 0xD0, 0xFF)      # text lines in the client area
TAG_EDGE: RGBA = (0x8A, 0x3C, 0x00, 0xFF)   # tag outline
TAG: RGBA = (0xFF, 0xA8, 0x1E, 0xFF)        # tag face
TAG_TEXT: RGBA = (0x6A, 0x2C, 0x00, 0xFF)   # the tag's label


@dataclass(frozen=True)
class Box:
    """A rectangle of whole pixels, edges included."""
    left: int
    top: int
    right: int
    bottom: int


@dataclass(frozen=True)
class Layout:
    """Where everything goes at one size; `line` is the outline width."""
    size: int
    line: int
    window: Box
    title_height: int
    tag: Box
    tag_text: list[Box]
    caption_text: list[Box]
    body_lines: list[Box]


# Hand-placed for the two sizes that matter most.
LAYOUTS = [
    Layout(16, 1, window=Box(0, 6, 15, 15), title_height=2, tag=Box(4, 1, 11, 6),
           tag_text=[Box(6, 3, 9, 3)], caption_text=[],
           body_lines=[Box(2, 11, 11, 11), Box(2, 13, 8, 13)]),
    Layout(32, 1, window=Box(1, 12, 30, 30), title_height=4, tag=Box(8, 2, 23, 12),
           tag_text=[Box(11, 6, 20, 7)], caption_text=[Box(3, 14, 8, 15)],
           body_lines=[Box(4, 20, 25, 20), Box(4, 23, 21, 23), Box(4, 26, 16, 26)]),
    Layout(48, 2, window=Box(1, 18, 46, 46), title_height=6, tag=Box(12, 3, 35, 19),
           tag_text=[Box(16, 9, 31, 11)], caption_text=[Box(5, 21, 13, 23)],
           body_lines=[Box(6, 30, 38, 31), Box(6, 35, 32, 36), Box(6, 40, 24, 41)]),
    Layout(256, 8, window=Box(8, 96, 247, 247), title_height=32, tag=Box(64, 16, 191, 103),
           tag_text=[Box(88, 48, 167, 63)], caption_text=[Box(28, 112, 76, 127)],
           body_lines=[Box(32, 160, 208, 167), Box(32, 184, 176, 191), Box(32, 208, 128, 215)]),
]


def draw(layout: Layout) -> list[list[RGBA]]:
    """The picture at one size, rows from the top."""
    n = layout.size
    pixels = [[CLEAR] * n for _ in range(n)]

    def fill(box: Box, colour: RGBA) -> None:
        for y in range(max(box.top, 0), min(box.bottom, n - 1) + 1):
            for x in range(max(box.left, 0), min(box.right, n - 1) + 1):
                pixels[y][x] = colour

    def framed(box: Box, edge: RGBA, face: RGBA) -> Box:
        fill(box, edge)
        inner = Box(box.left + layout.line, box.top + layout.line,
                    box.right - layout.line, box.bottom - layout.line)
        fill(inner, face)
        return inner

    inner = framed(layout.window, FRAME, BODY)
    fill(Box(inner.left, inner.top, inner.right, inner.top + layout.title_height - 1), TITLE)
    for box in layout.caption_text:
        fill(box, TITLE_TEXT)
    for box in layout.body_lines:
        fill(box, LINES)
    # The tag rides on the window: drawn last, it covers the window's top edge.
    framed(layout.tag, TAG_EDGE, TAG)
    for box in layout.tag_text:
        fill(box, TAG_TEXT)
    return pixels


def bitmap_entry(pixels: list[list[RGBA]]) -> bytes:
    """An icon image as a 32-bit DIB: header, BGRA rows bottom-up, AND mask."""
    n = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def png(pixels: list[list[RGBA]]) -> bytes:
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(images: list[tuple[int, bytes]]) -> bytes:
    """An .ico file of (size, image data) entries."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dimension = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def preview(pictures: list[list[list[RGBA]]], scale: int = 8) -> list[list[RGBA]]:
    """Every size enlarged `scale` times (256 at its own size), on a grey
    checkerboard that shows the transparent pixels."""
    cells = [(p, scale if len(p) < 256 else 1) for p in pictures]
    gap = 16
    width = sum(len(p) * s for p, s in cells) + gap * (len(cells) + 1)
    height = max(len(p) * s for p, s in cells) + 2 * gap
    sheet = [[(0xC8, 0xC8, 0xC8, 0xFF) if (x // 8 + y // 8) % 2 else (0xE8, 0xE8, 0xE8, 0xFF)
              for x in range(width)] for y in range(height)]
    left = gap
    for picture, s in cells:
        for y, row in enumerate(picture):
            for x, colour in enumerate(row):
                if colour[3] == 0:
                    continue
                for dy in range(s):
                    for dx in range(s):
                        sheet[gap + y * s + dy][left + x * s + dx] = colour
        left += len(picture) * s + gap
    return sheet


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", type=Path, default=ICO)
    parser.add_argument("--preview", type=Path, help="also write every size enlarged to this PNG")
    args = parser.parse_args()
    pictures = [draw(layout) for layout in LAYOUTS]
    images = [(len(p), png(p) if len(p) >= 256 else bitmap_entry(p)) for p in pictures]
    args.output.write_bytes(ico(images))
    print(f"wrote {args.output} ({', '.join(str(len(p)) for p in pictures)} px)")
    if args.preview:
        args.preview.write_bytes(png(preview(pictures)))
        print(f"wrote {args.preview}")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
