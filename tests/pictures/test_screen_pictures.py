"""scripts/screen-pictures: the runs its rectangles and texts are cut into, the part of the
screen the pictures show, its colours against the terminal backend's, and how it finds the
committed pictures stale."""

import importlib.machinery
import importlib.util
import re
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def load_script():
    sys.dont_write_bytecode = True
    loader = importlib.machinery.SourceFileLoader("screen_pictures",
                                                  str(ROOT / "scripts" / "screen-pictures"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(module)
    return module


pictures = load_script()
BLANK = (" ", 0x07)


def blank_screen():
    return [[BLANK] * pictures.COLUMNS for _ in range(pictures.ROWS)]


def write_golden(directory, name, screen):
    """The screen as the golden pair `name`.txt and `name`_attributes.txt."""
    text = "".join("".join(character for character, _ in row) + "\n" for row in screen)
    attributes = "".join("".join(f"{attribute:02X}" for _, attribute in row) + "\n"
                         for row in screen)
    (directory / f"{name}.txt").write_text(text, encoding="utf-8")
    (directory / f"{name}_attributes.txt").write_text(attributes, encoding="utf-8")


class RunTest(unittest.TestCase):
    def test_equal_neighbours_make_one_run(self):
        cases = [([], []),
                 ([5], [(0, 1, 5)]),
                 ([1, 1, 2, 2, 2, 1], [(0, 2, 1), (2, 3, 2), (5, 1, 1)]),
                 ([3, 4, 3], [(0, 1, 3), (1, 1, 4), (2, 1, 3)])]
        for values, expected in cases:
            self.assertEqual(pictures.runs(values), expected, values)

    def test_a_rectangle_spans_each_run_of_one_background(self):
        # Blue behind white and behind cyan is one run; the foreground does not cut it.
        cells = [("a", 0x07), ("b", 0x1F), ("c", 0x1B), ("d", 0x07)]
        self.assertEqual(list(pictures.background_rects(cells, 38)), [
            '<rect x="0" y="38" width="10" height="19" fill="#000000"/>',
            '<rect x="10" y="38" width="20" height="19" fill="#0000AA"/>',
            '<rect x="30" y="38" width="10" height="19" fill="#000000"/>'])

    def test_a_text_spans_the_shown_cells_of_each_run_of_one_attribute(self):
        cells = ([(c, 0x1B) for c in "  A<&B "] + [(c, 0x1F) for c in "\u2550\u2557"]
                 + [(" ", 0x1E)] * 3 + [(c, 0x08) for c in "x  y"])
        self.assertEqual(list(pictures.texts(cells, 19)), [
            '<text x="20" y="34" fill="#55FFFF" textLength="40" lengthAdjust="spacingAndGlyphs">'
            "A&lt;&amp;B</text>",
            '<text x="70" y="34" fill="#FFFFFF" textLength="20" lengthAdjust="spacingAndGlyphs">'
            "\u2550\u2557</text>",
            '<text x="120" y="34" fill="#555555" textLength="40" lengthAdjust="spacingAndGlyphs">'
            "x  y</text>"])


class AreaTest(unittest.TestCase):
    def test_the_area_holds_what_any_screen_draws_with_a_blank_cell_around(self):
        first, second = blank_screen(), blank_screen()
        first[3][5] = ("x", 0x07)
        second[10][40] = (" ", 0x10)  # a blank on a background shows
        second[12][60] = (" ", 0x0E)  # a blank on black does not
        self.assertEqual(pictures.drawn_area([first, second]), (4, 2, 38, 10))

    def test_the_area_ends_at_the_screens_edges(self):
        screen = blank_screen()
        screen[0][0] = ("a", 0x07)
        screen[24][79] = ("b", 0x07)
        self.assertEqual(pictures.drawn_area([screen]), (0, 0, 80, 25))


class ColourTest(unittest.TestCase):
    def test_the_colours_are_the_terminal_backends(self):
        source = (ROOT / "machine" / "terminal" / "pc_colours.cpp").read_text(encoding="utf-8")
        table = re.search(r"kPcRgb = \{(.*?)\};", source, re.DOTALL)
        self.assertIsNotNone(table)
        values = re.findall(r"0x([0-9A-Fa-f]{6})", table.group(1))
        self.assertEqual(tuple(value.upper() for value in values), pictures.PC_RGB)


class FolderTest(unittest.TestCase):
    def setUp(self):
        temporary = tempfile.TemporaryDirectory()
        self.addCleanup(temporary.cleanup)
        self.golden = Path(temporary.name) / "golden"
        self.made = Path(temporary.name) / "pictures"
        self.golden.mkdir()
        screen = blank_screen()
        screen[2][3] = ("\u2554", 0x1F)
        write_golden(self.golden, "one", screen)
        write_golden(self.golden, "two", blank_screen())

    def test_written_pictures_pass_and_every_change_is_named(self):
        made = pictures.make_pictures(self.golden)
        self.assertEqual(made, pictures.make_pictures(self.golden))
        self.assertEqual(sorted(made), ["one.svg", "two.svg"])
        pictures.write_pictures(made, self.made)
        self.assertEqual(pictures.problems(made, self.made), [])
        (self.made / "one.svg").write_text("<svg/>", encoding="utf-8")
        (self.made / "two.svg").unlink()
        (self.made / "old.svg").write_text("<svg/>", encoding="utf-8")
        self.assertEqual(pictures.problems(made, self.made), [
            f"{self.made / 'one.svg'} differs from what its golden screens make",
            f"{self.made / 'two.svg'} is missing",
            f"{self.made / 'old.svg'} is made from no golden screen"])
        pictures.write_pictures(made, self.made)
        self.assertEqual(sorted(path.name for path in self.made.iterdir()),
                         ["one.svg", "two.svg"])

    def test_a_golden_file_that_is_no_whole_screen_is_refused_by_name(self):
        text = self.golden / "two.txt"
        text.write_text("x" * 79 + "\n" + text.read_text(encoding="utf-8").split("\n", 1)[1],
                        encoding="utf-8")
        with self.assertRaisesRegex(pictures.GoldenError, "two.txt"):
            pictures.make_pictures(self.golden)


if __name__ == "__main__":
    unittest.main()
