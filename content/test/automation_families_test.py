"""The bus sends of a channel's "Assign" function in the automation
description: a family of sends ("<n> Bus Send Level" of every bus) is named by
one item search ("Parameters\\* Bus Send Level", each found parameter an item of
its own name) only where that search finds exactly the family; otherwise each
send keeps its own SubItem. Each written description must also make the same
tree as one listing every send (the treedump and models tests count it).

    python3 -m content.test.automation_families_test
"""

import unittest

from content import automation

LEVEL = ("AudioValue", "Static", "Level")
MUTE = ("AudioValue", "Mute", "Switch")
SENDS = ["1 Bus Send Level", "2 Bus Send Level", "10 Bus Send Level"]
ONS = ["1 Bus On/Off", "2 Bus On/Off", "10 Bus On/Off"]


def entries(names, value, item=None):
    return [(name, name if item is None else item, value) for name in names]


class FamiliesTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, entries, the function's parameters, families, the parameters one search names)
            ("two families", entries(SENDS, LEVEL) + entries(ONS, MUTE), SENDS + ONS + ["Mix LR On/Off"],
             [(SENDS, "t"), (ONS, "t")], set(SENDS + ONS)),
            ("the tail is in another parameter too", entries(SENDS, LEVEL), SENDS + ["Mix Bus Send Level"],
             [(SENDS, "t")], set()),
            ("a send kept under another item name", entries(SENDS[:2], LEVEL) + entries(SENDS[2:], LEVEL, "Ten"),
             SENDS, [(SENDS, "t")], set()),
            ("a send the configuration leaves out", entries(SENDS[:2], LEVEL), SENDS, [(SENDS, "t")], set()),
            ("sends of two declarations", entries(SENDS[:2], LEVEL) + entries(SENDS[2:], MUTE), SENDS,
             [(SENDS, "t")], set()),
        ]
        for what, kept, params, families, named in cases:
            with self.subTest(what):
                grouped = automation.families_by_pattern(kept, params, families)
                self.assertEqual(set(grouped), named)
                for parameter, (pattern, _) in grouped.items():
                    self.assertTrue(pattern.startswith("*") and parameter.endswith(pattern[1:]))
                    self.assertEqual({p for p in params if pattern[1:] in p},
                                     {p for p, (other, _) in grouped.items() if other == pattern})

    def test_shipped_sends_are_one_search_each(self):
        types = automation.MixerTypes()
        text = automation.automation_description("Ke7k", types)
        self.assertIn("<Root>Parameters\\* Bus Send Level</Root><Name>*</Name>", text)
        self.assertNotIn("<Root>Parameters\\1 Bus Send Level</Root>", text)


if __name__ == "__main__":
    unittest.main()
