"""The title clock on a window whose program is busy: a message sent to it
waits up to 300 ms before the program takes it. The clock still shows and
keeps time, the tag keeps following the foreground, and switching the clock
off or ending the program in any way gives back the exact title."""

import datetime
import re
import time

from harness import E2ETestCase, stays, wait_for

CLOCK = re.compile(r"^ <(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)> ")
STALL_TITLE = "Stall target"


def clock_time(title: str):
    match = CLOCK.match(title)
    return datetime.datetime.strptime(match.group(1), "%Y/%m/%d %H:%M:%S") if match else None


class BusyTargetClockTest(E2ETestCase):
    def stall_target(self) -> str:
        stall = self.driver.stall(100, 150, 500, 300)
        self.addCleanup(self.close_stall, stall)
        wait_for(lambda: self.driver.foreground() == stall, 5, "the stall target in front")
        return stall

    def close_stall(self, stall: str) -> None:
        if self.driver.exists(stall):
            self.driver.close_window(stall)
        wait_for(lambda: not self.driver.exists(stall), 5, "the stall target closed")

    def title(self, hwnd: str) -> str:
        return self.driver.kept_title(hwnd)

    def clock_on(self, stall: str) -> str:
        """Switches the clock on and waits for it in the stall target's title."""
        self.wait_tag_above(self.driver.describe(stall))
        self.menu("w", "m")  # Ravelle(&M)
        return wait_for(lambda: (lambda t: t if CLOCK.match(t) else None)(self.title(stall)), 5,
                        "the clock in the busy window's title")

    def assert_title_given_back(self, stall: str, what: str) -> None:
        wait_for(lambda: self.title(stall) == STALL_TITLE, 5, f"the exact title back ({what})")
        stays(lambda: self.title(stall) == STALL_TITLE, 1.0, f"no clock coming back ({what})")

    def test_the_clock_shows_and_keeps_time_on_a_busy_program(self):
        stall = self.stall_target()
        self.start_tag()
        self.clock_on(stall)
        # Watched for three seconds: a clock is always there, one of its own
        # title, it ticks, and it is never later than the program's pause
        # plus the clock's one-second resolution and our polling.
        seen = set()
        worst_lateness = 0.0
        deadline = time.monotonic() + 3.0
        while time.monotonic() < deadline:
            now = datetime.datetime.now()
            title = self.title(stall)
            shown = clock_time(title)
            self.assertIsNotNone(shown, f"no clock in {title!r}")
            self.assertEqual(title[23:], STALL_TITLE, "one clock on the window's own title")
            seen.add(shown)
            worst_lateness = max(worst_lateness, (now - shown).total_seconds())
            time.sleep(0.05)
        print(f"\n  clock texts seen in 3 s: {len(seen)}, latest by {worst_lateness:.2f} s",
              end=" ")
        self.assertGreaterEqual(len(seen), 3, "the clock ticks every second")
        self.assertLess(worst_lateness, 2.0)

    def test_the_tag_follows_the_foreground_while_the_target_is_busy(self):
        notepad = self.start_notepad((600, 500, 500, 300))
        stall = self.stall_target()
        self.start_tag()
        self.clock_on(stall)
        for _ in range(3):
            self.bring_to_front(notepad.hwnd)
            self.wait_tag_above(notepad, timeout=1.0)
            self.bring_to_front(stall)
            self.wait_tag_above(self.driver.describe(stall), timeout=1.0)
        self.bring_to_front(notepad.hwnd)  # leaving takes the clock along
        self.assert_title_given_back(stall, "target changed")

    def test_switching_the_clock_off_gives_back_the_exact_title(self):
        stall = self.stall_target()
        self.start_tag()
        for _ in range(3):
            self.clock_on(stall)
            self.menu("w", "m")
            self.assert_title_given_back(stall, "clock off")

    def test_every_way_out_gives_back_the_exact_title(self):
        ways_out = {
            "menu exit": lambda tag: self.menu("x"),  # 終了(&X)
            "WM_CLOSE": lambda tag: self.driver.close_window(tag),
            "end of session": lambda tag: self.driver.end_session(tag),
            "WM_QUIT": lambda tag: self.driver.post_quit(tag),
        }
        for what, leave in ways_out.items():
            with self.subTest(what):
                stall = self.stall_target()
                program, _, _ = self.start_tag()
                shown = self.clock_on(stall)
                wait_for(lambda: self.title(stall) != shown, 3, "the clock to tick")
                leave(self.tag().hwnd)
                self.assert_title_given_back(stall, what)
                if what == "end of session":
                    self.driver.close_window(self.tag().hwnd)
                self.assertEqual(program.wait_exit(15), 0)
                self.close_stall(stall)
