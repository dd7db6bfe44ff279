"""The content lint finds what it is meant to find: the generated tree passes,
and a tree with one broken cross-file name gives a finding naming it."""

import io
import os
import unittest
from contextlib import redirect_stdout

from content.test import WrittenAreasCase, lint_content

# The areas the lint reads.
AREAS = ("Mixer", "VirtualDesk", "PhysicalDesk", "ControlMapping", "Core", "io", "gpio", "patch", "tables",
         "q47simulation", "status")
AREAS += ("ScreenLogic", "signaling", "cuelist")


# The lint's passes after the mixer's and the desks', which the others read, in the order the lint runs them.
PASSES = {
    "control mapping": lambda lint: lint.control_mapping(),
    "core": lint_content.lint_core.core,
    "tables": lambda lint: lint.tables(),
    "io": lint_content.lint_io.io,
    "patch": lint_content.lint_patch.patch,
    "q47": lint_content.lint_q47.q47,
    "selection": lint_content.lint_selection.selection,
    "labels": lint_content.lint_labels.labels,
    "channel grouping": lint_content.lint_channelgrouping.channelgrouping,
    "screen logic": lint_content.lint_screenlogic.screenlogic,
    "zazo": lint_content.lint_zazo.zazo,
    "solo": lint_content.lint_solo.solo,
    "matrix": lint_content.lint_mirakmatrix.mirakmatrix,
    "signaling": lambda lint: lint_content.lint_signaling.signaling(lint, lint.read_tables()),
    "user buttons": lint_content.lint_userbuttonsetup.userbuttonsetup,
    "cue list": lint_content.lint_cuelist.cuelist,
}


class LintTest(WrittenAreasCase):
    AREAS = AREAS

    def findings(self, passes=tuple(PASSES)):
        """The findings of the mixer's and the desks' passes and then of passes: a fault case runs the
        passes that read what it breaks, the generated tree every one."""
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            for name in PASSES:
                if name in passes:
                    PASSES[name](lint)
        return lint.findings

    def test_the_generated_tree_passes(self):
        self.assertEqual(self.findings(), [])

    def test_cases(self):
        # (file, old text, new text, words the finding holds), by the pass that finds the fault: the mixer's
        # and the desks' own, the control mapping's, the core's.
        self.assertCases([
            ("Mixer/Functions.xml", "<Type>FaderLevel</Type>", "<Type>FaderLevl</Type>", ("FaderLevl",)),
            ("Mixer/Channels.xml", "<Type>Dynamics Gate</Type>", "<Type>Dynamic Gate</Type>", ("Dynamic Gate",)),
            ("Mixer/Mixers.xml", "<Name>1 Bus</Name><Type>BusKex000</Type>",
             "<Name>1 Bus</Name><Type>BusKex00</Type>", ("BusKex00", "Channels.xml")),
            ("Mixer/Mixers.xml", "<Name>Ke1</Name>", "<Name>Ke1x</Name>", ("models",)),
            ("Mixer/Effects.xml", "<Value>Small Hall</Value>", "<Value>Tiny Hall</Value>", ("Tiny Hall",)),
            ("Mixer/Parameters.xml", "<Type>longarray</Type>", "<Type>float</Type>", ("float",)),
            ("VirtualDesk/Strips.xml", "<Name>MatrixKe1</Name>", "<Name>MatrixKE1</Name>",
             ("MatrixKe1", "VirtualDesk/Strips.xml")),
            ("VirtualDesk/Bays.xml", "<Name>Mute Group Master 3</Name><Type>Button</Type>",
             "<Name>Mute Group Master 9</Name><Type>Button</Type>", ("Mute Group Master 3",)),
            ("PhysicalDesk/Bays.xml", "<Type>SettingDefaultValue50</Type>", "<Type>SettingDefaultValue51</Type>",
             ("SettingDefaultValue51",)),
        ], passes=())
        self.assertCases([
            ("VirtualDesk/Bays.xml", "<Name>IsolateMappingMode</Name>", "<Name>IsolationMappingMode</Name>",
             ("IsolateMappingMode",)),
            ("PhysicalDesk/Strips.xml", "<Name>ISO</Name><Type>Button</Type>",
             "<Name>ISOLATE</Name><Type>Button</Type>", ("'ISO'",)),
            ("ControlMapping/buttonmappings.xml", "<Value>Iso</Value>", "<Value>Isolation</Value>",
             ("Isolation",)),
            ("ControlMapping/bays.xml", "<Name>Matrix</Name><Type>Dazedazo Matrix</Type>",
             "<Name>Master</Name><Type>Dazedazo Matrix</Type>", ("'Master'",)),
            ("ControlMapping/mappinggroups.xml", "<Value>Isolate</Value>", "<Value>Isolated</Value>",
             ("Isolated",)),
            ("ControlMapping/controlmappings.xml", "<Type>RovudivadoKe1</Type>", "<Type>RovudivadoKe2</Type>",
             ("RovudivadoKe2",)),
        ], passes=("control mapping",))
        self.assertCases([
            ("Core/Functions.xml", "<Type>ThresholdParameter</Type>", "<Type>ThresholdParam</Type>",
             ("ThresholdParam",)),
            ("Core/Functions.xml", "<Name>Input</Name><Type>MeterParameter</Type>",
             "<Name>Input</Name><Type>GainValue</Type>", ("as a MeterParameter",)),
            ("Core/Processors.xml", "<Name>96</Name><Type>Input PostFaderInsert</Type>",
             "<Name>97</Name><Type>Input PostFaderInsert</Type>", ("'Di6'", "first 96 inputs")),
            ("Core/Processors.xml", "<Channel><Name>Mix C</Name><Type>Master</Type></Channel>", "",
             ("not pairs",)),
            ("Core/Processors.xml", "<Name>5 Bus Graphic Equalizer</Name>", "<Name>5 Bus Graphic Equaliser</Name>",
             ("'5 Bus' has no graphic equaliser",)),
            ("Core/Buses.xml", "<Name>Input Channel Nodes To</Name><Type>long</Type><Value>96</Value>",
             "<Name>Input Channel Nodes To</Name><Type>long</Type><Value>97</Value>", ("beyond the mixer's 96",)),
            ("Core/Boards.xml", "<Processor><Name>3</Name><Type>3 DSP Ke1</Type></Processor>",
             "<Processor><Name>3</Name><Type>3 DSP Ke1x</Type></Processor>", ("3 DSP Ke1x",)),
            ("Core/DspCore.xml", "<Name>Ke1</Name>", "<Name>Ke1x</Name>", ("no core configuration 'Ke1'",)),
        ], passes=("core",))

    def test_selection_cases(self):
        # The status without "Selection Active"; a matrix strip without its select lamp.
        self.assertCases([
            ("status/Status.xml", "<Name>Selection Active</Name>", "<Name>Selection Busy</Name>",
             ("Status.xml", "Selection Active")),
        ], passes=("selection",))
        self.tearDown()
        self.setUp()
        path = os.path.join(self.system, "VirtualDesk", "Strips.xml")
        with open(path, encoding="utf-8") as file:
            text = file.read()
        start = text.index("<Name>Matrix</Name>")
        led = text.index("<Led><Name>Select</Name><Type>Led</Type></Led>", start)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text[:led] + text[led:].replace("<Led><Name>Select</Name><Type>Led</Type></Led>", "", 1))
        self.assertFinding("'Matrix'", "lacks the led 'Select'", passes=("selection",))

    def test_labels_cases(self):
        # A label the inputs lack, the receiver's label of another type, a master without "Width", the
        # status without the expanded mode.
        self.assertCases([
            ("Mixer/Functions.xml", "<Name>Short User</Name><Type>String</Type>",
             "<Name>Short Usr</Name><Type>String</Type>", ("'Input'", "Labels/Short User/Text")),
            ("Mixer/Functions.xml", "<Name>Corvel Label</Name><Type>LabelDontCopy</Type>",
             "<Name>Corvel Label</Name><Type>LongDontCopy</Type>", ("Input/Corvel Label/AudioValue",)),
            ("Mixer/Channels.xml", "<Value>1</Value></Attribute>\n      <Attribute><Name>Width</Name>",
             "<Value>1</Value></Attribute>\n      <Attribute><Name>Widths</Name>", ("'Master'", "'Width'")),
            ("status/Status.xml", "<Name>Expanded Stereo Busses Mode</Name>",
             "<Name>Expanded Stereo Buses Mode</Name>", ("Status.xml", "Expanded Stereo Busses Mode")),
        ], passes=("labels",))

    def test_matrix_pool_cases(self):
        # What the matrix pool reads by name, one name broken in each file.
        self.assertCases([
            ("Mixer/Channels.xml", "<Name>Assigned Bus Channel Name</Name>", "<Name>Assigned Bus Name</Name>",
             ("'Matrix'", "'Assigned Bus Channel Name'")),
            ("VirtualDesk/Bays.xml", "<Name>FollowMatrixSolo</Name>", "<Name>FollowMatrixSolos</Name>",
             ("'Dazedazo'", "'FollowMatrixSolo'")),
            ("status/Status.xml", "<Name>Active Matrix Label</Name>", "<Name>Active Matrix Labels</Name>",
             ("Status.xml", "'Solo/Active Matrix Label/Value'")),
            ("patch/ConsolePatches.xml", "<Name>Talkback Out</Name>", "<Name>Talkback Output</Name>",
             ("ConsolePatches.xml", "'Talkback Out'")),
        ], passes=("matrix",))

    def test_signaling_cases(self):
        # A target path that finds nothing, a virtual pin the pins lack, a parameter table and a function the tables lack, a
        # function the table offers and the file lacks, a list column of the status, a list key of the control bay.
        self.assertCases([
            ("signaling/Signaling.xml", "Leds\\F1\\", "Leds\\F9\\", ("'F KEY LED'", "Leds\\F9")),
            ("signaling/Signaling.xml", "Pin In %Parameter%", "Pin %Parameter%", ("'VIRTUAL GPI'", "Pin 1")),
            ("signaling/Signaling.xml", "<ParameterTable>Signaling Channel Parameters</ParameterTable>",
             "<ParameterTable>Signaling Channels</ParameterTable>", ("'Signaling Channels'",)),
            ("signaling/Signaling.xml", "<Name>UNDO SNAP</Name>", "<Name>UNDO SNAPSHOT</Name>",
             ("lacks the function 'UNDO SNAP'",)),
            ("status/Status.xml", "<Name>GPI Local I/O</Name>", "<Name>GPI Local IO</Name>",
             ("Status.xml", "GPIO/GPI Local I/O/CurrentSelection")),
            ("VirtualDesk/Bays.xml", "<Name>GPO Stagebox Down</Name>", "<Name>GPO Stagebox Dn</Name>",
             ("GPO Stagebox Down",)),
        ], passes=("signaling",))

    def test_user_button_setup_cases(self):
        # A row attribute of the status, a setup key of the physical control bay, a bus's short label.
        self.assertCases([
            ("status/Status.xml", "<Name>ASSIGN ROW 2 TACT Knob</Name>", "<Name>ASSIGN ROW 2 Knob</Name>",
             ("Status.xml", "ASSIGN ROW 2 TACT Knob")),
            ("PhysicalDesk/Bays.xml", "<Name>SETUP encoder mode</Name>", "<Name>SETUP ENCODER MODE</Name>",
             ("lacks the button 'SETUP encoder mode'",)),
            ("Mixer/Functions.xml", "<Name>Short User</Name>", "<Name>Short Usr</Name>",
             ("Labels/Short User/Text", "user-button")),
        ], passes=("user buttons",))

    def test_channel_grouping_cases(self):
        # A master missing, a master link key missing, a channel type without "Link Type".
        self.assertCases([
            ("Mixer/Mixers.xml", "<Name>Mix C</Name><Type>Master</Type>", "<Name>Mix Centre</Name><Type>Master</Type>",
             ("lacks the master 'Mix C'",)),
            ("VirtualDesk/Bays.xml", "<Name>Link GEQ MixC</Name>", "<Name>Link GEQ Mix C</Name>",
             ("lacks the button 'Link GEQ MixC'",)),
            ("Mixer/Channels.xml", "<Name>Link Type</Name>", "<Name>Link Kind</Name>",
             ("lacks the link attribute 'Link Type'",)),
        ], passes=("channel grouping",))

    def test_solo_cases(self):
        # The inputs' and VCAs' solo in place, a control bay's PFL LED, a band of the dynamic equaliser, a solo
        # status value.
        self.assertCases([
            ("Mixer/Functions.xml", "<Name>SIP On/Off</Name><Type>Switch</Type>",
             "<Name>SIP OnOff</Name><Type>Switch</Type>", ("'Input'", "Solo/SIP On/Off/AudioValue")),
            ("VirtualDesk/Bays.xml", "<Name>PFL</Name>", "<Name>PFL Key</Name>", ("lacks the led 'PFL'",)),
            ("Mixer/Functions.xml", "<Name>DEQ3 SC Solo</Name>", "<Name>DEQ3 SideChain Solo</Name>",
             ("'Ke7k' effect", "DynamicEQ/DEQ3 SC Solo/AudioValue")),
            ("status/Status.xml", "<Name>Input Solos Suspended</Name>", "<Name>Input Solo Suspended</Name>",
             ("Status.xml", "Solo/Input Solos Suspended/Value")),
        ], passes=("solo",))

    def test_screen_logic_cases(self):
        # A screen the table lacks, one of another bay type, an unknown area, a value nothing writes, a
        # condition and an indication path naming nothing, a bay type left without one of its areas.
        self.assertCases([
            ("ScreenLogic/MainMenu.xml", "<Screen>Menu - Main</Screen>", "<Screen>Menu - Mian</Screen>",
             ("'Menu - Mian'", "screen table")),
            ("ScreenLogic/DefaultDazedazo.xml", "<Screen>DefaultDazedazo</Screen>", "<Screen>Monitoring</Screen>",
             ("'Monitoring'", "'Dazedazo'")),
            ("ScreenLogic/Patch.xml", "<Area>TouchTopLeft</Area>", "<Area>TopLeft</Area>", ("area 'TopLeft'",)),
            ("ScreenLogic/MainMenu.xml", "<Value>Menu</Value>", "<Value>Menus</Value>", ("'Menus'", "nothing writes")),
            ("ScreenLogic/MainMenu.xml", "TouchTopLeftMode</Attribute>", "TouchTopLefMode</Attribute>",
             ("condition path", "TouchTopLefMode")),
            ("ScreenLogic/MainMenu.xml", "Configure Menu Selected</Attribute>", "Configure Menus Selected</Attribute>",
             ("indication path", "Configure Menus Selected")),
            ("ScreenLogic/LabelArea.xml", "<BayType>Dazedazo|DazedazoKe1</BayType>", "<BayType>Dazedazo</BayType>",
             ("'DazedazoKe1'", "'LabelControls'")),
        ], passes=("screen logic",))

    def test_control_mapping_cases(self):
        """What the control-mapping client would leave unmapped: one planted fault of each kind."""
        group_attribute = "<Attribute><Name>{}</Name><Type>string</Type><Value>{}</Value></Attribute>"
        cases = [
            # A bay type of the model's surface without control-mapping bay.
            ("ControlMapping/controlmappings.xml", "<Bay><Name>DazedazoKe1</Name><Type>DazedazoKe1</Type></Bay>", "",
             ("'Ke1' has no control-mapping bay for the bay type 'DazedazoKe1'",)),
            # A group control the physical strip lacks, and one the physical bay lacks.
            ("ControlMapping/mappinggroups.xml", "<Name>SOLO SEL</Name>", "<Name>SOLO SELECT</Name>",
             ("'SOLO SELECT'", "physical strip 'DazedazoChannelStrip' lacks")),
            ("ControlMapping/mappinggroups.xml", "<Name>SEL master</Name>", "<Name>SELECT master</Name>",
             ("'SELECT master'", "physical bay 'Rovudivado' lacks")),
            # A missing mapping key: one of a mode's "ModesToSet", and a mode's name.
            ("ControlMapping/buttons.xml", "<ButtonMapping><Name>Link 3</Name><Type>To Link3</Type></ButtonMapping>",
             "", ("has no mapping for the key 'Link 3'",)),
            ("ControlMapping/faders.xml", "<FaderMapping><Name>Level</Name>", "<FaderMapping><Name>Levels</Name>",
             ("'FADER'", "has no mapping for the key 'Level'")),
            # A "To" naming nothing: no such control, no control of that kind.
            ("ControlMapping/buttonmappings.xml", "<Value>Select</Value>", "<Value>Selected</Value>",
             ("to 'Selected' that the virtual strip", "lacks")),
            ("ControlMapping/fadermappings.xml", "<Value>Level</Value>", "<Value>Mute</Value>",
             ("the fader 'FADER' to 'Mute'",)),
            # An effect attribute the strip lacks.
            ("ControlMapping/knobmappings.xml", "<Name>To PanBal</Name>\n    <Attributes>\n",
             "<Name>To PanBal</Name>\n    <Attributes>\n      " +
             group_attribute.format("VirtualEffectAttribute", "NoSuchEffect") + "\n",
             ("VirtualEffectAttribute 'NoSuchEffect'", "'Input' lacks")),
            # "StripModeControl" without "ModeControl"; a group without current mode; a mode following an
            # attribute its group does not name.
            ("ControlMapping/mappinggroups.xml", group_attribute.format("ModeControl", "VCALampMappingMode"), "",
             ("StripModeControl without a ModeControl",)),
            ("ControlMapping/mappinggroups.xml", "<Name>InitialMappingMode</Name><Type>string</Type><Value>Follow<",
             "<Name>InitialMappingMode</Name><Type>string</Type><Value>Folow<", ("no current mode", "'Folow'")),
            ("ControlMapping/mappinggroups.xml", group_attribute.format("VirtualEffectControl", "SelectedVirtualEffect"),
             "", ("mode 'Effect' follows the VirtualEffectControl that the group lacks",)),
            # Attributes a group or mode names that the virtual bay or a bound virtual strip lacks.
            ("VirtualDesk/Bays.xml", "<Name>FaderMuteMode</Name>", "<Name>FaderMute</Name>",
             ("ModeControl 'FaderMuteMode' that the virtual bay 'Rovudivado' lacks",)),
            ("VirtualDesk/Bays.xml", "<Name>FaderHaloColour</Name>", "<Name>FaderHaloColor</Name>",
             ("SourceDestination 'FaderHaloColour'",)),
            ("VirtualDesk/Bays.xml", "<Name>SelectedVirtualBay</Name>", "<Name>SelectedBay</Name>",
             ("VirtualBayControl 'SelectedVirtualBay'",)),
            ("VirtualDesk/Strips.xml", "<Name>VCAStripModeControl</Name>", "<Name>VCAStripMode</Name>",
             ("StripModeControl 'VCAStripModeControl' that the virtual strip 'Input' lacks",)),
        ]
        self.assertCases(cases, passes=("control mapping",))

    def test_a_control_an_effect_lacks_is_a_finding(self):
        # The graphic equaliser loses its last touch-screen knob, which the "Effect" mode reaches.
        path = os.path.join(self.system, "VirtualDesk", "Strips.xml")
        with open(path, encoding="utf-8") as file:
            text = file.read()
        start = text.index("<Name>GraphicEQ</Name>")
        knob = "<Knob><Name>Tactronix Knob 16</Name><Type>DynamicKnob</Type></Knob>"
        at = text.index(knob, start)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text[:at] + text[at + len(knob):])
        self.assertFinding("to 'Tactronix Knob 16' that the effect 'GraphicEQ' lacks", passes=("control mapping",))

    def test_a_remap_naming_nothing_is_a_finding(self):
        self.edit("VirtualDesk/Buttons.xml", "<Value>Tactronix Button 1</Value>", "<Value>Tactronix Button 99</Value>")
        self.edit("VirtualDesk/Strips.xml", "<Name>Select</Name><Type>Button</Type>",
                  "<Name>Select</Name><Type>RemapButtonTactronix</Type>")
        self.assertFinding("'Select' remaps to 'Tactronix Button 99'", passes=("control mapping",))

    def test_table_cases(self):
        cases = [
            ("Core/Parameters.xml", "<Value>CoreGain</Value>", "<Value>CoreGian</Value>", ("CoreGian",)),
            ("Core/Parameters.xml", "<Value>1101</Value>", "<Value>1102</Value>", ("CoreGain", "1102")),
            ("tables/FxTables.xml", "<StringValue>RT60HallSize_8_20m</StringValue>",
             "<StringValue>RT60HallSize_8_02m</StringValue>", ("RT60HallSize_8_02m", "Small Hall")),
            ("tables/FxTables.xml", 'Name="Pong Delay"', 'Name="Ping Delay"', ("Pong Delay", "no slot table")),
            ("tables/FxTables.xml", 'Name="Effect Bypass"', 'Name="Effect Bypas"', ("Effect Bypass",)),
            ("tables/FxTables.xml", "<StringValue>Graphic EQ +15/-15</StringValue>",
             "<StringValue>Graphic EQ +12/-12</StringValue>", ("Effect Types", "Graphic EQ +15/-15")),
        ]
        self.assertCases(cases, passes=("tables",))

    def test_io_cases(self):
        cases = [
            ("io/IOPorts.xml", "<Name>Mic Gain</Name>\n        <Type>Double</Type>",
             "<Name>Mic Gain</Name>\n        <Type>Doubel</Type>", ("Doubel", "IOControls.xml")),
            ("io/IOControls.xml", "<Type>double</Type>", "<Type>Double</Type>", ("type word 'Double'",)),
            ("io/IOCards.xml", "<Name>MADI OUT</Name>", "<Name>MADI OUTPUT</Name>", ("MADI OUTPUT", "IOPorts.xml")),
            ("io/IOCards.xml", "<Type>LUMNET LINK</Type>", "<Type>LUMNET</Type>", ("'LUMNET LINK'",)),
            ("io/IOPorts.xml", "<Name>Gain</Name>", "<Name>Level</Name>", ("has no control 'Gain'",)),
            ("gpio/GPIOPorts.xml", "<Direction>Output</Direction>", "<Direction>output</Direction>",
             ("direction 'output'",)),
            ("gpio/GPIOCards.xml", "<Type>GPIO STAGEBOX</Type>", "<Type>GPIO STAGE BOX</Type>",
             ("'GPIO STAGEBOX'",)),
            ("gpio/GPIOVirtuals.xml", "<Name>VGPIO IN</Name>", "<Name>VGPIO INPUT</Name>", ("VGPIO INPUT",)),
            ("tables/tables.xml", "<Entry><ValueLong>79</ValueLong><StringValue>80</StringValue></Entry>", "",
             ("Signaling Assignable GPI", "80")),
        ]
        self.assertCases(cases, passes=("io",))

    def test_patch_cases(self):
        cases = [
            ("patch/ConsolePatch.xml", "<PossibleConnection>Insert Return</PossibleConnection>",
             "<PossibleConnection>Insert Retrun</PossibleConnection>", ("Insert Retrun",)),
            ("patch/ConsolePatches.xml", "<Name>Insert Send</Name><Type>Insert Send</Type>",
             "<Name>Insert Sends</Name><Type>Insert Send</Type>", ("Insert Sends", "Ke7k")),
            ("patch/ConsolePatches.xml", "<Name>Source 32</Name>", "<Name>Source 33</Name>", ("Source 33",)),
            ("patch/ConsolePatches.xml", "<Type>Bus Matrix Send</Type>", "<Type>Bus Matrix Sends</Type>",
             ("Bus Matrix Sends", "ConsolePatch.xml")),
            ("patch/PatchPools.xml", "<Type>TielineOutput</Type>", "<Type>TieLineOutput</Type>", ("TieLineOutput",)),
            ("patch/PatchPools.xml", "<DeviceName>3</DeviceName>", "<DeviceName>3 ES</DeviceName>",
             ("'3 ES'", "I/O card")),
            ("patch/PatchPoolEntries.xml", "Reverix Output\\RVX", "Reverix Outputs\\RVX", ("Reverix Outputs",)),
            ("patch/DefaultPatch_Ke7k.xml", "IP:LOC:MIC:A01<", "IP:LOC:MIC:A17<", ("IP:LOC:MIC:A17", "no port")),
            ("patch/DefaultPatch_Ke1.xml", "OP:LOC:LINE:C16", "OP:LOC:LINE:H16", ("OP:LOC:LINE:H16",)),
            ("patch/DefaultPatch_Ke1k.xml", "IP:LOC:MIC:A01<", "IP:LOC:MIC:A17<", ("IP:LOC:MIC:A01", "Ke1k default card port")),
            ("q47simulation/DefaultCardsFixed_Ta2.xml", "<Slot>6</Slot>", "<Slot>7</Slot>",
             ("patch/DefaultPatch_Ta2.xml", "'IP:LOC:AES:G01'")),
        ]
        self.assertCases(cases, passes=("patch",))

    def test_q47_cases(self):
        cases = [
            ("q47simulation/DefaultCardsFixed_Ke1.xml", "<Id>29</Id>", "<Id>4A</Id>", ("Id 4A", "does not describe")),
            ("q47simulation/Q47Cards.xml", "<Name>KE1 MIC</Name>", "<Name>KE1 MICRO</Name>",
             ("DefaultCardsFixed_Ke1.xml", "'KE1 MICRO'")),
            ("q47simulation/Q47Cards.xml", "<Id>29</Id>", "<Id>2H</Id>", ("'2H'",)),
            ("q47simulation/DefaultCardsFixed_Di6.xml", "<Address>5</Address>", "<Address>2</Address>",
             ("module 2", "local double slot 1 that carries it")),
            ("q47simulation/DefaultCardsFixed_Ta2.xml", "<Inputs>4</Inputs>", "<Inputs>0</Inputs>",
             ("slot 0 receives 0 Core Ids",)),
        ]
        self.assertCases(cases, passes=("q47",))

    def test_a_default_card_set_beyond_the_pool_is_a_finding(self):
        # The high-quality microphone card in slot 0 becomes a MADI card of 64 inputs.
        self.edit("q47simulation/DefaultCardsFixed_Ke5k.xml", "<Id>39</Id>", "<Id>18</Id>")
        self.edit("q47simulation/DefaultCardsFixed_Ke5k.xml", "<Inputs>16</Inputs>", "<Inputs>64</Inputs>")
        self.assertFinding("DefaultCardsFixed_Ke5k.xml: module 0", "216 inputs", "192 Core Ids", passes=("q47",))
        os.remove(os.path.join(self.system, "q47simulation", "DefaultCardsFixed_Di6.xml"))
        self.assertFinding("no default card set 'DefaultCardsFixed_Di6.xml'", passes=("q47",))

    def test_a_name_listed_twice_is_a_finding(self):
        self.edit("PhysicalDesk/Strips.xml", "<Name>PRE</Name>", "<Name>ISO</Name>")
        self.assertFinding("'ISO' twice", passes=())

    def test_zazo_cases(self):
        # A calibration that is no double, a group missing, a slot input missing, the snapshot-scope flag missing.
        self.assertCases([
            ("Mixer/Functions.xml", "<Name>Calibration</Name><Type>LevelDouble</Type>",
             "<Name>Calibration</Name><Type>Long</Type>", ("'Ke5k'", "ZAZO/Calibration/AudioValue (double)")),
            ("Mixer/Mixers.xml", "<Effect><Name>3 ZAZO Group</Name>", "<Effect><Name>3 ZAZO Groups</Name>",
             ("'Ke7k' has the ZAZO groups",)),
            ("Mixer/Functions.xml", "<Name>16 Inp</Name>", "<Name>16 Input</Name>", ("Effect Inputs/16 Inp/AudioValue",)),
            ("status/Status.xml", "<Name>Input MISC ZAZO</Name>", "<Name>Input MISC ZAZ0</Name>",
             ("Ke3k", "Input MISC ZAZO")),
        ], passes=("zazo",))


    def test_cuelist_cases(self):
        # An event of no kind, a type word the plug-in does not read, an attribute the model sets gone, a scope
        # flag the status lacks, a status group no flag carries, a scope channel without its flag, the GATE flag
        # shown to a model whose status has no such group, "Stored Cues" gone.
        self.assertCases([
            ("cuelist/Cues.xml", "<Type>GPO</Type>", "<Type>GPOut</Type>", ("'GPO'", "'GPOut'", "Events.xml")),
            ("cuelist/Events.xml", "<Name>CrossfadeTime</Name><Type>long</Type>",
             "<Name>CrossfadeTime</Name><Type>Long</Type>", ("'CrossfadeTime'", "'Long'")),
            ("cuelist/Cues.xml", "<Name>Comment</Name>", "<Name>Comments</Name>", ("'Cue'", "'Comment'")),
            ("cuelist/Cues.xml", "<Name>MIDITXEventNumbers</Name><Type>longarray</Type>",
             "<Name>MIDITXEventNumbers</Name><Type>stringarray</Type>", ("'MIDITXEventNumbers'",)),
            ("cuelist/Events.xml", "<Name>Snapshot</Name><Type>string</Type>",
             "<Name>SnapshotName</Name><Type>string</Type>", ("'Snapshot'", "lacks the string")),
            ("cuelist/Events.xml", "<Name>Input MISC ZAZO</Name>", "<Name>Input MISC ZAZ0</Name>",
             ("Ke1", "'Input MISC ZAZ0'", "Snapshot Scope lacks")),
            ("cuelist/Events.xml", "<Name>Effect FX 8</Name>", "<Name>Effect FX 9</Name>",
             ("'Effect FX 8'", "no scope flag")),
            ("cuelist/Events.xml", "<Name>Channel 128</Name>", "<Name>Channel 129</Name>",
             ("Ke7k", "'Channel 128'")),
            ("cuelist/Events.xml", "<Name>Channel Mix C</Name>", "<Name>Channel Mix Centre</Name>",
             ("'Channel Mix C'",)),
            ("cuelist/Events.xml", 'ProductName="Ke5k,Ke7k"', 'ProductName="Ke5k,Ke7k,Ta2"',
             ("Ta2", "'Bus Dynamics GATE'")),
            ("status/Status.xml", "<Name>Stored Cues</Name>", "<Name>Stored Cue</Name>",
             ("Stored Cues",)),
        ], passes=("cue list",))


class StripAssignmentLintTest(WrittenAreasCase):
    """The strip-assignment part: the written areas pass, and each broken
    name or path gives a finding naming it."""

    AREAS = ("Mixer", "VirtualDesk", "PhysicalDesk", "striplogic", "stripassignment")

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            lint_content.lint_stripassignment.stripassignment(lint)
        return lint.findings

    test_the_generated_tree_passes = LintTest.test_the_generated_tree_passes
    assertFinding = LintTest.assertFinding
    assertCases = LintTest.assertCases

    def test_cases(self):
        self.assertCases([
            # A page naming no bank of its group, on every model.
            ("stripassignment/stripassigns.xml", "<Name>Dazedazo USER 2</Name>", "<Name>Dazedazo USER 9</Name>",
             ("on Di6", "'Dazedazo USER 9' names no bank",)),
            # The five-page strips lose their fifth page key.
            ("VirtualDesk/Strips.xml", "<Name>K5 5</Name>", "<Name>K5 6</Name>",
             ("on Ke7k", "page key", "page button 5", "'Dazedazo 1' strip 1")),
            # The Ke7k's fourth channel tab is missing.
            ("stripassignment/stripassigns.xml", "Channel 4 Tab\\Attributes", "Channel 5 Tab\\Attributes",
             ("on Ke7k", "tab button", "Channel 5 Tab")),
            ("stripassignment/stripassigns.xml", '<TabButton ProductName="Ke5k,Ke7k">', '<TabButton ProductName="Ke5k">',
             ("on Ke7k", "'Dazedazo': 4 tab buttons for the 5 tabs")),
            ("VirtualDesk/Bays.xml", "<Name>K1 40</Name>", "<Name>K1 41</Name>", ("first source button",)),
            ("stripassignment/stripassigns.xml", "<MappingType>StripMapping</MappingType>",
             "<MappingType>StripMappings</MappingType>", ("MappingType 'StripMappings'",)),
            ("stripassignment/stripassigns_Ke1.xml", "<Baytype>DazedazoKe1</Baytype>", "<Baytype>Dazedazo</Baytype>",
             ("on Ke1", "no bay of the Bay Type 'Dazedazo'")),
            ("stripassignment/stripassigns.xml", "<Name>Rovudivado</Name>", "<Name>Rovudivado Encoders</Name>",
             ("on Di6", "'Rovudivado Encoders 1'",)),
            ("stripassignment/stripassigns.xml", "<StripType>%strip% Bus</StripType>",
             "<StripType>%strip% Buss</StripType>", ("'%strip% Buss' names no channel",)),
        ])


class MonitoringLintTest(WrittenAreasCase):
    """The monitoring and talkback part: the written areas pass, and each
    broken name or path gives a finding naming it."""

    AREAS = ("Mixer", "VirtualDesk", "PhysicalDesk", "patch", "status", "monitoring")

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            lint_content.lint_monitoring.monitoring(lint)
        return lint.findings

    test_the_generated_tree_passes = LintTest.test_the_generated_tree_passes
    assertFinding = LintTest.assertFinding
    assertCases = LintTest.assertCases

    def test_cases(self):
        self.assertCases([
            # A selector whose button the control bay lacks.
            ("monitoring/monitoring.xml", "<Name>USER B</Name><Interlock>0</Interlock>",
             "<Name>USER Z</Name><Interlock>0</Interlock>", ("'Rovudivado'", "'MonitorA USER Z'")),
            # An interlocked "USER A" forms "LCR+C+USER A", which the pool lacks.
            ("monitoring/monitoring.xml", "<Name>USER A</Name><Interlock>0</Interlock>",
             "<Name>USER A</Name><Interlock>1</Interlock>", ("'Monitor Sources'", "'LCR+USER A'")),
            ("monitoring/monitoring.xml", "<To>LR+C</To>", "<To>LR+CC</To>", ("no entry 'LR+CC'",)),
            ("monitoring/monitoring.xml", "<StudioName>MonitorA</StudioName>", "<StudioName>MonitorZ</StudioName>",
             ("follows 'MonitorZ'",)),
            ("monitoring/monitoring.xml", "Source Selection\\Attributes\\AudioValue",
             "Source Selections\\Attributes\\AudioValue", ("selection path", "names no long")),
            ("monitoring/monitoring.xml", "Source L\\Attributes\\Value", "Source L\\Attributes\\AudioValue",
             ("target path", "names no itemreference")),
            ("patch/PatchPoolEntries.xml", "<Name>Config</Name>", "<Name>Configured</Name>",
             ("user source", "'Config'")),
            ("Mixer/SystemModules.xml", "<Name>Assigned Busses</Name>", "<Name>Assigned Buses</Name>",
             ("'Generator/Assigned Busses/AudioValue'",)),
            ("Mixer/Functions.xml", "<Name>Osc On/Off</Name>", "<Name>Oscillator On/Off</Name>",
             ("'Talkback/Osc/Osc On/Off/AudioValue'",)),
            ("patch/ConsolePatches.xml", "<Name>Return Talkback Input</Name>", "<Name>Return Talkback In</Name>",
             ("'Return Talkback Input'", "patch mode")),
            ("status/Status.xml", "<Name>Mute Safe Assign</Name>", "<Name>Mute Safe Assigns</Name>",
             ("'Setup/Mute Safe Assign/Value'",)),
        ])


class MonitoringKeysLintTest(MonitoringLintTest):
    """The surface's way to the selector buttons: with the control mapping
    and the logic written, a selector no key presses, one without its lamp
    and one whose lamp no rule lights each give a finding."""

    AREAS = MonitoringLintTest.AREAS + ("ControlMapping", "logic")

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint.desks()
            lint.control_mapping()
            lint_content.lint_monitoring.monitoring(lint)
        return lint.findings

    def test_cases(self):
        self.assertCases([
            ("ControlMapping/buttonmappings.xml", "<Value>MonitorA C</Value>", "<Value>MonitorA CC</Value>",
             ("no key of 'Rovudivado'", "'MonitorA C'")),
            ("VirtualDesk/Bays.xml", "<Led><Name>MonitorB LR</Name><Type>Led</Type></Led>", "",
             ("lacks the lamp 'MonitorB LR'",)),
            ("ControlMapping/ledmappings.xml", "<Value>MonitorHP C</Value>", "<Value>MonitorHP CC</Value>",
             ("no lamp of", "'MonitorHP C'")),
            ("logic/VirtualBaysLogic.xml", "<Target>Leds\\MonitorHP USER B\\Attributes\\Value</Target>",
             "<Target>Leds\\MonitorHP USER BB\\Attributes\\Value</Target>",
             ("no rule of", "lights the selector 'MonitorHP USER B'")),
        ])


class AutomationLintTest(WrittenAreasCase):
    """The missed-hash files: the written ones pass; a list missing, a file for a model that reads none, an
    entry without its current path, one mapping a point the model still has and one mapping to a point it
    lacks each give a finding; an entry from a gone point to a console or default-patch point gives none."""

    AREAS = ("Mixer", "patch", "automation")
    FILE = "automation/MissedHash_Ke7k.xml"

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint_content.lint_automation.automation(lint)
        return lint.findings

    @staticmethod
    def entry(source, target):
        return f"<MissedHash><SourceHash>{source}</SourceHash><TargetHash>{target}</TargetHash></MissedHash>"

    def test_the_written_files_pass_and_good_entries_too(self):
        self.assertEqual(self.findings(), [])
        points = "Patch\\PatchPointTypes\\"
        self.edit(self.FILE, "<InputMissedHash/>",
                  "<InputMissedHash>" + self.entry(points + "Input Local\\PatchPoints\\IP:LOC:MIC:Z01",
                                                   points + "Input Local\\PatchPoints\\IP:LOC:MIC:A01") +
                  "</InputMissedHash>")
        self.edit(self.FILE, "<OutputMissedHash/>",
                  "<OutputMissedHash>" + self.entry(points + "Input1\\PatchPoints\\Input 1",
                                                    points + "Input1\\PatchPoints\\1") +
                  self.entry(points + "Reverix Input\\PatchPoints\\RVX 1|IN L",
                             points + "Reverix Input\\PatchPoints\\RVX 1|LEFT") +
                  "</OutputMissedHash>")
        self.assertEqual(self.findings(), [])

    def test_cases(self):
        points = "Patch\\PatchPointTypes\\Input Local\\PatchPoints\\"
        self.assertCases([
            (self.FILE, "<OutputMissedHash/>", "", ("MissedHash_Ke7k.xml", "no OutputMissedHash")),
            ("automation/MissedHash_Ke5k.xml", "<MissedHashes>", "<MissedHash>", ("MissedHash_Ke5k.xml", "cannot be read")),
            (self.FILE, "<InputMissedHash/>",
             "<InputMissedHash><MissedHash><SourceHash>x</SourceHash></MissedHash></InputMissedHash>",
             ("InputMissedHash has no TargetHash",)),
            (self.FILE, "<InputMissedHash/>",
             "<InputMissedHash>" + self.entry(points + "IP:LOC:MIC:A02", points + "IP:LOC:MIC:A01") +
             "</InputMissedHash>", ("IP:LOC:MIC:A02", "a point the Ke7k still has")),
            (self.FILE, "<OutputMissedHash/>",
             "<OutputMissedHash>" + self.entry(points + "IP:LOC:MIC:Z01", points + "IP:LOC:MIC:Z02") +
             "</OutputMissedHash>", ("IP:LOC:MIC:Z02", "no patch point of the Ke7k")),
        ])
        self.restore()
        with open(os.path.join(self.system, "automation", "MissedHash.xml"), "w", encoding="utf-8") as file:
            file.write("<MissedHashes><InputMissedHash/><OutputMissedHash/></MissedHashes>")
        self.assertFinding("automation/MissedHash.xml", "only the Ke5k and the Ke7k")

    def test_description_cases(self):
        """The description of the Ke7k: what the isolation client looks up gone, the current show moved, the
        cues' index dropped, a tree missing."""
        name = "AutomationDescription_Ke7k.xml"
        relative = f"automation/{name}"
        self.assertCases([
            (relative, "<GroupName>Trigger Button</GroupName>", "<GroupName>Trigger</GroupName>",
             (name, "no group 'Trigger Button'")),
            (relative, "<Name>Short User</Name>", "<Name>Short</Name>", (name, "'Busses'", "Labels / Short User")),
            (relative, "<Root>Functions\\Assign</Root><Name>Assign</Name>", "<Root>Functions\\Assign</Root>",
             (name, "'VCA Channels'", "Assign")),
            (relative, "<GroupName>Current Show</GroupName>", "<GroupName>Show</GroupName>",
             (name, "'Current Show' is not the last group")),
            (relative, "<Name>Index</Name>", "<Name>Number</Name>", (name, "holds no 'Index'")),
            (relative, "<Name>GlobalFilter</Name>", "<Name>Filter</Name>", (name, "the trees are")),
        ])
        # The show's five output pages, the first five in the file.
        self.restore()
        self.edit(relative, "<Name>OUTPUT FDR ASSN</Name>", "<Name>OUTPUT</Name>", count=5)
        self.assertFinding(name, "'Show' group 'StripLogic'", "OUTPUT FDR ASSN")


class SnapshotsLintTest(WrittenAreasCase):
    """The snapshot engine's settings: the written file passes; a level that is no automation tree, one
    listed twice, a cache of no snapshot and a trial count that is no number each give a finding."""

    AREAS = ("automation", "snapshots")
    FILE = "snapshots/Snapshots.xml"

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint_content.lint_snapshots.snapshots(lint)
        return lint.findings

    def test_cases(self):
        self.assertEqual(self.findings(), [])
        self.assertCases([
            (self.FILE, "<Name>CueList</Name>", "<Name>Cues</Name>", ("'Cues' is no automation tree of the Ke1",)),
            (self.FILE, "<Name>Show</Name>", "<Name>Config</Name>", ("'Config' is listed twice",)),
            (self.FILE, "<CacheSize>5</CacheSize>", "<CacheSize>0</CacheSize>", ("CacheSize of 'Snapshot'",)),
            (self.FILE, "<TrialCount>5</TrialCount>", "<TrialCount>x</TrialCount>", ("AccessViolation/TrialCount",)),
            (self.FILE, "<Snapshots>", "<Snapshot>", ("cannot be read",)),
        ])


class StaticAutomationLintTest(WrittenAreasCase):
    """The static automation's files: the written ones pass; a level that is no automation tree (and the
    Config level gone with it), a product mapped to no model, a level listed twice, a channel type of another
    spelling, a clipboard entry the libraries lack and a status attribute of the snapshot control gone each
    give a finding."""

    AREAS = ("Mixer", "automation", "clipboard", "staticautomation", "status")
    FOLDER = "staticautomation/"

    def findings(self):
        with redirect_stdout(io.StringIO()):
            lint = lint_content.Lint(self.system)
            lint.mixer()
            lint_content.lint_staticautomation.staticautomation(lint)
        return lint.findings

    def test_cases(self):
        self.assertEqual(self.findings(), [])
        directories, products, defaults = (self.FOLDER + name for name in
                                           ("Directories.xml", "ProductNameMap.xml", "DefaultValues.xml"))
        self.assertCases([
            (directories, "<Name>Config</Name>", "<Name>Configs</Name>", ("'Configs' is no automation tree",)),
            (directories, "<Name>Config</Name>", "<Name>Show</Name>", ("Config level has no Directory",)),
            (directories, "<Directory>Shows</Directory>", "<Directory>/Shows</Directory>", ("'Config'", "below")),
            (products, "<MapTo>Ke3k</MapTo>", "<MapTo>Ke3</MapTo>", ("MapTo 'Ke3' is no model",)),
            (products, "<Name>Ta2</Name>", "<Name>Ke1k</Name>", ("'Ke1k' is listed twice",)),
            (defaults, "<Name>Snapshot</Name>", "<Name>Show</Name>", ("'Show' is listed twice",)),
            (defaults, "<ChannelType>Input</ChannelType>", "<ChannelType>input</ChannelType>",
             ("ChannelType 'input'",)),
            (defaults, "InputChannelDefaultValues", "InputDefaults", ("clipboard entry 'InputDefaults'",)),
            (defaults, "<DefaultValues>", "<DefaultValue>", ("cannot be read",)),
            ("status/Status.xml", "<Name>Show Save In Progress</Name>", "<Name>Show Saving</Name>",
             ("lacks Show\\Show Save In Progress\\Value (Long)",)),
        ])


if __name__ == "__main__":
    unittest.main()
