"""The core part of the content lint (system/Core against itself and the mixer).

Every type a core description names is defined in the file meant to define it
(function, parameter, meter-parameter, channel, patch-source, system-module,
I/O-interface, bus, effect, engine, processor and board types, the core
configurations); every parameter type has the attributes the core reads; and
every core configuration fits its model's mixer: its inputs are the mixer's
first inputs (all of them in the model's largest configuration), its outputs
are mixer masters and buses but one spare, every output but the spare has its
graphic equaliser, the dynamic equalisers and ZAZO groups are the mixer's, the
racks' engines are as many as the mixer's effect units, the buses are named
after mixer channels and their node counts and ranges stay within the mixer's
channels, and every processor holds an even number of channels.
"""

import re
import xml.etree.ElementTree as ElementTree

CONFIGURATIONS = {"Ke5k": ("Ke5k128ch48kHz", "Ke5k64ch96kHz"), "Ke7k": ("Ke7k128ch48kHz", "Ke7k64ch96kHz")}
PARAMETER_ATTRIBUTES = ("AudioValue", "Resolution", "Offset")
METER_ATTRIBUTES = ("AudioValue", "Type")
MONITORING = {"Monitoring A Left", "Monitoring A Right", "Monitoring B Left", "Monitoring B Right",
              "Monitoring HP Left", "Monitoring HP Right"}
UNUSED_EQ = "Unused Graphic Equalizer"


def configurations_of(model):
    return CONFIGURATIONS.get(model, (model,))


def attribute_value(template, name):
    found = template.attribute(name) if template else None
    return found[2] if found else None


def long_value(template, name):
    value = attribute_value(template, name)
    try:
        return int(value) if value is not None else None
    except ValueError:
        return None


class CoreLint:
    def __init__(self, lint):
        self.lint = lint
        self.fail = lint.fail

    def read_all(self):
        read = lambda name, collection, template: self.lint.read("Core", name, collection, template)
        self.parameters = read("Parameters.xml", "Parameters", "Parameter")
        self.patch_sources = read("PatchSources.xml", "PatchSources", "PatchSource")
        self.functions = read("Functions.xml", "Functions", "Function")
        self.engines = read("EffectEngines.xml", "EffectEngines", "EffectEngine")
        self.effects = read("Effects.xml", "Effects", "Effect")
        self.channels = read("Channels.xml", "Channels", "Channel")
        self.buses = read("Buses.xml", "Buses", "Bus")
        self.modules = read("SystemModules.xml", "SystemModules", "SystemModule")
        self.interfaces = read("IOInterfaces.xml", "IOInterfaces", "IOInterface")
        self.processors = read("Processors.xml", "Processors", "Processor")
        self.boards = read("Boards.xml", "Boards", "Board")
        self.configurations = read("DspCore.xml", "CoreConfigs", "CoreConfig")

    def references(self):
        refer = self.lint.refer
        for user in (self.functions, self.engines, self.buses, self.modules, self.interfaces):
            refer(user, "Parameters", self.parameters, "the parameter type")
        for user in (self.effects, self.channels, self.buses, self.modules, self.interfaces):
            refer(user, "PatchSources", self.patch_sources, "the patch-source type")
        refer(self.channels, "Functions", self.functions, "the function type")
        refer(self.effects, "Functions", self.functions, "the function type")
        refer(self.effects, "EffectEngines", self.engines, "the effect-engine type")
        refer(self.processors, "Channels", self.channels, "the channel type")
        refer(self.processors, "IOInterfaces", self.interfaces, "the I/O-interface type")
        refer(self.processors, "SystemModules", self.modules, "the system-module type")
        refer(self.processors, "Functions", self.functions, "the function type")
        refer(self.processors, "Buses", self.buses, "the bus type")
        refer(self.processors, "Effects", self.effects, "the effect type")
        refer(self.boards, "Processors", self.processors, "the processor type")
        refer(self.configurations, "Boards", self.boards, "the board type")
        for parameter in self.parameters.templates:
            for name in PARAMETER_ATTRIBUTES:
                if parameter.attribute(name) is None:
                    self.fail(f"Core/Parameters.xml: '{parameter.name}' has no attribute '{name}'")
            resolution = long_value(parameter, "Resolution")
            if resolution is None or not 1 <= resolution <= 32:
                self.fail(f"Core/Parameters.xml: '{parameter.name}' has the resolution {resolution}, not 1 to 32")
        for board in self.boards.templates:
            if long_value(board, "TaskCount") is None:
                self.fail(f"Core/Boards.xml: '{board.name}' has no TaskCount")
        self.meter_entries()

    def meter_entries(self):
        """Meter-parameter entries name meter types, parameter entries the others."""
        for area_file in ("Functions.xml", "IOInterfaces.xml"):
            path = f"{self.lint.system}/Core/{area_file}"
            try:
                root = ElementTree.parse(path).getroot()
            except (OSError, ElementTree.ParseError):
                continue  # reported by the reading above
            for template in root:
                for entries in template.findall("Parameters"):
                    for entry in entries:
                        kind = self.parameters.get(entry.findtext("Type", ""))
                        if kind is None:
                            continue
                        is_meter = kind.attribute("Type") is not None
                        if (entry.tag == "MeterParameter") != is_meter:
                            self.fail(f"Core/{area_file}: '{template.findtext('Name')}' lists "
                                      f"'{entry.findtext('Name')}' as a {entry.tag} of the type '{kind.name}'")

    # One configuration walked as the tree factory builds it ---------------------------------------------------
    def walk(self, selection):
        """{channels, buses, effects: [(name, type)]} of one configuration, or None."""
        configuration = self.configurations.get(selection)
        if configuration is None:
            return None
        found = {"channels": [], "buses": [], "effects": []}
        for _, board_type in configuration.entries("Boards"):
            for _, processor_type in (self.boards.get(board_type).entries("Processors")
                                      if self.boards.get(board_type) else []):
                processor = self.processors.get(processor_type)
                if processor is None:
                    continue
                channels = processor.entries("Channels")
                if len(channels) % 2:
                    self.fail(f"Core/Processors.xml: '{processor.name}' holds {len(channels)} channels, not pairs")
                found["channels"] += channels
                found["buses"] += processor.entries("Buses")
                found["effects"] += processor.entries("Effects")
        return found

    def models(self):
        wanted = {selection for model in self.lint.mixers.names() for selection in configurations_of(model)}
        have = set(self.configurations.names())
        for missing in sorted(wanted - have):
            self.fail(f"Core/DspCore.xml: no core configuration '{missing}'")
        for extra in sorted(have - wanted):
            self.fail(f"Core/DspCore.xml: the core configuration '{extra}' belongs to no model")
        for model in self.lint.mixers.templates:
            self.model(model)

    def model(self, model):
        kinds = {name: attribute_value(self.lint.channels.get(kind), "Type")
                 for name, kind in model.entries("Channels")}
        mixer_inputs = [name for name, kind in kinds.items() if kind == "Input"]
        mixer_outputs = {name for name, kind in kinds.items() if kind in ("Master", "Bus")}
        mixer_masters = {name for name, kind in kinds.items() if kind == "Master"}
        mixer_buses = [name for name, kind in kinds.items() if kind == "Bus"]
        mixer_effects = dict(model.entries("Effects"))
        largest = 0
        for selection in configurations_of(model.name):
            found = self.walk(selection)
            if found is None:
                continue
            where = f"Core: '{selection}' ({model.name})"
            inputs = [name for name, kind in found["channels"] if kind.startswith("Input")]
            largest = max(largest, len(inputs))
            if inputs != mixer_inputs[:len(inputs)]:
                self.fail(f"{where}: the input channels are not the mixer's first {len(inputs)} inputs")
            outputs = [name for name, kind in found["channels"] if kind.startswith("Master")]
            spares = [name for name in outputs if name not in mixer_outputs]
            if len(spares) != 1:
                self.fail(f"{where}: outputs that are no mixer master or bus: {spares} (one spare expected)")
            for master in sorted(mixer_masters - set(outputs)):
                self.fail(f"{where}: no core output for the mixer master '{master}'")
            monitoring = [name for name, kind in found["channels"] if kind.startswith("Monitoring")]
            if sorted(monitoring) != sorted(MONITORING):
                self.fail(f"{where}: monitoring channels {sorted(monitoring)}")
            self.effects_of(where, found["effects"], outputs, spares, mixer_effects)
            self.buses_of(where, found["buses"], kinds, mixer_inputs, mixer_buses, mixer_effects)
        if largest != len(mixer_inputs):
            self.fail(f"Core: the configurations of '{model.name}' use {largest} of the mixer's "
                      f"{len(mixer_inputs)} inputs")

    def effects_of(self, where, effects, outputs, spares, mixer_effects):
        by_type = {}
        for name, kind in effects:
            by_type.setdefault(kind, []).append(name)
        equalisers = set(by_type.get("GraphicEQ", []))
        for name in sorted(equalisers - {UNUSED_EQ}):
            if mixer_effects.get(name) != "GraphicEQ":
                self.fail(f"{where}: the graphic equaliser '{name}' is no mixer graphic equaliser")
        for output in outputs:
            if output not in spares and f"{output} Graphic Equalizer" not in equalisers:
                self.fail(f"{where}: the output '{output}' has no graphic equaliser")
        for kind in ("DynamicEQ", "ZAZO Group"):
            core = sorted(by_type.get(kind, []))
            mixer = sorted(name for name, mixer_kind in mixer_effects.items() if mixer_kind == kind)
            if core != mixer:
                self.fail(f"{where}: {kind} effects {core} differ from the mixer's {mixer}")
        engines = sum(len(self.effects.get(kind).entries("EffectEngines")) for _, kind in effects
                      if self.effects.get(kind))
        units = sum(1 for kind in mixer_effects.values() if kind == "Quorvane")
        if engines != units:
            self.fail(f"{where}: {engines} effect engines for the mixer's {units} effect units")

    def buses_of(self, where, buses, kinds, mixer_inputs, mixer_buses, mixer_effects):
        deqs = sum(1 for kind in mixer_effects.values() if kind == "DynamicEQ")
        limits = {"Input Channel Nodes To": len(mixer_inputs), "Bus Feed Nodes To": len(mixer_buses),
                  "Bus Feed Nodes To 2": len(mixer_buses), "Bus Gate SideChain Nodes To": len(mixer_buses)}
        exact = {"Input Channel Nodes": len(mixer_inputs), "Bus Feed Nodes": len(mixer_buses),
                 "DynamicEQ SideChain Nodes": deqs}
        for name, kind in buses:
            bus = self.buses.get(kind)
            if bus is None:
                continue
            for attribute, limit in limits.items():
                value = long_value(bus, attribute)
                if value is not None and value > limit:
                    self.fail(f"{where}: the bus '{name}' ({kind}) has '{attribute}' {value}, beyond the mixer's {limit}")
            for attribute, wanted in exact.items():
                value = long_value(bus, attribute)
                if value is not None and value != wanted:
                    self.fail(f"{where}: the bus '{name}' ({kind}) has '{attribute}' {value}, the mixer {wanted}")
            if "Stereo Matrix" in name or "Distributed Matrix Bus Collect" in name:
                number = re.match(r"\d+", name)
                if number and f"{number.group(0)} Bus" not in kinds:
                    self.fail(f"{where}: the bus '{name}' targets '{number.group(0)} Bus' that the mixer lacks")
            elif name not in kinds:
                self.fail(f"{where}: the bus '{name}' is named after no mixer channel")


def core(lint):
    """Runs the core checks on a Lint whose mixer() has run."""
    checks = CoreLint(lint)
    checks.read_all()
    checks.references()
    checks.models()
