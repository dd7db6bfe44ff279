"""Checks the names the shipped descriptions use across files.

    python3 -m content.test.lint_content SYSTEM_FOLDER

Reads system/Mixer, system/VirtualDesk, system/PhysicalDesk and
system/ControlMapping as the tree factory does and reports every name one
file uses that the file meant to define it lacks: function, parameter,
channel, effect and system-module types; the virtual strip templates the
mixer descriptions name; strip, bay, control and setting templates of both
desks; the bays, strips, mapping groups, modes, controls and mappings of the
control mapping, the desk controls and bay attributes they address (see
lint_controlmapping.py for what it refuses there); the
value tables the core parameter types name (each must exist and reach the
parameter's maximum core value) and the tables of the effect engines; and the
models, which must be the same twelve everywhere. Also refuses unknown type
words and a name listed twice in one list. system/Core is checked by
lint_core.py, against itself and the mixer; system/io and system/gpio by
lint_io.py; system/patch by lint_patch.py; system/meterbridge
(against the mixer, the virtual desk and the status) by lint_meterbridge.py; system/gui (the
emulation windows' panels of every model) by lint_gui.py; the select
keys and "Selection Active" by lint_selection.py; what the labels read by lint_labels.py; the masters, link
attributes and keys channel grouping looks up by lint_channelgrouping.py; system/ScreenLogic
against the desks, the state tables, the status and the screen table by lint_screenlogic.py; what strip
assignment reads (its paths on every model's bays and strips, the strip-logic banks of its pages) by
lint_stripassignment.py; what ZAZO looks up on its five models by lint_zazo.py; what the solo system looks up
by lint_solo.py; what the matrix pool reads by lint_mirakmatrix.py; what monitoring and talkback read by
lint_monitoring.py; the GPIO ports' functions, tables, status and keys by lint_signaling.py; what the user-button
setup reads by lint_userbuttonsetup.py; the encoder rows' bays, screens, groups, bus pans, status and keys by
lint_tcxencoderassign.py; the cue list's descriptions against the status and the scope channels by
lint_cuelist.py; the missed-hash files of system/automation (against the patch points of each model)
by lint_automation.py; the snapshot engine's levels (each a tree of every model's automation) by
lint_snapshots.py; the level folders, product names and default values of the static automation by
lint_staticautomation.py. Exit status 1 on any finding.
"""

import glob
import os
import sys
import xml.etree.ElementTree as ElementTree

from content import descriptions
from content.test import lint_screenlogic, read_once
from content.test import (lint_channelgrouping, lint_controlmapping, lint_core, lint_io, lint_labels,
                          lint_meterbridge, lint_patch, lint_q47, lint_selection)
from content.test import lint_stripassignment
from content.test import lint_zazo
from content.test import lint_solo
from content.test import lint_mirakmatrix
from content.test import lint_monitoring
from content.test import lint_signaling
from content.test import lint_userbuttonsetup
from content.test import lint_tcxencoderassign
from content.test import lint_gui
from content.test import lint_cuelist
from content.test import lint_automation
from content.test import lint_snapshots
from content.test import lint_staticautomation

MODELS = {"Ke7k", "Ta6r", "Di6", "Ke5k", "Ze4v", "Zo4", "Ke3k", "De2d", "Ke1k", "Ru2r", "Ta2", "Ke1"}
TYPE_WORDS = {"double", "long", "string", "doublearray", "longarray", "stringarray", "itemreference",
              "itemreferencearray"}
CHANNEL_KINDS = {"Input", "Bus", "Master", "Matrix", "VCA", "Monitor", "Solo Bus"}
# (control list element, control file, template element, mapping list, mapping file, mapping element)
KINDS = (("Buttons", "Button"), ("Leds", "Led"), ("LedRings", "LedRing"), ("Knobs", "Knob"), ("Faders", "Fader"),
         ("Motors", "Motor"), ("Touches", "Touch"), ("FaderHalos", "FaderHalo"), ("Meters", "Meter"),
         ("Displays", "Display"))


class Lint:
    def __init__(self, system):
        self.system = system
        self.findings = []

    def fail(self, text):
        self.findings.append(text)

    def read(self, area, name, collection, template):
        path = os.path.join(self.system, area, name)
        try:
            read, findings = read_once(path, (collection, template),
                                       lambda: self.read_file(path, area, name, collection, template))
        except (OSError, descriptions.TableError, Exception) as error:  # a missing or broken file
            self.fail(f"{area}/{name}: cannot be read: {error}")
            return descriptions.Collection(collection, template)
        self.findings += findings
        return read

    @staticmethod
    def read_file(path, area, name, collection, template):
        """The file's templates and the findings of the file on its own."""
        read = descriptions.read_description(path, collection, template)
        findings = []
        fail = findings.append
        seen = set()
        for item in read.templates:
            if item.name in seen:
                fail(f"{area}/{name}: template '{item.name}' defined twice")
            seen.add(item.name)
            for list_element, _, entries in item.lists:
                names = [entry[0] for entry in entries]
                for twice in sorted({n for n in names if names.count(n) > 1}):
                    fail(f"{area}/{name}: '{item.name}' lists '{twice}' twice in {list_element}")
            attributes = [a[0] for a in item.attributes]
            for twice in sorted({n for n in attributes if attributes.count(n) > 1}):
                fail(f"{area}/{name}: '{item.name}' has the attribute '{twice}' twice")
            for attribute, word, _ in item.attributes:
                if word.lower() not in TYPE_WORDS:
                    fail(f"{area}/{name}: '{item.name}' attribute '{attribute}' has the type word '{word}'")
        read.file = f"{area}/{name}"
        return read, findings

    def refer(self, user, list_element, target, what):
        """Every entry of the list in every template of user names a template of target."""
        names = set(target.names())
        for item in user.templates:
            for name, type_name in item.entries(list_element):
                if type_name not in names:
                    self.fail(f"{user.file}: '{item.name}' {list_element} '{name}' names {what} '{type_name}' "
                              f"that {target.file} does not define")

    # The mixer --------------------------------------------------------------------------------------------------
    def mixer(self):
        m = "Mixer"
        self.parameters = self.read(m, "Parameters.xml", "Parameters", "Parameter")
        self.functions = self.read(m, "Functions.xml", "Functions", "Function")
        self.channels = self.read(m, "Channels.xml", "Channels", "Channel")
        self.modules = self.read(m, "SystemModules.xml", "SystemModules", "SystemModule")
        self.effects = self.read(m, "Effects.xml", "Effects", "Effect")
        self.mixers = self.read(m, "Mixers.xml", "Mixers", "Mixer")
        self.refer(self.functions, "Parameters", self.parameters, "the parameter type")
        self.refer(self.modules, "Parameters", self.parameters, "the parameter type")
        self.refer(self.channels, "Functions", self.functions, "the function type")
        self.refer(self.effects, "Functions", self.functions, "the function type")
        self.refer(self.mixers, "Channels", self.channels, "the channel type")
        self.refer(self.mixers, "SystemModules", self.modules, "the system module")
        self.refer(self.mixers, "Effects", self.effects, "the effect type")
        if set(self.mixers.names()) != MODELS:
            self.fail(f"Mixer/Mixers.xml: models {sorted(self.mixers.names())}, expected {sorted(MODELS)}")
        for channel in self.channels.templates:
            kind = channel.attribute("Type")
            if kind is None or kind[2] not in CHANNEL_KINDS:
                self.fail(f"Mixer/Channels.xml: '{channel.name}' has no channel kind in its attribute Type")
        for effect in self.effects.templates:
            algorithm = effect.attribute("Algorithm")
            if algorithm is not None and algorithm[2] not in [f[0] for f in effect.entries("Functions")]:
                self.fail(f"Mixer/Effects.xml: '{effect.name}' starts with the algorithm '{algorithm[2]}' "
                          "that is none of its functions")

    # The two desks ----------------------------------------------------------------------------------------------
    def desk(self, area, strips_element, strip_element, bays_element, bay_element, settings):
        controls = {kind: self.read(area, f"{kind}.xml", kind, element) for kind, element in KINDS}
        strips = self.read(area, "Strips.xml", strips_element, strip_element)
        bays = self.read(area, "Bays.xml", bays_element, bay_element)
        for kind, _ in KINDS:
            self.refer(strips, kind, controls[kind], "the control template")
            self.refer(bays, kind, controls[kind], "the control template")
        self.refer(bays, "Strips", strips, "the strip template")
        if settings:
            setting_templates = self.read(area, "Settings.xml", "Settings", "Setting")
            self.refer(bays, "Settings", setting_templates, "the setting template")
        return controls, strips, bays

    def desks(self):
        self.pcontrols, self.pstrips, self.pbays = self.desk("PhysicalDesk", "Strips", "Strip", "Bays", "Bay", True)
        self.vcontrols, self.vstrips, self.vbays = self.desk("VirtualDesk", "VirtualStrips", "VirtualStrip",
                                                             "VirtualBays", "VirtualBay", False)
        if set(self.pbays.names()) != set(self.vbays.names()):
            self.fail(f"VirtualDesk/Bays.xml: bay templates {sorted(self.vbays.names())} differ from the physical "
                      f"ones {sorted(self.pbays.names())}")
        strip_names = set(self.vstrips.names())
        for model in self.mixers.templates:
            for list_element in ("Channels", "Effects"):
                for name, type_name in model.entries(list_element):
                    if type_name not in strip_names:
                        self.fail(f"Mixer/Mixers.xml: '{model.name}' {list_element} '{name}' has the type "
                                  f"'{type_name}' that VirtualDesk/Strips.xml does not define")
        for strip in self.vstrips.templates:
            for attribute in ("Type", "VirtualStripType"):
                if strip.attribute(attribute) is None or not strip.attribute(attribute)[2]:
                    self.fail(f"VirtualDesk/Strips.xml: '{strip.name}' has no value for '{attribute}'")
        module = self.modules.get("Mute Groups")
        masters = [name for name, _ in module.entries("Parameters")] if module else []
        for bay in self.vbays.templates:
            if "Rovudivado" not in bay.name:
                continue
            for kind in ("Buttons", "Leds"):
                have = {name for name, _ in bay.entries(kind)}
                for master in masters:
                    if master not in have:
                        self.fail(f"VirtualDesk/Bays.xml: control bay '{bay.name}' lacks the {kind[:-1].lower()} "
                                  f"'{master}' of the mixer's mute groups")

    # The control mapping ----------------------------------------------------------------------------------------
    def control_mapping(self):
        self.cmapping = lint_controlmapping.control_mapping(self, MODELS, descriptions_tokens)

    # The value tables --------------------------------------------------------------------------------------------
    # Tables the core and its buses and effect engines look up by a fixed name.
    FIXED_TABLES = ("Gain", "panDb", "Effect Types", "Effect Parameter", "Effect Bypass", "Mix Wet")
    EFFECT_SLOTS = 12

    def read_tables(self):
        """{name: [(value text, string value)]} of every table of the tables folder; a later file's table
        replaces an earlier one of the same name, as the Tables service reads them."""
        tables = {}
        for path in sorted(glob.glob(os.path.join(self.system, "tables", "*.xml"))):
            try:
                root = ElementTree.parse(path).getroot()
            except ElementTree.ParseError as error:
                self.fail(f"tables/{os.path.basename(path)}: cannot be read: {error}")
                continue
            for table in root.findall("Table"):
                entries = [(entry.findtext("ValueLong") or entry.findtext("ValueDouble"), entry.findtext("StringValue"))
                           for entry in table.findall("Entry")]
                if table.find("From") is not None:
                    first, last = int(table.findtext("From/Value")), int(table.findtext("To/Value"))
                    entries += [(str(v), None) for v in range(first, last + 1, int(table.findtext("Step")))]
                if table.get("maxIndex") is not None:
                    entries = entries[:int(table.get("maxIndex")) + 1]
                tables[table.get("Name")] = entries
        return tables

    def tables(self):
        tables = self.read_tables()
        for name in self.FIXED_TABLES:
            if name not in tables:
                self.fail(f"tables: the table '{name}' is missing")
        core_parameters = os.path.join(self.system, "Core", "Parameters.xml")
        if os.path.exists(core_parameters):
            for parameter in self.read("Core", "Parameters.xml", "Parameters", "Parameter").templates:
                table = parameter.attribute("Table")
                if table is None or not table[2]:
                    continue
                if table[2] not in tables:
                    self.fail(f"Core/Parameters.xml: '{parameter.name}' names the table '{table[2]}' that the "
                              "tables folder lacks")
                    continue
                # Meter parameters never convert through their table; the others reach its index Maximum.
                maximum = parameter.attribute("Maximum")
                if parameter.attribute("Type") is None and maximum is not None and maximum[2] and \
                        len(tables[table[2]]) <= int(maximum[2]):
                    self.fail(f"tables: '{table[2]}' has {len(tables[table[2]])} entries, too few for the core "
                              f"values up to {maximum[2]} of '{parameter.name}'")
        # Every effect function that carries an effect identifier gets it from "Effect Types", by its name.
        kinds = {text for _, text in tables.get("Effect Types", [])}
        for effect in self.effects.templates:
            for name, function_type in effect.entries("Functions"):
                function = self.functions.get(function_type)
                if function and "Effect ID" in [n for n, _ in function.entries("Parameters")] and name not in kinds:
                    self.fail(f"tables: 'Effect Types' lacks '{name}' of the effect '{effect.name}'")
        unit = self.effects.get("Quorvane")
        for algorithm, function_type in (unit.entries("Functions") if unit else []):
            if not function_type.startswith("FX ") or algorithm == "Tap Tempo":
                continue
            if algorithm not in tables:
                self.fail(f"tables: the algorithm '{algorithm}' has no slot table")
                continue
            function = self.functions.get(function_type)
            parameters = [name for name, _ in function.entries("Parameters")] if function else []
            slots = tables[algorithm]
            if len(slots) > min(self.EFFECT_SLOTS, len(parameters)):
                self.fail(f"tables: '{algorithm}' has {len(slots)} slots for the {len(parameters)} parameters of "
                          f"'{function_type}' and the engine's {self.EFFECT_SLOTS} slots")
            for index, (_, conversion) in enumerate(slots):
                if conversion and conversion not in tables:
                    self.fail(f"tables: slot {index} of '{algorithm}' names the table '{conversion}' that the "
                              "tables folder lacks")


def descriptions_tokens(text):
    return [token for token in text.replace("{", "|").replace("}", "|").split("|") if token]


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    lint = Lint(arguments[0])
    lint.mixer()
    lint.desks()
    lint.control_mapping()
    lint_core.core(lint)
    lint.tables()
    lint_io.io(lint)
    lint_patch.patch(lint)
    lint_q47.q47(lint)
    lint_meterbridge.meterbridge(lint)
    lint_gui.gui(lint)
    lint_selection.selection(lint)
    lint_labels.labels(lint)
    lint_channelgrouping.channelgrouping(lint)
    lint_screenlogic.screenlogic(lint)
    lint_stripassignment.stripassignment(lint)
    lint_zazo.zazo(lint)
    lint_solo.solo(lint)
    lint_mirakmatrix.mirakmatrix(lint)
    lint_monitoring.monitoring(lint)
    lint_signaling.signaling(lint, lint.read_tables())
    lint_userbuttonsetup.userbuttonsetup(lint)
    lint_tcxencoderassign.tcxencoderassign(lint)
    lint_cuelist.cuelist(lint)
    lint_automation.automation(lint)
    lint_snapshots.snapshots(lint)
    lint_staticautomation.staticautomation(lint)
    for finding in lint.findings:
        print(finding)
    if lint.findings:
        print(f"{len(lint.findings)} finding(s)")
        return 1
    print("content lint: no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
