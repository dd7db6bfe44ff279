"""Writes the two core mappings (system/Core) for every console model.

    python3 -m content core_mappings [--core CORE_FOLDER] OUTPUT_FOLDER

Per model "Core2MixerMappings_<model>.xml" and "Core2CoreMapping_<model>.xml"
(the Xml service prefers a file carrying the running model's name, which keeps
"Ke1" apart from "Ke1k" where a ProductName filter, a substring test, could
not), and "Core2MixerMappings.xml", "Core2CoreMapping.xml" with what every
model shares, for a product without a file of its own.

The parameter tables come from plugins/core/config/mappings.txt; a model
receives an entry only when its mixer (the mixer descriptions content.mixer
writes) has the entry's function and parameter. The channel
mappings and the core-to-core mapping are built by rule from the names of the
core tree, and a model receives only the entries whose core function and core
parameter its core has: the core descriptions as content.core gives them
(or as written in CORE_FOLDER); without them in CORE_FOLDER, the core
names of the monitoring channels and the network models' spare output
"65 Bus", and every entry. Rules for a core channel or bus whose name the
mixer does not have:
  - "Monitoring ..." follows the mixer channel "Monitor";
  - "<n> Bus" beyond the mixer's buses follows nothing;
  - a collect bus ("... Distributed Matrix Bus Collect ...") follows the mixer
    channel of its left leg: "<n> Bus", "Mix L" (Master LR), "Mix C"
    (Master C), "Solo L" (Solo); its right leg, asked for as the name followed
    by " R", "Mix R" or "Solo R";
  - a stereo-matrix bus follows nothing itself; one without a collect bus
    ("NoCollect") is asked for its legs as the name followed by " L" and " R",
    which follow the mixer channels of the same rule as a collect bus (a
    numbered bus's right leg: nothing);
  - a stereo-matrix bus with a collect bus pairs with the collect bus of its
    number, or of its "Master LR", "Master C" or "Solo" kind; each of its
    patch sources "Collect Out <leg>" meets the collect bus's parameter
    "Stereo Matrix <leg>".
Only this script's own files are written and removed in the folder.
"""

import os
import re
from xml.sax.saxutils import escape

from content import core as core_area, descriptions, mixer as mixer_area

SOURCE = "plugins/core/config/generate_mappings.py"
MIXER_FILE = "Core2MixerMappings"
CORE_FILE = "Core2CoreMapping"
SCOPES = ("channel", "effect", "module")
NETWORK_MODELS = ("Ta6r", "Di6", "Ze4v", "Zo4", "Ru2r", "Ta2")
MONITORING = tuple(f"Monitoring {kind} {side}" for kind in ("A", "B", "HP") for side in ("Left", "Right"))
COLLECT_TABLE = "DistributedMatrixBusCollectPatchSources"
LEADING_NUMBER = re.compile(r"^(\d+)")


# ---- the tables -------------------------------------------------------------------------------------------------

class Table:
    def __init__(self, scope, name):
        self.scope, self.name = scope, name
        self.entries = []  # (core parameter, mixer function, mixer parameter, mixer attribute or None)


def read_tables(path=descriptions.config("core", "mappings.txt")):
    tables = []
    with open(path, encoding="utf-8") as text:
        for number, raw in enumerate(text, 1):
            line = raw.rstrip("\n")
            where = f"{os.path.basename(path)}:{number}"
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("= "):
                scope, _, name = line[2:].strip().partition(" ")
                if scope not in SCOPES or not name.strip():
                    raise descriptions.TableError(f"{where}: a table wants one of {SCOPES} and a name")
                if any(table.name == name.strip() for table in tables):
                    raise descriptions.TableError(f"{where}: the table '{name.strip()}' is there twice")
                tables.append(Table(scope, name.strip()))
                continue
            if not tables:
                raise descriptions.TableError(f"{where}: an entry outside any table")
            for expanded in descriptions.expand(line):
                fields = descriptions.FIELDS.split(expanded.strip())
                if len(fields) not in (3, 4):
                    raise descriptions.TableError(f"{where}: an entry wants a core parameter, a mixer function, "
                                                  f"a mixer parameter and maybe an attribute: {expanded!r}")
                tables[-1].entries.append((fields[0], fields[1], fields[2], fields[3] if len(fields) == 4 else None))
    return tables


# ---- the mixer of each model --------------------------------------------------------------------------------------

class Item:
    """A mixer channel, effect or system module: function -> parameter ->
    the attribute names of its parameter type."""

    def __init__(self, name, kind, functions):
        self.name, self.kind, self.functions = name, kind, functions

    def has(self, function, parameter, attribute=None):
        attributes = self.functions.get(function, {}).get(parameter)
        return attributes is not None and (attribute or "AudioValue") in attributes


class MixerModel:
    def __init__(self, name, channels, effects, modules):
        self.name = name
        self.channels, self.effects, self.modules = channels, effects, modules  # {name: Item}

    def items(self, scope):
        return {"channel": self.channels, "effect": self.effects, "module": self.modules}[scope]

    def uses(self, scope, entry):
        _, function, parameter, attribute = entry
        if scope == "module":
            module = self.modules.get(function)
            return module is not None and module.has("", parameter, attribute)
        return any(item.has(function, parameter, attribute) for item in self.items(scope).values())


def mixer_models(files):
    """{model: MixerModel} from the mixer's description collections
    ({file name: descriptions.Collection}, as written or as read back)."""
    parameter_types = {t.name: {a[0] for a in t.attributes} for t in files["Parameters.xml"].templates}

    def parameters(template):
        return {name: parameter_types.get(kind, set()) for name, kind in template.entries("Parameters")}

    function_types = {t.name: parameters(t) for t in files["Functions.xml"].templates}

    def functions(template):
        return {name: function_types.get(kind, {}) for name, kind in template.entries("Functions")}

    channel_types = {t.name: t for t in files["Channels.xml"].templates}
    effect_types = {t.name: t for t in files["Effects.xml"].templates}
    module_types = {t.name: t for t in files["SystemModules.xml"].templates}
    models = {}
    for model in files["Mixers.xml"].templates:
        channels, effects, modules = {}, {}, {}
        for name, kind in model.entries("Channels"):
            template = channel_types.get(kind)
            channels[name] = Item(name, kind, functions(template) if template else {})
        for name, kind in model.entries("Effects"):
            template = effect_types.get(kind)
            effects[name] = Item(name, kind, functions(template) if template else {})
        for name, kind in model.entries("SystemModules"):
            template = module_types.get(kind)
            modules[name] = Item(name, kind, {"": parameters(template)} if template else {})
        models[model.name] = MixerModel(model.name, channels, effects, modules)
    return models


def generated_mixer():
    return mixer_models(mixer_area.collections())


# ---- the core of each model ----------------------------------------------------------------------------------------

class Items:
    """(name, type) pairs in the order first seen; one name may come with
    several types (a channel is a "Master" in one DSP configuration and a
    "Master Gate" in the other)."""

    def __init__(self):
        self.pairs = []

    def update(self, pairs):
        self.pairs += [pair for pair in pairs if pair not in self.pairs]

    def items(self):
        return list(self.pairs)

    def values(self):
        return [kind for _, kind in self.pairs]

    def __iter__(self):
        return iter(dict.fromkeys(name for name, _ in self.pairs))

    def __contains__(self, name):
        return any(own == name for own, _ in self.pairs)


class CoreModel:
    """The core items of one model over all its DSP configurations: channels,
    buses, effects and system modules, each as (name, type)."""

    def __init__(self):
        self.channels, self.buses, self.effects, self.modules = Items(), Items(), Items(), Items()


def core_configurations(model, names):
    if model in ("Ke5k", "Ke7k"):
        return [name for name in names if name.startswith(model) and name[len(model):] in ("128ch48kHz", "64ch96kHz")]
    return [name for name in names if name == model]


def read_core(folder, files=("DspCore.xml", "Boards.xml", "Processors.xml")):
    """{file: Collection} of the core descriptions in the folder, or None when
    they are not there."""
    elements = {"DspCore.xml": ("CoreConfigs", "CoreConfig"), "Boards.xml": ("Boards", "Board"),
                "Processors.xml": ("Processors", "Processor"), "Buses.xml": ("Buses", "Bus"),
                "Channels.xml": ("Channels", "Channel"), "Functions.xml": ("Functions", "Function"),
                "Effects.xml": ("Effects", "Effect"), "SystemModules.xml": ("SystemModules", "SystemModule")}
    if not all(os.path.isfile(os.path.join(folder, name)) for name in files):
        return None
    read = {}
    for name, (collection, template) in elements.items():
        path = os.path.join(folder, name)
        read[name] = (descriptions.read_description(path, collection, template) if os.path.isfile(path)
                      else descriptions.Collection(collection, template))
    return read


def core_models(core, models):
    """{model: CoreModel} from the core descriptions."""
    configurations = {t.name: t for t in core["DspCore.xml"].templates}
    boards = {t.name: t for t in core["Boards.xml"].templates}
    processors = {t.name: t for t in core["Processors.xml"].templates}
    result = {}
    for model in models:
        found = CoreModel()
        for configuration in core_configurations(model, configurations):
            for _, board_type in configurations[configuration].entries("Boards"):
                board = boards.get(board_type)
                for _, processor_type in (board.entries("Processors") if board else []):
                    processor = processors.get(processor_type)
                    if processor is None:
                        continue
                    found.channels.update(processor.entries("Channels"))
                    found.buses.update(processor.entries("Buses"))
                    found.effects.update(processor.entries("Effects"))
                    found.modules.update(processor.entries("SystemModules"))
        result[model] = found
    return result


class CoreTypes:
    """The core's type contents: function -> parameter and meter names, and
    the functions, parameters and patch sources of channel, effect, module
    and bus types."""

    def __init__(self, core):
        self.function_parameters = {t.name: {n for n, _ in t.entries("Parameters")}
                                    for t in core["Functions.xml"].templates}
        self.channel_types = {t.name: t for t in core["Channels.xml"].templates}
        self.effect_types = {t.name: t for t in core["Effects.xml"].templates}
        self.module_types = {t.name: t for t in core["SystemModules.xml"].templates}
        self.bus_types = {t.name: t for t in core["Buses.xml"].templates}

    @staticmethod
    def lists(template, element):
        return template.entries(element) if template else []


def core_tables(types, core_model, mixer):
    """{table name: the core names it may map on this model}: the parameters
    and meters of the core functions of that name (a bus "Type"'s: the bus
    parameters; a graphic-equaliser algorithm's: the functions of the
    graphic equalisers; both dynamic-equaliser tables: both functions), and
    the patch sources of the channels and buses, effects or system modules."""
    used = {}
    lists = types.lists
    for kind in core_model.channels.values():
        channel_type = types.channel_types.get(kind)
        for function, function_type in lists(channel_type, "Functions"):
            used.setdefault(function, set()).update(types.function_parameters.get(function_type, set()))
        used.setdefault("ChannelPatchSources", set()).update(n for n, _ in lists(channel_type, "PatchSources"))
    for kind in core_model.buses.values():
        bus_type = types.bus_types.get(kind)
        used.setdefault("ChannelPatchSources", set()).update(n for n, _ in lists(bus_type, "PatchSources"))
        bus_kind = bus_type.attribute("Type") if bus_type else None
        if bus_kind and bus_kind[2]:
            used.setdefault(bus_kind[2], set()).update(n for n, _ in lists(bus_type, "Parameters"))
    for name, kind in core_model.effects.items():
        effect_type = types.effect_types.get(kind)
        functions = lists(effect_type, "Functions")
        own = set()
        for _, function_type in functions:
            own |= types.function_parameters.get(function_type, set())
        for function, _ in functions:
            used.setdefault(function, set()).update(own)
        mixer_effect = mixer.effects.get(name)
        if "Graphic Equalizer" in name and mixer_effect is not None:
            for algorithm in mixer_effect.functions:
                used.setdefault(algorithm, set()).update(own)
        used.setdefault("EffectPatchSources", set()).update(n for n, _ in lists(effect_type, "PatchSources"))
    for name, kind in core_model.modules.items():
        module_type = types.module_types.get(kind)
        used.setdefault(name, set()).update(n for n, _ in lists(module_type, "Parameters"))
        used.setdefault("SystemModulePatchSources", set()).update(n for n, _ in lists(module_type, "PatchSources"))
    return used


# ---- the rules for core names ------------------------------------------------------------------------------------

def leading_number(name):
    match = LEADING_NUMBER.match(name)
    return int(match.group(1)) if match else 0


def is_collect(name):
    return "Distributed Matrix Bus Collect" in name


def is_stereo_matrix(name):
    return "Stereo Matrix" in name


def legs(name):
    """The mixer channels of the left and right leg of a collect or
    stereo-matrix bus ("" for a right leg that is no mixer channel)."""
    if "Solo" in name:
        return "Solo L", "Solo R"
    if "Master LR" in name:
        return "Mix L", "Mix R"
    if "Master C" in name:
        return "Mix C", ""
    return f"{leading_number(name)} Bus", ""


def collect_node(name):
    if "Solo" in name:
        return "Distributed Matrix Bus Collect Solo"
    if "Master LR" in name:
        return "Distributed Matrix Bus Collect Master LR"
    if "Master C" in name:
        return "Distributed Matrix Bus Collect Master C"
    return f"{leading_number(name)} Distributed Matrix Bus Collect"


def channel_mappings(mixer, core_names):
    """[(core name, mixer channel name)] for every core channel or bus the
    mixer has no channel of, and the leg names the buses ask for."""
    rows = []

    def add(core_name, mixer_name):
        if mixer_name and mixer_name not in mixer.channels:
            mixer_name = ""
        if core_name not in [row[0] for row in rows]:
            rows.append((core_name, mixer_name))

    for name in core_names:
        if name in mixer.channels:
            continue
        if name.startswith("Monitoring "):
            add(name, "Monitor")
        elif is_collect(name):
            left, right = legs(name)
            add(name, left)
            if "Solo" in name or "Master LR" in name:
                add(name + " R", right)
        elif is_stereo_matrix(name):
            add(name, "")
            if "NoCollect" in name:
                left, right = legs(name)
                add(name + " L", left)
                add(name + " R", right)
        elif re.fullmatch(r"\d+ Bus", name):
            add(name, "")
        else:
            raise descriptions.TableError(f"the core name '{name}' is no mixer channel and no rule maps it")
    return rows


def collect_mappings(core_model):
    """[(stereo-matrix bus, collect bus)] of a model."""
    collects = {name for name in core_model.buses if is_collect(name)}
    rows = []
    for name in core_model.buses:
        if is_stereo_matrix(name) and "NoCollect" not in name:
            node = collect_node(name)
            if node not in collects:
                raise descriptions.TableError(f"the stereo-matrix bus '{name}' has no collect bus '{node}'")
            rows.append((name, node))
    return rows


def collect_parameters(core, core_model):
    """[(patch source, collect parameter)]: "Collect Out <leg>" of the
    stereo-matrix bus types a model uses meets "Stereo Matrix <leg>"."""
    bus_types = {t.name: t for t in core["Buses.xml"].templates}
    rows = []
    for name, kind in core_model.buses.items():
        if not is_stereo_matrix(name) or "NoCollect" in name or kind not in bus_types:
            continue
        for source, _ in bus_types[kind].entries("PatchSources"):
            if source.startswith("Collect Out ") and source not in [row[0] for row in rows]:
                rows.append((source, "Stereo Matrix " + source[len("Collect Out "):]))
    return rows


# ---- the files ---------------------------------------------------------------------------------------------------

def header(comment):
    return ['<?xml version="1.0" encoding="utf-8"?>',
            f"<!-- Generated by {SOURCE}; edit the tables, not this file.",
            f"     {comment} -->"]


def element(name, text):
    return f"<{name}>{escape(text)}</{name}>"


def mixer_document(comment, rows, tables):
    lines = header(comment) + ["<CoreToMixerMapping>", "  <ChannelMappings>"]
    for core_name, mixer_name in rows:
        lines.append(f"    <ChannelMapping>{element('CoreChannel', core_name)}"
                     f"{element('MixerChannel', mixer_name)}</ChannelMapping>")
    lines.append("  </ChannelMappings>")
    for name, entries in tables:
        lines += ["  <ParameterMappings>", f"    {element('CoreFunction', name)}"]
        for core_parameter, function, parameter, attribute in entries:
            text = (element("CoreParameter", core_parameter) + element("MixerFunction", function) +
                    element("MixerParameter", parameter))
            if attribute is not None:
                text += element("MixerAttribute", attribute)
            lines.append(f"    <ParameterMapping>{text}</ParameterMapping>")
        lines.append("  </ParameterMappings>")
    lines.append("</CoreToMixerMapping>")
    return "\n".join(lines) + "\n"


def core_document(comment, rows, parameters):
    lines = header(comment) + ["<CoreToCoreMapping>", "  <ChannelMappings>"]
    for core_name, node in rows:
        lines.append(f"    <ChannelMapping>{element('CoreChannel', core_name)}"
                     f"{element('CoreCollectNode', node)}</ChannelMapping>")
    lines += ["  </ChannelMappings>", "  <ParameterMappings>", f"    {element('CoreFunction', COLLECT_TABLE)}"]
    for source, parameter in parameters:
        lines.append(f"    <ParameterMapping>{element('CoreParameter', source)}"
                     f"{element('CollectParameter', parameter)}</ParameterMapping>")
    lines += ["  </ParameterMappings>", "</CoreToCoreMapping>"]
    return "\n".join(lines) + "\n"


def model_tables(tables, mixer, used=None):
    """The tables of one model: the entries its mixer can meet and, when the
    core is known (used, from core_tables), whose core name the core has;
    a table of a core function the model lacks is left out."""
    result = []
    for table in tables:
        if used is not None and table.name not in used:
            continue
        result.append((table.name, [entry for entry in table.entries
                                    if mixer.uses(table.scope, entry) and
                                    (used is None or entry[0] in used[table.name])]))
    return result


def generated_core():
    """The core descriptions as content.core writes them."""
    return core_area.collections()


def generate(core_folder=None, mixers=None, tables=None):
    """{file name: text} of the mappings, over the core descriptions of the
    folder when one is given, else over those content.core gives."""
    mixers = generated_mixer() if mixers is None else mixers
    tables = read_tables() if tables is None else tables
    for table in tables:
        for entry in table.entries:
            if not any(mixer.uses(table.scope, entry) for mixer in mixers.values()):
                raise descriptions.TableError(f"mappings.txt: '{table.name}' maps '{entry[0]}' to "
                                              f"{entry[1]}/{entry[2]}, which no model's mixer has")
    core = read_core(core_folder) if core_folder else generated_core()
    if core is not None:
        for name in ("Channels.xml", "Functions.xml", "Buses.xml", "Effects.xml", "SystemModules.xml"):
            core.setdefault(name, descriptions.Collection())
    cores = core_models(core, mixers) if core else None
    types = CoreTypes(core) if core else None
    files = {}
    shared = None
    for model, mixer in mixers.items():
        if cores is not None:
            core_model = cores[model]
            names = list(core_model.channels) + list(core_model.buses)
            collects = collect_mappings(core_model)
            parameters = collect_parameters(core, core_model) if collects else []
            own = model_tables(tables, mixer, core_tables(types, core_model, mixer))
        else:
            names = list(MONITORING) + (["65 Bus"] if model in NETWORK_MODELS else [])
            collects, parameters = [], []
            own = model_tables(tables, mixer)
        files[f"{MIXER_FILE}_{model}.xml"] = mixer_document(
            f"The core-to-mixer mapping of the {model}.", channel_mappings(mixer, names), own)
        files[f"{CORE_FILE}_{model}.xml"] = core_document(
            f"The core-to-core mapping of the {model}.", collects, parameters)
        own_tables = dict(own)
        shared = own if shared is None else [(name, [e for e in entries if e in own_tables[name]])
                                             for name, entries in shared if name in own_tables]
    files[f"{MIXER_FILE}.xml"] = mixer_document(
        "What every model shares, for a product without a file of its own.", [], shared or [])
    files[f"{CORE_FILE}.xml"] = core_document(
        "For a product without a file of its own: no collect buses.", [], [])
    return files


def write(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        ours = name.startswith(MIXER_FILE) or name.startswith(CORE_FILE)
        if ours and name.lower().endswith(".xml") and name not in files:
            os.remove(os.path.join(folder, name))
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as output:
            output.write(text)


def main(arguments):
    core_folder = None
    if arguments[:1] == ["--core"] and len(arguments) == 3:
        core_folder, arguments = arguments[1], arguments[2:]
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    try:
        write(arguments[0], generate(core_folder))
    except descriptions.TableError as error:
        raise SystemExit(f"error: {error}")
