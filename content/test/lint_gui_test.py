"""The GUI lint finds what it is meant to find: the freshly written sizes
file passes, and one broken in a known way gives a finding naming the fault."""

import io
import unittest
from contextlib import redirect_stdout

from content.test import WrittenAreasCase, lint_content, lint_gui


class GuiLintTest(WrittenAreasCase):
    AREAS = ("gui",)

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint_gui.gui(lint)
        return lint.findings

    def assertFinding(self, *words):
        found = self.findings()
        self.assertTrue(any(all(word in finding for word in words) for finding in found), found)

    def test_the_written_file_passes(self):
        self.assertEqual(self.findings(), [])

    def test_a_panel_one_model_lacks(self):
        self.edit(lint_gui.SIZES_FILE, 'ProductName="Ta2,Zo4,Di6"><Width>160', 'ProductName="Ta2,Zo4"><Width>160')
        self.assertFinding("'Navigation' has no Size for Di6")

    def test_a_missing_panel_a_bad_height_and_a_name_twice(self):
        self.edit(lint_gui.SIZES_FILE, "<Name>RovudivadoEmulationRight</Name>", "<Name>RovudivadoEmulationRigth</Name>")
        self.edit(lint_gui.SIZES_FILE, "<Height>805</Height>", "<Height>wide</Height>")
        self.edit(lint_gui.SIZES_FILE, "<Name>Navigation</Name>", "<Name>Tactronix</Name>")
        self.assertFinding("no panel 'RovudivadoEmulationRight' for Ke7k")
        self.assertFinding("'RovudivadoEmulationLeft' has no whole Height above 0 for Ke5k")
        self.assertFinding("'Tactronix' is named twice for Ke1")


if __name__ == "__main__":
    unittest.main()
