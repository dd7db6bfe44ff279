"""Writes the mixer descriptions (system/Mixer) from the tables beside it.

    python3 -m content mixer OUTPUT_FOLDER          write the six files
    python3 -m content mixer --check OUTPUT_FOLDER  fail when they differ

Parameters.xml, Functions.xml, Channels.xml, SystemModules.xml and
Effects.xml come from the template tables of the same names in
plugins/mixer/config; Mixers.xml is built by rule from models.tsv there: per model the inputs "1".."N", the masters
"Mix L", "Mix R", "Mix C", the buses "<n> Bus", the matrices "<n> Matrix", the
VCAs "<n> VCA", "Solo L", "Solo R", "Monitor"; the system modules; the effect
units "1".."Q" (first, in engine order), the graphic equalisers of the buses
and masters, then the dynamic equalisers and ZAZO groups.
"""

import os

from content import descriptions

SOURCE = "plugins/mixer/config/generate_mixer.py"
TABLES = (("Parameters.xml", "parameters.txt"), ("Functions.xml", "functions.txt"),
          ("Channels.xml", "channels.txt"), ("SystemModules.xml", "systemmodules.txt"),
          ("Effects.xml", "effects.txt"))
SYSTEM_MODULES = ("Generator", "Mute Groups", "Talkback", "Cascade")


class Model:
    def __init__(self, columns):
        (self.name, inputs, self.input_type, buses, self.bus_type, matrices, self.matrix_type, vcas,
         units, bus_geqs, dynamic_eqs, zazo_groups) = columns
        self.inputs, self.buses, self.matrices, self.vcas = int(inputs), int(buses), int(matrices), int(vcas)
        self.units, self.bus_geqs = int(units), int(bus_geqs)
        self.dynamic_eqs, self.zazo_groups = int(dynamic_eqs), int(zazo_groups)

    def channels(self):
        rows = [(str(n), self.input_type) for n in range(1, self.inputs + 1)]
        rows += [(f"Mix {side}", "Master") for side in "LRC"]
        rows += [(f"{n} Bus", self.bus_type) for n in range(1, self.buses + 1)]
        rows += [(f"{n} Matrix", self.matrix_type) for n in range(1, self.matrices + 1)]
        rows += [(f"{n} VCA", "VCA") for n in range(1, self.vcas + 1)]
        rows += [("Solo L", "Solo Bus"), ("Solo R", "Solo Bus"), ("Monitor", "Monitor")]
        return rows

    def effects(self):
        rows = [(str(n), "Quorvane") for n in range(1, self.units + 1)]
        rows += [(f"{n} Bus Graphic Equalizer", "GraphicEQ") for n in range(1, self.bus_geqs + 1)]
        rows += [(f"Mix {side} Graphic Equalizer", "GraphicEQ") for side in "LRC"]
        rows += [(f"{n} DynamicEQ", "DynamicEQ") for n in range(1, self.dynamic_eqs + 1)]
        rows += [(f"{n} ZAZO Group", "ZAZO Group") for n in range(1, self.zazo_groups + 1)]
        return rows


def read_models(path=descriptions.config("mixer", "models.tsv")):
    return [Model(columns) for _, columns in descriptions.table_rows(path, 12)]


def mixers(models):
    collection = descriptions.Collection("Mixers", "Mixer")
    for model in models:
        template = collection.add(model.name)
        template.add_list("Channels", "Channel").extend(model.channels())
        template.add_list("SystemModules", "SystemModule").extend((name, name) for name in SYSTEM_MODULES)
        template.add_list("Effects", "Effect").extend(model.effects())
    return collection


def collections():
    """{file name: Collection} of the whole area."""
    blocks = {}
    result = {name: descriptions.read_table(descriptions.config("mixer", table), blocks) for name, table in TABLES}
    result["Mixers.xml"] = mixers(read_models())
    return result


def generate():
    return descriptions.documents(collections(), SOURCE)


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
