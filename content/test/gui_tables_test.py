"""The overview fields' conversion tables of content/tables.py, looked up as the
tables service does: a value's entry is the nearest one (a tie to the later),
the bar cell that entry's index ("ValueToIndex") or its image index
("ValueToImageIndex"); a string table's key gives the value of its first entry
of that key, an unknown key fails ("KeyToStringValue").

    python3 -m content.test.gui_tables_test
"""

import bisect
import unittest
import xml.etree.ElementTree as ElementTree

from content import descriptions, tables


def nearest(values, value):
    """The index of the entry nearest to value in an ascending table."""
    p = bisect.bisect_left(values, value)
    if p == 0:
        return 0
    if p == len(values):
        return len(values) - 1
    return p - 1 if abs(value - values[p - 1]) < abs(values[p] - value) else p


def written():
    """{name: [(value, image index or None)]} of the tables as GuiTables.xml holds them."""
    root = ElementTree.fromstring("<Tables>" + "".join(table.xml() for table in tables.gui_tables()) + "</Tables>")
    found = {}
    for table in root.iter("Table"):
        found[table.get("Name")] = [
            (float(entry.findtext("ValueDouble") or entry.findtext("ValueLong")),
             int(entry.findtext("ImageIndex")) if entry.find("ImageIndex") is not None else None)
            for entry in table.findall("Entry")]
    return found


class BusOverviewTablesTest(unittest.TestCase):
    def setUp(self):
        self.tables = written()

    def cell(self, name, value):
        entries = self.tables[name]
        index = nearest([v for v, _ in entries], value)
        return index if entries[index][1] is None else entries[index][1]

    def test_a_send_level_lights_its_cell_of_the_bar(self):
        cases = [(-90, 0, "mute: the empty bar"), (-200, 0, "below the bottom"), (-75, 0, "nearer the mute"),
                 (-57.5, 1, "the lowest segment"), (-70, 1, "nearer the lowest segment"), (0, 24, "0 dB"),
                 (1.2, 24, "nearest below"), (1.25, 25, "a tie goes up"), (10, 28, "the top"),
                 (12, 28, "above the top")]
        for level, cell, what in cases:
            with self.subTest(what, level=level):
                self.assertEqual(self.cell("LevelBusses", level), cell)
        self.assertEqual(len(self.tables["LevelBusses"]), 29, "one entry per cell of the 29-cell bar")

    def test_a_send_pan_takes_cells_from_the_far_side_of_its_pair(self):
        cases = [(-50, 0, 28), (-20, 0, 11), (-2, 0, 1), (0, 0, 0), (2, 1, 0), (24, 13, 0), (25, 15, 0), (50, 28, 0)]
        for pan, odd, even in cases:
            with self.subTest(pan=pan):
                self.assertEqual(self.cell("PanBusses", pan), odd)
                self.assertEqual(self.cell("InvPanBusses", pan), even)

    def test_every_pan_entry_has_a_cell_of_the_bar(self):
        for name in ("PanBusses", "InvPanBusses"):
            for value, image in self.tables[name]:
                with self.subTest(name, value=value):
                    self.assertIsNotNone(image)
                    self.assertTrue(0 <= image <= tables.BUS_LEVEL_CELLS)

    def test_a_pan_lights_its_cell_of_the_pan_bar(self):
        # The pan overviews' bar has 55 cells; odd pans lie between two entries and go to the later.
        cases = [(-50, 0, "hard left"), (-60, 0, "beyond hard left"), (-24, 14, "left of centre"), (-1, 27, "a tie"),
                 (0, 27, "the centre"), (2, 28, "one step right"), (50, 54, "hard right")]
        for pan, cell, what in cases:
            with self.subTest(what, pan=pan):
                self.assertEqual(self.cell("GUIPanControl", pan), cell)
        images = [image for _, image in self.tables["GUIPanControl"]]
        self.assertEqual(images, sorted(images), "the bar moves one way as the pan goes right")

    def test_a_zazo_gain_fills_its_cells_of_the_meter(self):
        cases = [(0, 24, "no attenuation: the full meter"), (3, 24, "above 0 dB"), (-1.2, 23, "nearer one cell down"),
                 (-24, 12, "half the range"), (-48, 0, "the empty meter"), (-90, 0, "below the bottom")]
        for gain, cell, what in cases:
            with self.subTest(what, gain=gain):
                self.assertEqual(self.cell("ZAZOGainMeter25Elems", gain), cell)

    def test_a_ring_pattern_shows_its_cell_of_the_ring(self):
        # Every lit state of the 21-LED rings has its own cell of the 22-cell picture.
        filled = [(0, 0, "dark"), (1, 1, "the first LED"), (0b111, 3, "three from the start"),
                  ((1 << 21) - 1, 21, "every LED")]
        for pattern, cell, what in filled:
            with self.subTest(what, pattern=pattern):
                self.assertEqual(self.cell("Solo Blend Ledring", pattern), cell)
        centred = [(0, 0, "dark"), (0b11111111111, 1, "the whole left half"), (1 << 10, 11, "the centre alone"),
                   (0b11 << 9, 10, "the centre and one to its left"), (0b11 << 10, 12, "the centre and one to its right"),
                   (((1 << 11) - 1) << 10, 21, "the whole right half")]
        for pattern, cell, what in centred:
            with self.subTest(what, pattern=pattern):
                self.assertEqual(self.cell("Solo Trim Ledring", pattern), cell)
        for name in ("Solo Blend Ledring", "Solo Trim Ledring"):
            cells = sorted(self.cell(name, value) for value, _ in self.tables[name])
            self.assertEqual(cells, list(range(22)), name)


def string_tables():
    """{name: {key: value}} of the string tables as GuiTables.xml holds them, the first entry of a key kept."""
    root = ElementTree.fromstring("<Tables>" + "".join(table.xml() for table in tables.gui_tables()) + "</Tables>")
    found = {}
    for table in root.iter("StringTable"):
        values = found.setdefault(table.get("Name"), {})
        for entry in table.findall("Entry"):
            values.setdefault(entry.findtext("Key") or "", entry.findtext("Value") or "")
    return found


class EffectAbbreviationTablesTest(unittest.TestCase):
    def setUp(self):
        self.tables = string_tables()
        self.algorithms = [name for name, _, _ in tables.algorithms(
            descriptions.config("mixer", "functions.txt"), descriptions.config("mixer", "effects.txt"))]

    def test_an_algorithm_shows_its_abbreviation(self):
        cases = [("Effects Abbreviation Small", "Small Hall", "S Hall"), ("Effects Abbreviation Large", "Small Hall",
                                                                          "Small Hall"),
                 ("Effects Abbreviation Small", "Tremolo / Pan", "Trem"),
                 ("Effects Abbreviation Large", "Modulated Delay", "Mod Delay"),
                 ("Effects Abbreviation Small", "", ""), ("Effects Abbreviation Large", "", "")]
        for name, algorithm, shown in cases:
            with self.subTest(name, algorithm=algorithm):
                self.assertEqual(self.tables[name][algorithm], shown)

    def test_every_algorithm_of_the_unit_and_nothing_else_is_a_key(self):
        # A key the table lacks makes the conversion fail: every algorithm the effect's "Algorithm" can name is one.
        for name in ("Effects Abbreviation Small", "Effects Abbreviation Large"):
            with self.subTest(name):
                self.assertEqual(sorted(self.tables[name]), sorted([""] + self.algorithms))

    def test_the_small_box_takes_short_words(self):
        for algorithm, shown in self.tables["Effects Abbreviation Small"].items():
            with self.subTest(algorithm=algorithm):
                self.assertTrue(all(len(word) <= 5 for word in shown.split()), shown)
                self.assertLessEqual(len(shown), len(algorithm))

    def test_an_algorithm_without_abbreviation_stops_the_build(self):
        with self.assertRaises(SystemExit):
            tables.effect_abbreviation_tables([("New Hall", "FX Hall", [])])


class ParameterFieldTablesTest(unittest.TestCase):
    """The frequency, ratio and width fields' pictures and texts, and the Tactronix keys' cells."""

    def setUp(self):
        self.tables = written()
        self.made = {table.name: table for table in tables.parameter_field_tables()}

    def cell(self, name, value):
        entries = self.tables[name]
        return entries[nearest([v for v, _ in entries], value)][1]

    def test_a_frequency_lights_its_cell_of_the_picture(self):
        cases = [(20, 0, "the bottom"), (10, 0, "below the bottom"), (200, 10, "200 Hz"), (2000, 20, "2 kHz"),
                 (19952.6, 30, "the top"), (30000, 30, "above the top")]
        for frequency, cell, what in cases:
            with self.subTest(what, frequency=frequency):
                self.assertEqual(self.cell("GUIFrequency", frequency), cell)
        self.assertEqual([v for v, _ in self.tables["GUIFrequency"]],
                         [float(e.findtext("ValueDouble")) for e in self.core("Frequency")])

    def test_a_ratio_shows_its_text_and_cell(self):
        texts = self.made["GUICompressorRatio"].texts
        ratios = tables.ratio_steps()
        cases = [(1, "1.0:1", 0), (2, "2.0:1", 4), (4, "4.0:1", 8), (16, "16:1", 16), (1000, "INF:1", 27)]
        for ratio, text, cell in cases:
            with self.subTest(ratio=ratio):
                index = nearest(ratios, ratio)
                self.assertEqual(texts[index], text)
                self.assertEqual(self.cell("GUICompressorRatio", ratio), cell)
        self.assertEqual(ratios, [float(e.findtext("ValueDouble")) for e in self.core("CompressorRatio")])

    def test_a_width_shows_its_percentage_and_cell(self):
        texts = self.made["GUIWidthControl"].texts
        self.assertEqual((texts[0], texts[25]), ("0%", "100%"))
        self.assertEqual((self.cell("GUIWidthControl", 48), self.cell("GUIWidthControl", 100)), (12, 25))
        self.assertEqual([self.cell("TactronixEmulationButton", v) for v in (0, 1)], [0, 1])

    @staticmethod
    def core(name):
        root = ElementTree.fromstring("<Tables>" + "".join(t.xml() for t in tables.core_tables()) + "</Tables>")
        return next(t for t in root.iter("Table") if t.get("Name") == name).findall("Entry")


if __name__ == "__main__":
    unittest.main()
