"""The mapping lint finds what it is meant to find: mappings generated over the
mixer and a small core of one model pass, and each planted fault (a mixer name
the mixer lacks, a core name nobody maps, a mapped core parameter the core
function lacks, a stereo-matrix bus without its collect bus) gives a finding
naming it."""

import io
import os
import unittest
from contextlib import redirect_stdout

import content
from content.test import WrittenAreasCase, lint_mappings


def collection(root, template, items):
    """A description file: items are (name, {list element: [(name, type)]}, [(attribute, word, value)])."""
    lines = [f"<{root}>"]
    for name, lists, attributes in items:
        lines.append(f"<{template}><Name>{name}</Name>")
        for element, entries in lists.items():
            lines.append(f"<{element}>" + "".join(f"<E><Name>{n}</Name><Type>{t}</Type></E>" for n, t in entries) +
                         f"</{element}>")
        if attributes:
            lines.append("<Attributes>" + "".join(f"<Attribute><Name>{n}</Name><Type>{w}</Type><Value>{v}</Value>"
                                                  "</Attribute>" for n, w, v in attributes) + "</Attributes>")
        lines.append(f"</{template}>")
    return "\n".join(lines + [f"</{root}>"]) + "\n"


# One processor of a Di6 core: two inputs, a master, the monitoring pair, a
# stereo-matrix bus and its collect bus.
CORE = {
    "DspCore.xml": collection("CoreConfigs", "CoreConfig", [("Di6", {"Boards": [("0", "Board")]}, [])]),
    "Boards.xml": collection("Boards", "Board", [("Board", {"Processors": [("1", "P")]}, [])]),
    "Processors.xml": collection("Processors", "Processor", [("P", {
        "Channels": [("1", "In"), ("2", "In"), ("Monitoring A Left", "MonL"), ("Monitoring A Right", "MonR"),
                     ("Mix L", "Out"), ("65 Bus", "Out")],
        "Buses": [("1 Stereo Matrix", "SM"), ("1 Distributed Matrix Bus Collect", "Collect")]}, [])]),
    "Channels.xml": collection("Channels", "Channel", [
        ("In", {"Functions": [("Fader", "Fader"), ("InputChannelMeter", "InputChannelMeter")],
                "PatchSources": [("Input", "PatchSource"), ("After Fader", "PatchSource")]}, []),
        ("Out", {"Functions": [("Fader", "Fader"), ("Delay", "Delay")],
                 "PatchSources": [("After Fader", "PatchSource"), ("Master Out", "PatchSource")]}, []),
        ("MonL", {"Functions": [("Output A", "Output A")]}, []),
        ("MonR", {"Functions": [("Mon Meter A Right", "Mon Meter A Right")]}, [])]),
    "Functions.xml": collection("Functions", "Function", [
        ("Fader", {"Parameters": [("Mute", "BoolParameter"), ("Level", "GainValue")]}, []),
        ("Delay", {"Parameters": [("On/Off", "BoolParameter"), ("Time", "DelayTime")]}, []),
        ("InputChannelMeter", {"Parameters": [("Input", "MeterParameter"), ("Pre Fader Level", "MeterParameter")]},
         []),
        ("Output A", {"Parameters": [("Level", "GainValue")]}, []),
        ("Mon Meter A Right", {"Parameters": [("Meter", "MeterParameter")]}, [])]),
    "Buses.xml": collection("Buses", "Bus", [
        ("SM", {"PatchSources": [("Collect Out L Lo", "PatchSource")]}, [("Type", "string", "StereoMatrixMixLo")]),
        ("Collect", {"Parameters": [("Stereo Matrix L Lo", "SourceSelect")], "PatchSources": [
            ("Bus Out L", "PatchSource"), ("Bus Out R", "PatchSource")]},
         [("Type", "string", "DistributedMatrixBusCollect")])]),
    "Effects.xml": collection("Effects", "Effect", []),
    "SystemModules.xml": collection("SystemModules", "SystemModule", []),
}


class MappingLintTest(WrittenAreasCase):
    AREAS = ("Mixer",)

    @classmethod
    def write_more(cls, folder):
        core = os.path.join(folder, "Core")
        os.makedirs(core)
        for name, text in CORE.items():
            with open(os.path.join(core, name), "w", encoding="utf-8") as file:
                file.write(text)
        content.run("core_mappings", ["--core", core, core])

    def findings(self, unused=False):
        lint = lint_mappings.Lint(self.system)
        with redirect_stdout(io.StringIO()):
            lint.run()
            if unused:
                lint.unused()
        return lint.findings

    def test_generated_mappings_pass(self):
        self.assertEqual(self.findings(), [])

    def test_entries_no_core_name_meets_are_found(self):
        findings = "\n".join(self.findings(unused=True))
        self.assertIn("'InputChannelMeter' maps 'GRM Deesser' to Dynamics/Meter, but no model's core", findings)
        self.assertNotIn("'InputChannelMeter' maps 'Pre Fader Level'", findings)
        self.assertNotIn("'Limiter'", findings)  # no model's core has a limiter yet

    def test_planted_faults_are_found(self):
        self.edit("Core/Core2MixerMappings_Di6.xml", "<MixerParameter>Pre Fader Meter</MixerParameter>",
                  "<MixerParameter>PreFade Meter</MixerParameter>")
        self.edit("Core/Core2MixerMappings_Di6.xml", "<MixerChannel>Monitor</MixerChannel>",
                  "<MixerChannel>Monitor A</MixerChannel>")
        self.edit("Core/Processors.xml", '<E><Name>65 Bus</Name><Type>Out</Type></E>',
                  '<E><Name>65 Bus</Name><Type>Out</Type></E><E><Name>66 Bus</Name><Type>Out</Type></E>')
        self.edit("Core/Functions.xml", "<E><Name>Mute</Name><Type>BoolParameter</Type></E>", "")
        self.edit("Core/Core2CoreMapping_Di6.xml", "<CoreChannel>1 Stereo Matrix</CoreChannel>",
                  "<CoreChannel>2 Stereo Matrix</CoreChannel>")
        findings = "\n".join(self.findings())
        for expected in ("'InputChannelMeter' maps 'Pre Fader Level' to Fader/PreFade Meter",
                         "follows the mixer channel 'Monitor A', which the mixer lacks",
                         "the core names '66 Bus', which is no mixer channel and not listed",
                         "'Fader' maps the core parameter 'Mute'",
                         "the stereo-matrix bus '1 Stereo Matrix' has no collect bus",
                         "'2 Stereo Matrix' is no stereo-matrix bus of the Di6"):
            self.assertIn(expected, findings)


if __name__ == "__main__":
    unittest.main()
