"""The release zip as a Windows user takes it: made by tools/package.sh from
the build's programs, unpacked into a folder whose path has a space and
Japanese in it, and started from there."""

import subprocess
import zipfile
from pathlib import Path

from harness import Config, E2ETestCase, TAG_CLASS, start_program, wait_for, windows_path
from test_capture import DATE_NAME, identify

ROOT = Path(__file__).resolve().parents[2]
CONTENTS = ["tomarigi.exe", "TransG32.dll", "readme.txt", "LICENSE.txt", "THIRD-PARTY.md"]
BOM = b"\xef\xbb\xbf"


class PackageTest(E2ETestCase):
    def setUp(self) -> None:
        super().setUp()
        # The zip from the programs this suite tests (already built).
        made = subprocess.run([str(ROOT / "tools" / "package.sh"), "--no-build", "--build-dir",
                               str(Config.exe.parent), "--output", str(self.work / "dist")],
                              check=True, capture_output=True, text=True, timeout=120)
        self.zip = Path(made.stdout.strip())

    def test_holds_the_programs_the_licences_and_a_readme_and_nothing_else(self):
        self.assertRegex(self.zip.name, r"^tomarigi-\d+\.\d+\.\d+-win64\.zip$")
        with zipfile.ZipFile(self.zip) as archive:
            self.assertEqual(sorted(archive.namelist()), sorted(CONTENTS))
            for name in ("tomarigi.exe", "TransG32.dll"):
                self.assertEqual(archive.read(name),
                                 (Config.exe.parent / name).read_bytes(), name)
            readme = archive.read("readme.txt")
        # What Windows Notepad shows right: UTF-8 with a byte order mark, CRLF.
        self.assertTrue(readme.startswith(BOM))
        self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"))
        text = readme[len(BOM):].decode("utf-8")
        self.assertNotIn("@VERSION@", text)
        for words in ("Setting.ini", "TransG32.dll", "設定画面で「OK」", "confirm the settings"):
            self.assertIn(words, text)

    def test_unpacked_under_a_japanese_path_it_runs_and_writes_png_files(self):
        folder = self.work / "配布 テスト"
        with zipfile.ZipFile(self.zip) as archive:
            archive.extractall(folder)
        shots = folder / "写真"
        shots.mkdir()
        (folder / "Setting.ini").write_bytes(
            ("[Capture]\r\nType=1\r\nSaveType=1\r\nSaveFolder=" + windows_path(shots)
             + "\\\r\nFileType=2\r\n").encode("cp932"))
        notepad = self.start_notepad((100, 150, 400, 300), foreground=True)
        # Started from another working folder: the library is found beside the exe.
        start_program(self.driver, f'"{windows_path(folder / "tomarigi.exe")}"', self.elsewhere,
                      TAG_CLASS, "the tag window", self.programs)
        self.wait_tag_above(notepad)

        self.menu("w", "c", "a")
        png = wait_for(lambda: next(iter(shots.glob("*.png")), None), 15, "a PNG file")
        self.assertRegex(png.name, DATE_NAME)
        window = self.driver.describe(notepad.hwnd)
        self.assertEqual(identify(png), ("PNG", window.width, window.height))
        self.assertEqual(sorted(p.name for p in shots.iterdir()), [png.name])
