"""The encoder-row lint finds what it is meant to find: freshly written areas
pass, and a row file, a screen, the status or the control bay broken in a
known way gives a finding naming the fault."""

import io
import unittest
from contextlib import redirect_stdout

import content
from content.test import WrittenAreasCase, lint_content, lint_tcxencoderassign

AREAS = ("Mixer", "VirtualDesk", "PhysicalDesk", "status", "tcxEncoderAssign", "graphicalui")
ROWS, ROWS_KE1 = "tcxEncoderAssign/tcxEncoderassign.xml", "tcxEncoderAssign/tcxEncoderassign_Ke1.xml"


class EncoderRowLintTest(WrittenAreasCase):
    AREAS = AREAS

    @classmethod
    def write_more(cls, folder):
        content.run("graphicalui", ["Ke1", f"{folder}/graphicalui_Ke1"])

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            lint_tcxencoderassign.tcxencoderassign(lint)
        return lint.findings

    def test_the_written_areas_pass(self):
        self.assertEqual(self.findings(), [])

    def test_the_rows_and_the_screens(self):
        self.assertCases([
            # A bay the model does not have as a fader bay; a group the screen lacks; a screen of no fader bay.
            (ROWS, '<Bay ProductName="De2d">Bay 3</Bay>', '<Bay ProductName="De2d">Bay 7</Bay>',
             ("on De2d", "not the model's 2 fader bays")),
            (ROWS, "<ConditionalControlGroup>Conditional Controls 16</ConditionalControlGroup>",
             "<ConditionalControlGroup>Conditional Controls 17</ConditionalControlGroup>",
             ("'Lower TCX Encoder Assign'", "'Conditional Controls 17'", "lacks")),
            (ROWS_KE1, "<Screen>TactronixControlsScreenFastAssnAndFollow</Screen>", "<Screen>TactronixControls</Screen>",
             ("on Ke1", "'DazedazoKe1'")),
            # A first condition without a bus pan keeps its group out of the row.
            ("graphicalui/TactronixControlsScreen.xml", "\\2 Bus Pan\\", "\\2 Bus Send Level\\",
             ("'Lower TCX Encoder Assign'", "'Conditional Controls 2'", "no ' Bus Pan'")),
            ("tcxEncoderAssign/assignmodes.xml", "<Name>Lower TCX Encoder Assign</Name>",
             "<Name>Lower TCX Encoder</Name>", ("assignmodes.xml", "'Lower TCX Encoder' is no encoder row")),
        ])

    def test_what_the_modes_read(self):
        self.assertCases([
            # Default values missing, and too few of them for the groups and bays.
            ("status/Status.xml", "<Name>Default Mode Values</Name>", "<Name>Defaults</Name>",
             ("Status.xml on Di6", "Upper TCX Encoder Assign/Default Mode Values")),
            ("status/Status_Ke1.xml", '<InitialValues ProductName="Ke1">\n                <InitialValue>1</InitialValue>',
             '<InitialValues ProductName="Ke1">',
             ("Status_Ke1.xml on Ke1", "not one bus number for each of its 16 groups in 1 bays")),
            ("status/Status.xml", "<Name>Current Follow Solo</Name>", "<Name>Current Follow</Name>",
             ("Desk/Current Follow Solo/Value",)),
            ("VirtualDesk/Bays.xml", "<Name>Lower Fast Assign</Name>", "<Name>Lower FastAssign</Name>",
             ("control bay of Ke7k", "'Lower Fast Assign'")),
            ("Mixer/Functions.xml", "<Name>Fast Assign</Name>", "<Name>Fast Assignment</Name>",
             ("'Bus/Fast Assign/AudioValue'",)),
        ])


if __name__ == "__main__":
    unittest.main()
