"""The meter-bridge lint finds what it is meant to find: freshly written areas
pass, and a map or status tree broken in a known way gives a finding naming
the fault."""

import io
import unittest
from contextlib import redirect_stdout

from content.test import WrittenAreasCase, lint_content, lint_meterbridge

AREAS = ("Mixer", "VirtualDesk", "PhysicalDesk", "status", "meterbridge")


class MeterBridgeLintTest(WrittenAreasCase):
    AREAS = AREAS

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            lint_meterbridge.meterbridge(lint)
        return [f for f in lint.findings if f.startswith(("meterbridge/", "status/"))]

    def assertFinding(self, *words):
        found = self.findings()
        self.assertTrue(any(all(word in finding for word in words) for finding in found), found)

    def test_the_written_areas_pass(self):
        self.assertEqual(self.findings(), [])

    def test_a_meter_the_strips_lack(self):
        self.edit(lint_meterbridge.MAP_FILE, "<Root>Meters\\Grm Meter</Root>", "<Root>Meters\\Gram Meter</Root>")
        self.assertFinding("'Meters\\Gram Meter' 'Value'", "does not resolve on")

    def test_a_root_that_finds_nothing_and_one_the_lint_cannot_follow(self):
        self.edit(lint_meterbridge.MAP_FILE, "Type=Master</Root>", "Type=Masters</Root>")
        self.edit(lint_meterbridge.MAP_FILE, "Mixer\\Channels\\*\\Attributes\\Type=Bus</Root>",
                  "Mixer\\Channels\\1</Root>")
        self.assertFinding("'VirtualDesk\\Strips\\*\\Attributes\\Type=Masters' finds nothing on Ke7k")
        self.assertFinding("'Mixer\\Channels\\1' is no search")

    def test_an_unknown_category_and_an_attribute_that_is_no_long(self):
        self.edit(lint_meterbridge.MAP_FILE, 'Category="Grm"', 'Category="Gain Reduction"')
        self.edit("Mixer/Parameters.xml",
                  "<Name>Switch</Name>\n    <Attributes>\n      <Attribute><Name>AudioValue</Name><Type>long</Type>",
                  "<Name>Switch</Name>\n    <Attributes>\n      <Attribute><Name>AudioValue</Name><Type>double</Type>")
        self.assertFinding("has the category 'Gain Reduction'")
        self.assertFinding("'AudioValue' of Ke7k '1' is a double, not a long")

    def test_a_missing_status_attribute(self):
        self.edit("status/Status_Ke1.xml", "<Name>Networkaddress</Name>", "<Name>NetworkAddress</Name>")
        self.assertFinding("status/Status_Ke1.xml", "Meterbridge\\Status\\Networkaddress")


if __name__ == "__main__":
    unittest.main()
