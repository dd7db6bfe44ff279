"""The I/O-system part of the content lint (system/q47simulation against the
I/O definitions and the core).

Every card description has a hexadecimal "Id" of one byte, given once; every
"Id" of a default card set is a described code whose card type has an IO or
a GPIO definition; every model has its default set, and each module of it
fits the I/O-system pool of the model's core (the Core Ids, Targets and
Gains of its "Q47mInOut" interfaces, in its smallest configuration) as the
simulation allocates the channels, and a stage box (n) within the channels
of the local unit's double slot n - 1 that carries it; the left slot of a
microphone half card receives exactly eight Core Ids.
"""

import os
import xml.etree.ElementTree as ElementTree

from content.test import lint_core

# The left halves of the microphone cards (slot kind "even half" of the card table).
MIC_LEFT_HALVES = {0x16, 0x14, 0x10, 0x27}
POOL_INTERFACE = "Q47mInOut"


def units_mask(channels):
    return (1 if channels > 7 else 0) | (2 if channels > 15 else 0) | (4 if channels >= 24 else 0) | \
        (8 if channels >= 32 else 0)


def double_slot_group(left, left_eights, right, right_eights):
    """The ten allocation bits of a double slot in one direction, as the simulation sends them."""
    group = 0
    if left_eights:
        group |= units_mask(left) << 4
        if left > 32:
            group |= units_mask(left - 32)
    else:
        if left > 8:
            group |= 0x100
        if left > 0:
            group |= 0x200
    if right_eights:
        group |= units_mask(right)
    elif right not in (0, 4):
        group |= 0x100
    return group


def group_counts(group):
    """(left, right) channels the console reads from a group."""
    left = 8 if group & 0x200 else 8 * bin((group >> 4) & 0xF).count("1")
    right = 8 if group & 0x100 else 8 * bin(group & 0xF).count("1")
    return left, right


class Q47Lint:
    def __init__(self, lint):
        self.lint = lint
        self.system = lint.system
        self.folder = os.path.join(self.system, "q47simulation")

    def root(self, area, name):
        try:
            return ElementTree.parse(os.path.join(self.system, area, name)).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{area}/{name}: cannot be read: {error}")
            return None

    def descriptions(self):
        found = {}
        root = self.root("q47simulation", "Q47Cards.xml")
        for card in root.findall("Card") if root is not None else []:
            text = (card.findtext("Id") or "").strip()
            try:
                code = int(text, 16)
                eights = int(card.findtext("I2S_I8S"))
                int(card.findtext("CommandField"))
                int(card.findtext("StatusField"))
            except (TypeError, ValueError):
                self.lint.fail(f"q47simulation/Q47Cards.xml: the card '{text}' has a value that is no number")
                continue
            if not 0 <= code <= 0xFF or code in found:
                self.lint.fail(f"q47simulation/Q47Cards.xml: the Id '{text}' is out of range or given twice")
                continue
            found[code] = (card.findtext("Name"), eights == 1)
        return found

    def defined_types(self):
        types = set()
        for area, name in (("io", "IOCards.xml"), ("gpio", "GPIOCards.xml")):
            root = self.root(area, name)
            if root is not None:
                types |= {card.findtext("Type") for card in root.findall("Card")}
        return types

    def pools(self):
        """{configuration: (core ids, targets, gains)} of the core's I/O-system interfaces."""
        read = lambda name, collection, template: self.lint.read("Core", name, collection, template)
        interfaces = read("IOInterfaces.xml", "IOInterfaces", "IOInterface")
        processors = read("Processors.xml", "Processors", "Processor")
        boards = read("Boards.xml", "Boards", "Board")
        configurations = read("DspCore.xml", "CoreConfigs", "CoreConfig")
        pools = {}
        for selection in configurations.names():
            ids = targets = gains = 0
            for _, board_type in configurations.get(selection).entries("Boards"):
                board = boards.get(board_type)
                for _, processor_type in board.entries("Processors") if board else []:
                    processor = processors.get(processor_type)
                    for name, interface_type in processor.entries("IOInterfaces") if processor else []:
                        interface = interfaces.get(interface_type)
                        if name != POOL_INTERFACE or interface is None:
                            continue
                        ids += len(interface.entries("PatchSources"))
                        parameters = [entry for entry, _ in interface.entries("Parameters")]
                        targets += sum(1 for entry in parameters if entry.endswith(" Target"))
                        gains += sum(1 for entry in parameters if entry.endswith(" Gain"))
            pools[selection] = (ids, targets, gains)
        return pools

    def module(self, where, frame, described, defined, pool):
        """The channels (inputs, outputs) each double slot of the module receives."""
        cards = {}
        for card in frame.findall("Cards/Card"):
            try:
                slot = int(card.findtext("Slot"))
                code = int(card.findtext("Id"), 16)
                inputs, outputs = int(card.findtext("Inputs")), int(card.findtext("Outputs"))
            except (TypeError, ValueError):
                self.lint.fail(f"{where}: a card with a value that is no number")
                continue
            cards[slot] = (code, inputs, outputs)
        for card in frame.findall("GPIO/Card"):
            cards[12] = (int(card.findtext("Id"), 16), 0, 0)
        for slot, (code, _, _) in sorted(cards.items()):
            if code not in described:
                self.lint.fail(f"{where}: slot {slot} has the Id {code:02X}, which Q47Cards.xml does not describe")
            elif described[code][0] not in defined:
                self.lint.fail(f"{where}: slot {slot} has the card type '{described[code][0]}', "
                               f"which the IO and GPIO definitions lack")
        used = [0, 0]
        pairs = []
        eights = lambda code: described.get(code, ("", False))[1]
        for pair in range(6):
            left = cards.get(2 * pair, (0, 0, 0))
            right = cards.get(2 * pair + 1, (0, 0, 0))
            pairs.append([0, 0])
            for direction in (0, 1):
                group = double_slot_group(left[1 + direction], eights(left[0]), right[1 + direction], eights(right[0]))
                counts = group_counts(group)
                used[direction] += sum(counts)
                pairs[-1][direction] = sum(counts)
                if direction == 0 and left[0] in MIC_LEFT_HALVES and counts[0] != 8:
                    self.lint.fail(f"{where}: the microphone half card in slot {2 * pair} receives "
                                   f"{counts[0]} Core Ids, not 8")
        if used[0] > pool[0] or used[1] > min(pool[1], pool[2]):
            self.lint.fail(f"{where}: {used[0]} inputs and {used[1]} outputs exceed the core's pool of "
                           f"{pool[0]} Core Ids, {pool[1]} Targets and {pool[2]} Gains")
        return used, pairs

    def run(self):
        if not os.path.isdir(self.folder):
            self.lint.fail("q47simulation: the area is missing")
            return
        described = self.descriptions()
        defined = self.defined_types()
        pools = self.pools()
        for model in sorted(self.lint.mixers.names()):
            name = f"DefaultCardsFixed_{model}.xml"
            if not os.path.exists(os.path.join(self.folder, name)):
                self.lint.fail(f"q47simulation: no default card set '{name}' for the model '{model}'")
                continue
            root = self.root("q47simulation", name)
            selections = [s for s in lint_core.configurations_of(model) if s in pools]
            if root is None or not selections:
                continue
            pool = tuple(min(pools[s][i] for s in selections) for i in range(3))
            local_pairs = None
            boxes = []
            for frame in root.findall("Frame"):
                address = frame.findtext("Address")
                where = f"q47simulation/{name}: module {address}"
                used, pairs = self.module(where, frame, described, defined, pool)
                if address == "0":
                    local_pairs = pairs
                else:
                    boxes.append((where, int(address), used))
            for where, address, used in boxes:
                carried = local_pairs[address - 1] if local_pairs and 1 <= address <= 6 else [0, 0]
                if used[0] > carried[0] or used[1] > carried[1]:
                    self.lint.fail(f"{where}: {used[0]} inputs and {used[1]} outputs exceed the {carried[0]} and "
                                   f"{carried[1]} channels of the local double slot {address - 1} that carries it")


def q47(lint):
    """Runs the I/O-system checks on a Lint (after lint.mixer())."""
    Q47Lint(lint).run()
