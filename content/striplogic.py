"""Writes system/striplogic: banks.xml, groups.xml and modes.xml with their
Ke1 variants (banks_Ke1.xml, groups_Ke1.xml, modes_Ke1.xml), from the tables
of plugins/striplogic/config/striplogic_content.py.

    python3 -m content striplogic OUTPUT_FOLDER

An element meant for some models only carries ProductName; the Ke1 reads its
own variants, which carry none (its name is part of "Ke1k").
"""

import os
import sys
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

content = descriptions.table_module("striplogic", "striplogic_content")

SOURCE = "plugins/striplogic/config/generate_striplogic.py"


# --- The models and their bay mappings ---------------------------------------------------------------------------

class Model:
    def __init__(self, name, inputs, buses, vcas, units):
        self.name, self.inputs, self.buses, self.vcas, self.units = name, inputs, buses, vcas, units
        self.ke1 = name == "Ke1"
        self.fader_bays = content.FADER_BAYS[name]
        self.strips = 16 if self.ke1 else 8          # per fader bay
        self.control_strips = 16 if self.ke1 else 8  # channel strips of the control bay
        self.sections = ["TACTRONIX 1"] if self.ke1 else ["TACTRONIX 1", "TACTRONIX 2"]


def read_models():
    """{name: Model} of the mixer's model table (plugins/mixer/config/models.tsv)."""
    models = {}
    with open(descriptions.config("mixer", "models.tsv"), encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            c = line.rstrip("\n").split("\t")
            models[c[0]] = Model(c[0], int(c[1]), int(c[3]), int(c[7]), int(c[8]))
    return models


class Strip:
    def __init__(self, physical, virtual="", alternatives=(), retained=False):
        self.physical, self.virtual, self.alternatives, self.retained = physical, virtual, list(alternatives), retained


class BayMapping:
    def __init__(self, physical, virtual, strips=(), sections=(), effects=(), retained=False, ignore_lock=False):
        self.physical, self.virtual = physical, virtual
        self.strips, self.sections, self.effects = list(strips), list(sections), list(effects)
        self.retained, self.ignore_lock = retained, ignore_lock


def fader_names(model):
    return [f"Dazedazo {i}" for i in range(1, model.fader_bays + 1)]


def numbered(model, first, limit, name):
    """The fader bays with strip k (0-based over all fader strips) showing
    name(first + k) while first + k <= limit."""
    result = []
    for b, bay in enumerate(fader_names(model)):
        strips = []
        for s in range(model.strips):
            n = first + b * model.strips + s
            strips.append(Strip(f"Strip {s + 1}", name(n) if n <= limit else ""))
        result.append(BayMapping(bay, bay, strips))
    return result


def input_block(model, j, limit=None):
    n = model.fader_bays * model.strips
    return numbered(model, j * n + 1, min(model.inputs, limit or model.inputs), str)


def virtual_block(model, j, limit=None):
    n = model.fader_bays * model.strips
    top = min(model.inputs, limit or model.inputs)
    result = numbered(model, j * n + 1, top, str)
    for bay in result:
        for strip in bay.strips:
            if strip.virtual:
                k = int(strip.virtual)
                strip.alternatives = [str(k + a * n) for a in (1, 2) if k + a * n <= top]
    return result


def bus_block(model, first):
    return numbered(model, first, model.buses, lambda n: f"{n} Bus")


def empty_faders(model, retain, ignore_lock=False):
    result = [BayMapping(b, b, [Strip(f"Strip {s + 1}") for s in range(model.strips)], ignore_lock=ignore_lock)
              for b in fader_names(model)]
    if retain and not model.ke1:
        for i in range(model.fader_bays + 1, 5):
            result.append(BayMapping(f"Dazedazo {i}", f"Dazedazo {i}",
                                     [Strip(f"Strip {s + 1}") for s in range(8)], retained=True))
    return result


def spill_bank(model):
    """The bay mappings of "Dazedazo VCA Spill": eight empty strips each,
    ignoring the strip lock; one of a fader bay the model lacks is kept for
    shows of other models (retained)."""
    result = []
    for bay, models in content.SPILL_BAYS.items():
        if model.name in models:
            result.append(BayMapping(bay, bay, [Strip(f"Strip {s + 1}") for s in range(8)], ignore_lock=True,
                                     retained=bay not in fader_names(model)))
    return result


def control(strips=(), sections=(), effects=()):
    return [BayMapping("Rovudivado 1", "Rovudivado 1", strips, sections, effects)]


def rovudivado_vca(model):
    return control([Strip(f"Strip {s + 1}", f"{s + 1} VCA" if s < model.vcas else "")
                    for s in range(model.control_strips)])


def rovudivado_buses(model, j):
    c = model.control_strips
    return control([Strip(f"Strip {s + 1}", f"{j * c + s + 1} Bus" if j * c + s < model.buses else "")
                    for s in range(c)])


def fixed(model):
    c = model.control_strips
    masters = [Strip(f"Strip {c + 1 + i}", name) for i, name in enumerate(["Mix L", "Mix R", "Mix C"])]
    return control(masters + [Strip("Monitor", "Monitor")])


def temporary(model, first, bus):
    return control([Strip(f"Strip {s + 1}", f"{first + s} Bus" if bus else str(first + s)) for s in range(8)])


def page(model, first):
    c = model.control_strips
    sections = []
    for s in range(c):
        for t, section in enumerate(model.sections):
            n = first + t * c + s if first else 0
            sections.append((f"Strip {s + 1}", section, f"{n} Bus" if first and n <= model.buses else ""))
    return control(sections=sections)


def effects_bay(model):
    c = model.control_strips
    return control(effects=[(f"Strip {s + 1}", "TACTRONIX 1", str(s + 1) if s < model.units else "")
                            for s in range(c)])


# The rules a bank's mappings name (striplogic_content.Bank).
MAPPINGS = {"page": page, "fixed": fixed, "input_block": input_block, "virtual_block": virtual_block,
            "bus_block": bus_block, "empty_faders": empty_faders, "spill_bank": spill_bank,
            "rovudivado_vca": rovudivado_vca, "rovudivado_buses": rovudivado_buses, "temporary": temporary,
            "effects_bay": effects_bay, "none": lambda model: []}


def bay_mappings(bank, model):
    """The bank's bay mappings on the model."""
    rule, *arguments = bank.mappings
    return MAPPINGS[rule](model, *arguments)


def groups(ke1=False):
    """The groups of groups.xml (of groups_Ke1.xml), each bank as (bank name, bank type)."""
    return [(name, models, persistent, default,
             [(part_models, [bank if isinstance(bank, tuple) else (bank, bank) for bank in banks])
              for part_models, banks in parts])
            for name, models, persistent, default, parts in (content.GROUPS_KE1 if ke1 else content.GROUPS)]


def product(models, everyone):
    return "" if sorted(models) == sorted(everyone) else f" ProductName={quoteattr(','.join(models))}"


def text(tag, value, indent):
    return f"{indent}<{tag}/>" if value == "" else f"{indent}<{tag}>{escape(value)}</{tag}>"


def bay_mapping(mapping, indent):
    flags = ""
    if mapping.retained:
        flags += ' RetainForCrossPlatformShowTransfer="true"'
    if mapping.ignore_lock:
        flags += ' IgnoreStripLock="yes"'
    i2, i3 = indent + "  ", indent + "    "
    lines = [f"{indent}<BayMapping{flags}>", text("PhysicalBay", mapping.physical, i2),
             text("VirtualBay", mapping.virtual, i2)]
    for strip in mapping.strips:
        line = f"{i2}<StripMapping><PhysicalStrip>{escape(strip.physical)}</PhysicalStrip>"
        line += text("VirtualStrip", strip.virtual, "")
        if strip.alternatives:
            line += "<AlternativeVirtualStrips>" + "".join(
                f"<AlternativeVirtualStrip>{a}</AlternativeVirtualStrip>" for a in strip.alternatives)
            line += "</AlternativeVirtualStrips>"
        lines.append(line + "</StripMapping>")
    for physical, section, virtual in mapping.sections:
        lines.append(f"{i2}<TactronixMapping><PhysicalStrip>{escape(physical)}</PhysicalStrip><PhysicalTactronix>"
                     f"{escape(section)}</PhysicalTactronix>{text('VirtualStrip', virtual, '')}</TactronixMapping>")
    for physical, section, effect in mapping.effects:
        lines.append(f"{i2}<TactronixEffectMapping><PhysicalStrip>{escape(physical)}</PhysicalStrip>"
                     f"<PhysicalTactronix>{escape(section)}</PhysicalTactronix>"
                     f"{text('VirtualEffect', effect, '')}</TactronixEffectMapping>")
    del i3
    lines.append(f"{indent}</BayMapping>")
    return "\n".join(lines)


def bank_xml(bank, models, everyone, ke1):
    lines = [f"  <Bank{product(bank.models, everyone)}>", text("Name", bank.name, "    ")]
    if bank.path is not None:
        lines.append("    <Trigger>")
        present = [m for m in bank.models if m in models]
        if not ke1 and bank.path == content.DAZEDAZO_PATH and "Ze4v" in present:
            # Ze4v's fader-bay banks follow a status value of their own.
            lines.append(f'      <AttributePath ProductName="Ze4v">{escape(content.DAZEDAZO_PATH_ZE4V)}</AttributePath>')
        lines.append(text("AttributePath", bank.path, "      "))
        lines.append(text("Value", bank.value, "      "))
        lines.append("    </Trigger>")
    if bank.stack:
        lines.append("    <Stack>")
        lines.append(f"      <Operation>{bank.stack}</Operation>")
        if bank.level is not None:
            lines.append(f"      <Level>{bank.level}</Level>")
        lines.append("    </Stack>")
    if bank.forward:
        lines.append("    <SupportForwardCompatibilityForInputChannels/>")
    # Models with the same bay mappings share one block of them.
    blocks = {}
    for name in bank.models:
        rendered = "\n".join(bay_mapping(m, "    ") for m in bay_mappings(bank, models[name]))
        blocks.setdefault(rendered, []).append(name)
    if len(blocks) == 1:
        only = next(iter(blocks))
        if only:
            lines.append(only)
    else:
        for rendered, names in blocks.items():
            if not rendered:
                continue
            for line in rendered.split("\n"):
                if line.startswith("    <BayMapping"):
                    line = line.replace("<BayMapping", f"<BayMapping ProductName={quoteattr(','.join(names))}", 1)
                lines.append(line)
    lines.append("  </Bank>")
    return "\n".join(lines)


def header(root, what):
    return ['<?xml version="1.0" encoding="utf-8"?>',
            f"<!-- Generated by {SOURCE} from striplogic_content.py; edit the tables, not this file. {what} -->",
            f"<{root}>"]


def banks_file(bank_list, models, everyone, ke1):
    lines = header("Banks", "The bay mappings of every bank per model.")
    lines += [bank_xml(bank, models, everyone, ke1) for bank in bank_list]
    lines.append("</Banks>")
    return "\n".join(lines) + "\n"


def groups_file(group_list, everyone):
    lines = header("Groups", "")
    for name, models, persistent, default, parts in group_list:
        flag = ' IsPersistent="true"' if persistent else ""
        lines.append(f"  <Group{flag}{product(models, everyone)}>")
        lines.append(text("Name", name, "    "))
        lines.append(text("Default", default, "    "))
        for part_models, banks in parts:
            filt = "" if sorted(part_models) == sorted(models) else product(part_models, everyone)
            for bank, kind in banks:
                lines.append(f"    <Bank{filt}><Name>{escape(bank)}</Name><Type>{escape(kind)}</Type></Bank>")
        lines.append("  </Group>")
    lines.append("</Groups>")
    return "\n".join(lines) + "\n"


def modes_file(mode_list, everyone):
    lines = header("Modes", "The group \"Dazedazo\" keeps its name on Ke5k and Ke7k: snapshots of older Di6 shows "
                            "address it by that name.")
    for name, models, trigger, groups in mode_list:
        lines.append(f"  <Mode{product(models, everyone)}>")
        lines.append(text("Name", name, "    "))
        if trigger is not None:
            lines.append("    <Trigger>")
            lines.append(text("AttributePath", content.ENABLED_PATH, "      "))
            lines.append(text("Value", trigger, "      "))
            lines.append("    </Trigger>")
        for group, kind in groups:
            lines.append(f"    <Group><Name>{escape(group)}</Name><Type>{escape(kind)}</Type></Group>")
        lines.append("  </Mode>")
    lines.append("</Modes>")
    return "\n".join(lines) + "\n"


def files():
    models = read_models()
    main, ke1 = content.MAIN_MODELS, ["Ke1"]
    return {
        "banks.xml": banks_file(content.BANKS, models, main, False),
        "groups.xml": groups_file(groups(), main),
        "modes.xml": modes_file(content.MODES, main),
        "banks_Ke1.xml": banks_file(content.BANKS_KE1, models, ke1, True),
        "groups_Ke1.xml": groups_file(groups(ke1=True), ke1),
        "modes_Ke1.xml": modes_file(content.MODES_KE1, ke1),
    }


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    os.makedirs(arguments[0], exist_ok=True)
    for name, body in files().items():
        with open(os.path.join(arguments[0], name), "w", encoding="utf-8", newline="\n") as out:
            out.write(body)
    return 0
