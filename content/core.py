"""Writes the core descriptions (system/Core) from the tables beside it.

    python3 -m content core OUTPUT_FOLDER          write the twelve files
    python3 -m content core --check OUTPUT_FOLDER  fail when they differ

The tables are in plugins/core/config. Parameters.xml, Functions.xml,
Channels.xml and Buses.xml come from the template tables of the same names; SystemModules.xml, IOInterfaces.xml,
Effects.xml, EffectEngines.xml and PatchSources.xml from types.txt;
Processors.xml from processors.txt (the network models, Ke1, Ke3k) and by rule
from kexk.tsv (Ke5k, Ke7k); Boards.xml from boards.tsv and DspCore.xml from
configurations.tsv. Before writing, every configuration is counted through
(processors, tasks, channels, equalisers, racks) against the totals that
configurations.tsv gives for it; a difference fails the generation.
"""

from content import descriptions

SOURCE = "plugins/core/config/generate_core.py"
TableError = descriptions.TableError
TABLES = (("Parameters.xml", "parameters.txt"), ("Functions.xml", "functions.txt"),
          ("Channels.xml", "channels.txt"), ("Buses.xml", "buses.txt"))
INPUT_KEY = "Input KeyInput Dynamics PostFaderInsert"
MONITORING = ("Monitoring A Left", "Monitoring A Right", "Monitoring B Left", "Monitoring B Right",
              "Monitoring HP Left", "Monitoring HP Right")


def rows(name):
    """The tab-separated rows of a table, comments and blank lines left out."""
    with open(descriptions.config("core", name), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if line.strip() and not line.startswith("#"):
                yield f"{name}:{number}", line.split("\t")


def numbers(text):
    """"1..4,7,9..10" -> [1, 2, 3, 4, 7, 9, 10]."""
    result = []
    for part in text.split(","):
        first, _, last = part.partition("..")
        result += range(int(first), int(last or first) + 1)
    return result


# Ke5k and Ke7k ----------------------------------------------------------------------------------------------------

def chunks(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def kexk_processors(collection, columns):
    """Adds the processor types of one DSP mode of Ke5k/Ke7k (see kexk.tsv)."""
    (suffix, processors, bus_processors, effects_board, inputs, per_input, per_output, output_type, deqs,
     deqs_per, zazos, mix_per, mix_type, master_type, solo_type) = columns
    processors, bus_processors, effects_board = numbers(processors), numbers(bus_processors), numbers(effects_board)
    inputs, per_input, per_output = int(inputs), int(per_input), int(per_output)
    deqs, deqs_per, zazos, mix_per = int(deqs), int(deqs_per), int(zazos), int(mix_per)
    content = {number: {"Channels": [], "IOInterfaces": [], "SystemModules": [], "Buses": [], "Effects": []}
               for number in processors + effects_board}
    general = [number for number in processors if number not in bus_processors]

    input_procs = general[:inputs // per_input]
    for k, number in enumerate(input_procs):
        first = k * per_input + 1
        content[number]["Channels"] += [(str(n), INPUT_KEY) for n in range(first, first + per_input)]
        content[number]["Effects"] += [(f"{n} Bus Graphic Equalizer", "GraphicEQ") for n in (2 * k + 1, 2 * k + 2)]

    outputs = general[len(input_procs):]
    groups = chunks([f"{n} Bus" for n in range(1, 65)], per_output)
    if len(outputs) < 1 + len(groups) + (len(groups[-1]) == per_output):
        raise TableError(f"{suffix}: too few processors for the outputs")
    first = content[outputs[0]]
    first["Channels"] += [(name, "Master") for name in ("Mix L", "Mix R", "Mix C", "65 Bus")]
    first["Channels"] += [(name, name) for name in MONITORING[:2]]
    first["SystemModules"] += [(name, name) for name in ("Generator", "TBSel", "TBRet")]
    for k, group in enumerate(groups):
        content[outputs[1 + k]]["Channels"] += [(name, output_type) for name in group]
    last = outputs[len(groups)] if len(groups[-1]) < per_output else outputs[1 + len(groups)]
    content[last]["Channels"] += [(name, name) for name in MONITORING[2:]]
    deq_procs = outputs[1:1 + deqs // deqs_per]
    for k, number in enumerate(deq_procs):
        content[number]["Effects"] += [(f"{k * deqs_per + n} DynamicEQ", "DynamicEQ") for n in range(1, deqs_per + 1)]
    for k, number in enumerate(outputs[1 + len(deq_procs):1 + len(deq_procs) + zazos // 2]):
        content[number]["Effects"] += [(f"{2 * k + n} ZAZO Group", "ZAZO Group") for n in (1, 2)]

    for k, group in enumerate(chunks(list(range(1, 65)), mix_per)):
        content[bus_processors[k]]["Buses"] += [(f"{n} NoCollect Stereo Matrix", mix_type) for n in group]
    content[bus_processors[-2]]["Buses"] += [(f"NoCollect Stereo Matrix Master {leg}", master_type)
                                             for leg in ("LR", "C")]
    content[bus_processors[-1]]["Buses"] += [("NoCollect Stereo Matrix Solo", solo_type)]

    masters = [f"Mix {side} Graphic Equalizer" for side in "LRC"] + ["Unused Graphic Equalizer"]
    content[effects_board[0]]["Effects"] += [(name, "GraphicEQ") for name in masters[:2]]
    content[effects_board[1]]["Effects"] += [(name, "GraphicEQ") for name in masters[2:]]
    for k, number in enumerate(effects_board[-4:]):
        content[number]["Effects"] += [(f"{k + 1} Effects Rack", "Effects Rack")]
    for number in processors[:12]:
        content[number]["IOInterfaces"] += [("Q47mInOut", "Q47mInOut")]

    for number in sorted(content):
        template = collection.add(f"{number} DSP {suffix}")
        for element, entry in (("Channels", "Channel"), ("IOInterfaces", "IOInterface"),
                               ("SystemModules", "SystemModule"), ("Buses", "Bus"), ("Effects", "Effect")):
            if content[number][element]:
                template.add_list(element, entry).extend(content[number][element])


# Boards and configurations ----------------------------------------------------------------------------------------

def boards():
    collection = descriptions.Collection("Boards", "Board")
    for where, columns in rows("boards.tsv"):
        if len(columns) != 4:
            raise TableError(f"{where}: expected 4 columns")
        name, tasks, entries, kind = columns
        template = collection.get(name) or collection.add(name)
        if not template.attributes:
            template.attributes.append(("TaskCount", "long", tasks))
        elif template.attributes[0][2] != tasks:
            raise TableError(f"{where}: '{name}' has two task counts")
        template.add_list("Processors", "Processor").extend(
            (str(n), kind.replace("{n}", str(n))) for n in numbers(entries))
    return collection


TOTALS = ("processors", "tasks", "inputs", "outputs", "monitoring", "graphic EQs", "dynamic EQs", "ZAZO groups",
          "effects racks")


def configurations():
    collection = descriptions.Collection("CoreConfigs", "CoreConfig")
    totals = {}
    for where, columns in rows("configurations.tsv"):
        if len(columns) != 2 + len(TOTALS):
            raise TableError(f"{where}: expected {2 + len(TOTALS)} columns")
        template = collection.add(columns[0])
        entries = template.add_list("Boards", "Board")
        for entry in columns[1].split("|"):
            name, _, kind = entry.partition(":")
            entries.append((name, kind))
        totals[columns[0]] = dict(zip(TOTALS, map(int, columns[2:])))
    return collection, totals


def count(configuration, files):
    """The totals one configuration comes to, walked as the tree factory builds it."""
    board_types, processor_types = files["Boards.xml"], files["Processors.xml"]
    found = dict.fromkeys(TOTALS, 0)
    for _, board_type in configuration.entries("Boards"):
        board = board_types.get(board_type)
        if board is None:
            raise TableError(f"{configuration.name}: no board type '{board_type}'")
        found["tasks"] += int(board.attribute("TaskCount")[2])
        for _, processor_type in board.entries("Processors"):
            processor = processor_types.get(processor_type)
            if processor is None:
                raise TableError(f"{configuration.name}: no processor type '{processor_type}'")
            found["processors"] += 1
            for _, kind in processor.entries("Channels"):
                if kind.startswith("Input"):
                    found["inputs"] += 1
                elif kind.startswith("Master"):
                    found["outputs"] += 1
                elif kind.startswith("Monitoring"):
                    found["monitoring"] += 1
            for _, kind in processor.entries("Effects"):
                key = {"GraphicEQ": "graphic EQs", "DynamicEQ": "dynamic EQs", "ZAZO Group": "ZAZO groups",
                       "Effects Rack": "effects racks"}.get(kind)
                if key:
                    found[key] += 1
    return found


def collections():
    """{file name: Collection} of the whole area, checked against the totals."""
    blocks = {}
    files = {name: descriptions.read_table(descriptions.config("core", table), blocks) for name, table in TABLES}
    files.update(descriptions.read_tables(descriptions.config("core", "types.txt"), blocks))
    processors = descriptions.read_table(descriptions.config("core", "processors.txt"), blocks)
    for _, columns in rows("kexk.tsv"):
        kexk_processors(processors, columns)
    files["Processors.xml"] = processors
    files["Boards.xml"] = boards()
    files["DspCore.xml"], totals = configurations()
    for configuration in files["DspCore.xml"].templates:
        found = count(configuration, files)
        if found != totals[configuration.name]:
            wrong = [f"{key} {found[key]} (expected {totals[configuration.name][key]})" for key in TOTALS
                     if found[key] != totals[configuration.name][key]]
            raise TableError(f"configuration '{configuration.name}': " + ", ".join(wrong))
    names = [template.name for template in processors.templates]
    for name in sorted({n for n in names if names.count(n) > 1}):
        raise TableError(f"processor type '{name}' defined twice")
    return files


def generate():
    return descriptions.documents(collections(), SOURCE)


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
