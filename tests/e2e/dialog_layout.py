"""What another program can check of a dialog's layout on screen: every
visible control within the client area, no two visible controls overlapping
(but a frame around what it holds and the overlaps a dialog asks for), no
control hidden under a sibling, and texts that fit their controls, measured
in a font made like the dialog's own."""

from __future__ import annotations

import re
from dataclasses import dataclass
from typing import Callable, Optional

from harness import Driver, Window

BS_TYPEMASK = 0xF
BS_GROUPBOX = 0x7
BS_AUTOCHECKBOX = 0x3
BS_AUTORADIOBUTTON = 0x9
SS_TYPEMASK = 0x1F
SS_CENTER = 0x1
SS_RIGHT = 0x2
SM_CXMENUCHECK = 71


@dataclass(frozen=True)
class Font:
    face: str
    hundredths_of_point: int
    charset: int = 128  # Shift-JIS

    def height(self, dpi: int) -> int:
        """The character height in pixels, rounded as MulDiv rounds."""
        return (self.hundredths_of_point * dpi + 3600) // 7200


def kind(window: Window) -> str:
    if window.cls == "Button":
        style = window.style & BS_TYPEMASK
        if style == BS_GROUPBOX:
            return "frame"
        if style in (BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON, 0x2, 0x4):
            return "box"
        return "button"
    return {"Static": "label", "Edit": "edit", "ScrollBar": "bar",
            "ListBox": "list"}.get(window.cls, window.cls)


def overlap(a: Window, b: Window) -> bool:
    return a.left < b.right and b.left < a.right and a.top < b.bottom and b.top < a.bottom


def contains(outer: Window, inner: Window) -> bool:
    return (outer.left <= inner.left and inner.right <= outer.right and outer.top <= inner.top
            and inner.bottom <= outer.bottom)


def caption_of(frame: Window, control: Window) -> bool:
    """An option or check box drawn over the frame's top edge as its caption."""
    return (kind(control) == "box" and control.top <= frame.top < control.bottom
            and frame.left <= control.left and control.right <= frame.right)


def name(window: Window) -> str:
    return f"{window.cls} {window.text!r} ({window.left},{window.top})-({window.right},{window.bottom})"


def layout_problems(driver: Driver, dialog: str, font: Font,
                    fonts: Optional[dict[str, Font]] = None,
                    overlaps_on_purpose: Callable[[Window, Window], bool] = lambda a, b: False
                    ) -> list[str]:
    """Everything wrong with the layout of `dialog`'s visible controls as they
    are on screen. `fonts` gives the font of controls (by text) that do not
    use `font`; `overlaps_on_purpose(a, b)` allows an overlap the layout
    means (called both ways round)."""
    fonts = fonts or {}
    window = driver.describe(dialog)
    x0, y0 = driver.client_origin(dialog)
    client = (x0, y0, x0 + window.client_width, y0 + window.client_height)
    dpi = driver.metrics()["dpi"]
    check_box = driver.system_metric(SM_CXMENUCHECK)
    controls = [c for c in driver.children(dialog) if c.visible]
    problems: list[str] = []

    for c in controls:
        if not (client[0] <= c.left and c.right <= client[2] and client[1] <= c.top
                and c.bottom <= client[3]):
            problems.append(f"{name(c)} outside the client area {client}")

    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            if not overlap(a, b) or overlaps_on_purpose(a, b) or overlaps_on_purpose(b, a):
                continue
            frames = [w for w in (a, b) if kind(w) == "frame"]
            if any(contains(f, o) or caption_of(f, o)
                   for f, o in ((a, b), (b, a)) if f in frames):
                continue
            problems.append(f"{name(a)} overlaps {name(b)}")

    for c in controls:
        if kind(c) == "frame":
            continue
        on_top = driver.child_at(dialog, *c.centre)
        if on_top != c.hwnd:
            problems.append(f"{name(c)} is covered by {name(driver.describe(on_top))}")

    for c in controls:
        text = c.text.replace("&", "")
        if not text or kind(c) not in ("box", "label", "button"):
            continue
        f = fonts.get(c.text, font)
        width, height = driver.text_extent(f.face, f.height(dpi), f.charset, text)
        room = c.width
        if kind(c) == "box":
            room -= check_box + 4  # the box and the gap before the text
        elif kind(c) == "button":
            room -= 4  # the button's edges
        lines = max(1, c.height // height) if kind(c) == "label" else 1
        if width > room * lines:
            problems.append(f"{name(c)} is too small for its text: {width} px in {room} px"
                            + (f" on {lines} lines" if lines > 1 else ""))
    return problems


def value_inside(outer_text: str, value: str) -> Callable[[Window, Window], bool]:
    """An overlap on purpose: a label whose text matches the pattern `value`
    (a number) lying inside the label `outer_text`."""
    pattern = re.compile(value)
    return lambda a, b: (a.text == outer_text and pattern.fullmatch(b.text) is not None
                         and contains(a, b))
