"""Checks the two core mappings of every model against the mixer and the core.

    python3 -m content.test.lint_mappings SYSTEM_FOLDER

Per model, in system/Core/Core2MixerMappings_<model>.xml: every mixer channel
a channel mapping names is a channel of that model's mixer; every mixer
function, parameter and attribute a parameter mapping names exists in a mixer
channel, effect or system module of that model, as the table's kind says. When
the core descriptions are there (DspCore.xml, Boards.xml, Processors.xml,
Channels.xml, Functions.xml, Buses.xml, Effects.xml, SystemModules.xml), also:
every core channel and bus the mixer has no channel of is listed (with the leg
names the stereo-matrix and collect buses ask for); every core channel's
mapped mixer channel has what the tables of its functions and patch sources
name for it; no entry names a core parameter, meter or patch source that the
core functions of its table lack; and in Core2CoreMapping_<model>.xml every
stereo-matrix bus pairs with a collect bus the model has, over patch sources
and collect parameters its bus types have. Exit status 1 on any finding.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from content import core_mappings as gm
from content import descriptions

MIXER_FILES = {"Parameters.xml": ("Parameters", "Parameter"), "Functions.xml": ("Functions", "Function"),
               "Channels.xml": ("Channels", "Channel"), "SystemModules.xml": ("SystemModules", "SystemModule"),
               "Effects.xml": ("Effects", "Effect"), "Mixers.xml": ("Mixers", "Mixer")}
PATCH_TABLES = {"ChannelPatchSources": "channel", "EffectPatchSources": "effect",
                "SystemModulePatchSources": "module"}


def read_mapping(path):
    """(channel rows, {table: [(core, function, parameter, attribute or None)]})."""
    root = ElementTree.parse(path).getroot()
    rows = [(m.findtext("CoreChannel", ""), m.findtext("MixerChannel", ""))
            for m in root.find("ChannelMappings").findall("ChannelMapping")]
    tables = {}
    for section in root.findall("ParameterMappings"):
        entries = tables.setdefault(section.findtext("CoreFunction", ""), [])
        for m in section.findall("ParameterMapping"):
            attribute = m.find("MixerAttribute")
            entries.append((m.findtext("CoreParameter", ""), m.findtext("MixerFunction", ""),
                            m.findtext("MixerParameter", ""), attribute.text or "" if attribute is not None else None))
    return rows, tables


def read_collect_mapping(path):
    root = ElementTree.parse(path).getroot()
    rows = [(m.findtext("CoreChannel", ""), m.findtext("CoreCollectNode", ""))
            for m in root.find("ChannelMappings").findall("ChannelMapping")]
    entries = [(m.findtext("CoreParameter", ""), m.findtext("CollectParameter", ""))
               for s in root.findall("ParameterMappings") for m in s.findall("ParameterMapping")]
    return rows, entries


class Lint:
    def __init__(self, system):
        self.system = system
        self.findings = []
        self.carried = None
        self.used_tables = set()

    def fail(self, text):
        self.findings.append(text)

    def run(self):
        mixer_folder = os.path.join(self.system, "Mixer")
        try:
            files = {name: descriptions.read_description(os.path.join(mixer_folder, name), *elements)
                     for name, elements in MIXER_FILES.items()}
        except (OSError, ElementTree.ParseError, descriptions.TableError) as error:
            self.fail(f"Mixer: cannot be read: {error}")
            return
        mixers = gm.mixer_models(files)
        scopes = {table.name: table.scope for table in gm.read_tables()}
        scopes.update(PATCH_TABLES)
        folder = os.path.join(self.system, "Core")
        core = gm.read_core(folder)
        cores = gm.core_models(core, mixers) if core else None
        types = gm.CoreTypes(core) if core else None
        self.carried = set() if cores is not None else None
        for model, mixer in mixers.items():
            where = f"Core/{gm.MIXER_FILE}_{model}.xml"
            try:
                rows, tables = read_mapping(os.path.join(folder, f"{gm.MIXER_FILE}_{model}.xml"))
            except (OSError, ElementTree.ParseError, AttributeError) as error:
                self.fail(f"{where}: cannot be read: {error}")
                continue
            self.mixer_names(where, mixer, rows, tables, scopes)
            if cores is not None:
                self.core_names(where, model, mixer, cores[model], types, dict(rows), tables)
                self.collects(model, cores[model], types)
                for table, entries in tables.items():
                    self.carried.update((table, entry[0]) for entry in entries)

    def unused(self):
        """Once the core is known: every entry of a table whose core function
        some model has reaches some model, else a mixer parameter it names
        meets no core parameter. (A table of a core function no model has
        waits for one.)"""
        if self.carried is None:
            return
        for table in gm.read_tables():
            if table.name not in self.used_tables:
                continue
            for entry in table.entries:
                if (table.name, entry[0]) not in self.carried:
                    self.fail(f"plugins/core/config/mappings.txt: '{table.name}' maps '{entry[0]}' to "
                              f"{entry[1]}/{entry[2]}, but no model's core has that core name there")

    def mixer_names(self, where, mixer, rows, tables, scopes):
        seen = set()
        for core_name, mixer_name in rows:
            if core_name in seen:
                self.fail(f"{where}: the core channel '{core_name}' is listed twice")
            seen.add(core_name)
            if mixer_name and mixer_name not in mixer.channels:
                self.fail(f"{where}: '{core_name}' follows the mixer channel '{mixer_name}', which the mixer lacks")
        for table, entries in tables.items():
            scope = scopes.get(table)
            if scope is None:
                self.fail(f"{where}: the table '{table}' is none of the tables of the core mapping")
                continue
            for entry in entries:
                if not mixer.uses(scope, entry):
                    self.fail(f"{where}: '{table}' maps '{entry[0]}' to {entry[1]}/{entry[2]}"
                              f"{'/' + entry[3] if entry[3] else ''}, which no mixer {scope} of the model has")

    def core_names(self, where, model, mixer, core_model, types, listed, tables):
        # Every core channel and bus that is no mixer channel is listed, and so
        # are the leg names its bus asks for.
        asked = []
        for name in list(core_model.channels) + list(core_model.buses):
            if name not in mixer.channels:
                asked.append(name)
            if gm.is_collect(name) and ("Solo" in name or "Master LR" in name):
                asked.append(name + " R")
            if gm.is_stereo_matrix(name) and "NoCollect" in name:
                asked += [name + " L", name + " R"]
        for name in asked:
            if name not in listed:
                self.fail(f"{where}: the core names '{name}', which is no mixer channel and not listed")

        # What a core channel's functions and patch sources meet in its mixer channel.
        for name, kind in core_model.channels.items():
            target = listed.get(name, name)
            channel_type = types.channel_types.get(kind)
            item = mixer.channels.get(target)
            if item is None:
                continue
            for function, function_type in types.lists(channel_type, "Functions"):
                own = types.function_parameters.get(function_type, set())
                for entry in tables.get(function, []):
                    if entry[0] in own and not item.has(*entry[1:]):
                        self.fail(f"{where}: core channel '{name}' ({kind}) follows '{target}', whose mixer channel "
                                  f"lacks {entry[1]}/{entry[2]} that '{function}' maps '{entry[0]}' to")
            sources = {n for n, _ in types.lists(channel_type, "PatchSources")}
            for entry in tables.get("ChannelPatchSources", []):
                if entry[0] in sources and not item.has(*entry[1:]):
                    self.fail(f"{where}: core channel '{name}' ({kind}) follows '{target}', whose mixer channel "
                              f"lacks {entry[1]}/{entry[2]} for its patch source '{entry[0]}'")
        # What a bus's patch sources meet in the mixer channels they publish into.
        def mapped(core_name):
            return listed.get(core_name, core_name if core_name in mixer.channels else "")

        for name, kind in core_model.buses.items():
            sources = [n for n, _ in types.lists(types.bus_types.get(kind), "PatchSources")]
            if gm.is_collect(name):
                targets = {"Bus Out L": mapped(name), "Bus Out R": mapped(name + " R") if name + " R" in listed else ""}
            elif gm.is_stereo_matrix(name):
                targets = ({"Bus Out L": mapped(name + " L"), "Bus Out R": mapped(name + " R")}
                           if "NoCollect" in name else {})
            else:
                targets = {source: mapped(name) for source in sources}
            for entry in tables.get("ChannelPatchSources", []):
                target = targets.get(entry[0]) if entry[0] in sources else None
                if target and not mixer.channels[target].has(*entry[1:]):
                    self.fail(f"{where}: bus '{name}' publishes its patch source '{entry[0]}' into '{target}', whose "
                              f"mixer channel lacks {entry[1]}/{entry[2]}")
        used = gm.core_tables(types, core_model, mixer)
        self.used_tables.update(used)

        # No entry names a core parameter that the core functions of its table lack.
        for table, entries in tables.items():
            if table not in used:
                continue
            for entry in entries:
                if entry[0] not in used[table]:
                    self.fail(f"{where}: '{table}' maps the core parameter '{entry[0]}' to {entry[1]}/{entry[2]}, "
                              f"but no core item of that name on the {model} has it")

    def collects(self, model, core_model, types):
        where = f"Core/{gm.CORE_FILE}_{model}.xml"
        try:
            rows, entries = read_collect_mapping(os.path.join(self.system, "Core", f"{gm.CORE_FILE}_{model}.xml"))
        except (OSError, ElementTree.ParseError, AttributeError) as error:
            self.fail(f"{where}: cannot be read: {error}")
            return
        listed = dict(rows)
        sources, parameters = set(), set()
        for name, kind in core_model.buses.items():
            bus_type = types.bus_types.get(kind)
            if gm.is_collect(name):
                parameters.update(n for n, _ in types.lists(bus_type, "Parameters"))
            elif gm.is_stereo_matrix(name) and "NoCollect" not in name:
                sources.update(n for n, _ in types.lists(bus_type, "PatchSources"))
                if name not in listed:
                    self.fail(f"{where}: the stereo-matrix bus '{name}' has no collect bus")
        for bus, node in rows:
            if bus not in core_model.buses or not gm.is_stereo_matrix(bus):
                self.fail(f"{where}: '{bus}' is no stereo-matrix bus of the {model}")
            if not (gm.is_collect(node) and node in core_model.buses):
                self.fail(f"{where}: '{bus}' pairs with '{node}', which is no collect bus of the {model}")
        for source, parameter in entries:
            if source not in sources:
                self.fail(f"{where}: the patch source '{source}' is none of the {model}'s stereo-matrix buses'")
            if parameter not in parameters:
                self.fail(f"{where}: the collect parameter '{parameter}' is none of the {model}'s collect buses'")


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    lint = Lint(arguments[0])
    lint.run()
    lint.unused()
    for finding in lint.findings:
        print(finding)
    if lint.findings:
        print(f"{len(lint.findings)} finding(s)")
        return 1
    print("mapping lint: no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
