"""Writes the surface driver's area (system/rizeduzuvu): one desk mapping per
desk type ("<desk type>DeskMapping.xml") and RizeDuzuvu.xml with the buttons
that act while the desk is locked (and its Ke1 variant).

    python3 -m content rizeduzuvu OUTPUT_FOLDER          write the files
    python3 -m content rizeduzuvu --check OUTPUT_FOLDER  fail when they differ

The element numbers come from plugins/rizeduzuvu/config/desk_numbering.txt over the controls of the
physical-desk bay templates (plugins/physicaldesk/config/physicaldesk.txt):
every control of a bay and of its strips gets a number of its kind, in the
order the templates list them. The simulated bays read the same files.
"""

from xml.sax.saxutils import escape

from content import descriptions

SOURCE = "plugins/rizeduzuvu/config/generate_rizeduzuvu.py"
PHYSICAL = descriptions.config("physicaldesk", "physicaldesk.txt")
NUMBERING = descriptions.config("rizeduzuvu", "desk_numbering.txt")

# The settings blocks of the mappings: (node, purpose, [(name, ID, Size)]).
MIRAK_SETTINGS = [
    ("Settings", 1, [("Configuration", 1, 1), ("Pressed Time", 1, 2), ("UpDelayed Time", 3, 2),
                     ("DoubleClick Time", 5, 1), ("Debounce Time", 6, 1)]),
    ("Settings", 3, [("Led Brightness", 1, 1), ("Led Meter Brightness", 2, 1), ("Illumination Brightness", 3, 1),
                     ("TFT Brightness", 4, 1), ("TFT On/Off", 5, 1), ("LCD Brightness", 6, 1)]),
    ("Settings", 5, [("Disable Fader Touch", 1, 1), ("Lock Faders", 2, 1)]),
    ("Settings", 6, [("Meter Decay Time", 1, 1), ("Meter Peak Hold Time", 2, 1), ("Meter Overload Hold Time", 3, 1)]),
    ("Settings", 7, [("Side Frame On/Off", 1, 1)]),
]
MIRAK1_BACKLIGHT = [("Backlight On/Off", 7, 1), ("Backlight Brightness", 8, 1)]
KE1_SETTINGS = [
    ("FaderCalibration", 1, [("Configuration", 1, 1)]),
    ("Settings", 2, [("Pressed Time", 1, 2), ("UpDelayed Time", 3, 2), ("DoubleClick Time", 5, 1),
                     ("Debounce Time", 6, 1)]),
    ("Settings", 6, [("Main Meter Decay Time", 1, 2), ("Channel Meter Decay Time", 3, 2), ("Spare", 5, 2),
                     ("Main Meter Peak Hold Time", 7, 2), ("Channel Meter Peak Hold Time", 9, 2),
                     ("Main Meter Mode", 11, 1), ("Channel Meter Mode", 12, 1)]),
    ("Settings", 8, [("Led LCD Brightness", 1, 1), ("TFT Brightness", 2, 1), ("LCD Contrast", 3, 1),
                     ("Illumination Brightness", 4, 1), ("Spare", 5, 1), ("Spare", 6, 1)]),
]
SENSITIVITIES = [("Knob", "1.0"), ("TactronixKnob", "1.0")]

# The control bay's id per group of products (the bay address of its descriptor).
CONTROL_BAY_IDS = [("Ke1", 1), ("Ke1k,De2d", 2), ("Ke3k,Zo4,Ze4v,Ke5k", 3), ("Ta2,Ru2r,Di6,Ta6r,Ke7k", 4)]


class Pool:
    """Numbers handed out in order from ranges."""

    def __init__(self, ranges, what):
        self.numbers = [n for first, last in ranges for n in range(first, last + 1)]
        self.at = 0
        self.what = what

    def take(self, reserved=()):
        while self.at < len(self.numbers) and self.numbers[self.at] in reserved:
            self.at += 1
        if self.at >= len(self.numbers):
            raise descriptions.TableError(f"{NUMBERING}: no {self.what} number left")
        number = self.numbers[self.at]
        self.at += 1
        return number


class BayNumbering:
    def __init__(self, bay_type, template, shared):
        self.bay_type, self.template, self.shared = bay_type, template, shared
        self.pools = {}
        self.rings = None
        self.displays = None
        self.lit = {}
        self.skip = set()
        self.unlock = None


def read_numbering():
    files = []
    current = None
    for number, raw in enumerate(open(NUMBERING, encoding="utf-8"), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = descriptions.FIELDS.split(line)
        word, values = fields[0], fields[1:]
        where = f"{NUMBERING}:{number}"
        if word == "file":
            files.append({"name": values[0], "desk": values[1], "family": values[2], "bays": []})
        elif word == "bay":
            current = BayNumbering(values[0], values[1], len(values) > 2 and values[2] == "shared")
            files[-1]["bays"].append(current)
        elif word in ("buttons", "faders", "encoders", "leds"):
            numbers = [int(v) for v in values]
            current.pools[word] = Pool(list(zip(numbers[::2], numbers[1::2])), word)
        elif word == "rings":
            current.rings = Pool([(int(v), int(v)) for v in " ".join(values).split()], "ring")
        elif word == "displays":
            current.displays = Pool([(0, int(values[0]) - 1)], "display")
        elif word == "lit":
            current.lit[values[0]] = int(values[1])
        elif word == "skip":
            current.skip.add((values[0], values[1]))
        elif word == "unlock":
            current.unlock = values[0]
        else:
            raise descriptions.TableError(f"{where}: unknown line {word!r}")
    return files


def physical_templates():
    files = descriptions.read_tables(PHYSICAL)
    types = {}
    for collection in files.values():
        for template in collection.templates:
            types[(collection.element, template.name)] = template
    return files, types


def control_type(types, collection, type_name):
    """The template name of a control entry (Knob, AssignableKnob, Overloadmeter ...)."""
    return type_name


def xml_collection(family, collection, type_name, level):
    """The XML collection and entry element of a physical collection's entry,
    or None when the file's family does not map it."""
    if collection == "Buttons":
        return ("Buttons", "Button")
    if collection == "Touches":
        return ("Touches", "Touch") if level == "strip" else ("Touches", "Touch")
    if collection == "Knobs":
        return ("TactronixKnobs", "TactronixKnob") if type_name == "AssignableKnob" else ("Knobs", "Knob")
    if collection == "Faders":
        return ("Faders", "Fader")
    if collection == "Leds":
        return ("Leds", "Led")
    if collection == "LedRings":
        if family == "orlan":
            return None
        return ("LedRings", "LedRingKe1" if family == "ke1" else "LedRing")
    if collection == "FaderHalos":
        return None if family == "orlan" or level == "bay" else ("FaderHalos", "FaderHalo")
    if collection == "Motors":
        return ("Motors", "FaderMotor") if level == "strip" else None
    if collection == "Meters":
        return ("Meters", "Overloadmeter" if type_name == "Overloadmeter" else "Meter") if level == "strip" else None
    if collection == "Displays":
        return ("Displays", "Display") if level == "strip" else None
    return None


class Numberer:
    """Hands out the numbers of one bay object."""

    def __init__(self, numbering):
        self.numbering = numbering
        self.meters = 0
        self.reserved = set(numbering.lit.values())

    def carry(self, numbering):
        """A further bay kind of the same bay object: its own lines replace
        the pools it names, the others go on."""
        for word, pool in numbering.pools.items():
            self.numbering.pools[word] = pool
        if numbering.rings is not None:
            self.numbering.rings = numbering.rings
        if numbering.displays is not None:
            self.numbering.displays = numbering.displays
        self.reserved |= set(numbering.lit.values())
        self.numbering.lit = numbering.lit
        self.numbering.skip = numbering.skip

    def take(self, collection, entry, name, level):
        n = self.numbering
        if collection in ("Buttons", "Touches"):
            return n.pools["buttons"].take()
        if collection == "Knobs":
            return n.pools["encoders"].take()
        if collection == "Faders":
            return n.pools["faders"].take()
        if collection == "Leds":
            if level == "bay" and name in n.lit:
                return n.lit[name]
            return n.pools["leds"].take(self.reserved)
        if collection == "LedRings":
            return n.rings.take()
        if collection == "Displays":
            if n.displays is None or n.displays.at >= len(n.displays.numbers):
                return None
            return n.displays.take()
        raise descriptions.TableError(f"no numbering for {collection}")


def entries_of(template):
    """(collection, name, type) of a template's lists, in table order."""
    for list_element, _, entries in template.lists:
        for name, type_name in entries:
            yield list_element, name, type_name


def bay_node(out, numbering, numberer, files, family, unlock_ids):
    bays = files["Bays.xml"]
    strips = files["Strips.xml"]
    template = bays.get(numbering.template)
    if template is None:
        raise descriptions.TableError(f"{NUMBERING}: no bay template {numbering.template}")
    skip = numbering.skip
    out.append("    <Bay>")
    out.append(f"      <Type>{numbering.bay_type}</Type>")
    out.append("      <Sensitivities>")
    for name, value in SENSITIVITIES:
        out.append(f"        <Sensitivity><Name>{name}</Name><Value>{value}</Value></Sensitivity>")
    out.append("      </Sensitivities>")

    # Strip groups: the bay's strips by strip type, in the bay's order.
    groups = []
    for _, strip_name, strip_template in [e for e in entries_of(template) if e[0] == "Strips"]:
        strip = strips.get(strip_template)
        strip_type = strip.attribute("Type")[2]
        for group in groups:
            if group[0] == strip_type:
                group[1].append(strip)
                break
        else:
            groups.append((strip_type, [strip]))
    for strip_type, members in groups:
        lists = {}  # (xml collection, entry element, name) -> [(strip, numbers)]
        order = []
        for number, strip in enumerate(members, 1):
            for collection, name, type_name in entries_of(strip):
                if (collection, name) in skip:
                    continue
                target = xml_collection(family, collection, type_name, "strip")
                if target is None:
                    continue
                key = (target[0], target[1], name)
                if collection == "FaderHalos":
                    ids = tuple(numberer.take("Leds", None, name, "strip") for _ in range(4))
                elif collection == "Motors":
                    ids = None  # the fader's number, set below
                elif collection == "Meters":
                    ids = numberer.meters + number - 1
                else:
                    ids = numberer.take(collection, target[1], name, "strip")
                    if ids is None:
                        continue
                if key not in lists:
                    lists[key] = []
                    order.append(key)
                lists[key].append([number, ids, collection])
        # Motors move the fader of the same strip and name.
        for key in order:
            if key[0] == "Motors":
                faders = {s: i for s, i, _ in lists.get(("Faders", "Fader", key[2]), [])}
                lists[key] = [[s, faders[s], c] for s, _, c in lists[key] if s in faders]
        numberer.meters += len(members)
        out.append("      <Strips>")
        out.append(f"        <Type>{strip_type}</Type>")
        out.append(f"        <Count>{len(members)}</Count>")
        for collection in ("Buttons", "Knobs", "TactronixKnobs", "Faders", "Touches", "Leds", "LedRings",
                           "FaderHalos", "Motors", "Meters", "Displays"):
            keys = [k for k in order if k[0] == collection and lists[k]]
            if not keys:
                continue
            out.append(f"        <{collection}>")
            for _, entry, name in keys:
                parts = [f"<Name>{escape(name)}</Name>"]
                for strip_number, ids, _ in lists[(collection, entry, name)]:
                    parts.append(f"<Strip>{strip_number}</Strip>")
                    if collection == "FaderHalos":
                        for colour, number in zip(("IDRed", "IDGreen", "IDBlue", "IDDimGreen"), ids):
                            parts.append(f"<{colour}>{number}</{colour}>")
                    else:
                        parts.append(f"<ID>{ids}</ID>")
                out.append(f"          <{entry}>{''.join(parts)}</{entry}>")
            out.append(f"        </{collection}>")
        out.append("      </Strips>")

    # Bay-level controls.
    bay_lists = {}
    for collection, name, type_name in entries_of(template):
        if collection in ("Strips", "Settings"):
            continue
        target = xml_collection(family, collection, type_name, "bay")
        if target is None:
            continue
        number = numberer.take(collection, target[1], name, "bay")
        bay_lists.setdefault(target[0], []).append((target[1], name, number))
        if name == numbering.unlock and collection == "Buttons":
            unlock_ids.append(number)
    for collection in ("Buttons", "Touches", "Knobs", "TactronixKnobs", "Faders", "Leds", "LedRings"):
        if collection not in bay_lists:
            continue
        out.append(f"      <{collection}>")
        for entry, name, number in bay_lists[collection]:
            out.append(f"        <{entry}><Name>{escape(name)}</Name><ID>{number}</ID></{entry}>")
        out.append(f"      </{collection}>")

    # Settings blocks.
    blocks = []
    if family == "mirak":
        blocks = [(node, purpose, list(items)) for node, purpose, items in MIRAK_SETTINGS]
        if numbering.desk == "Mirak1":
            blocks[1][2].extend(MIRAK1_BACKLIGHT)
    elif family == "ke1" and numbering.bay_type == "RovudivadoKe1":
        blocks = KE1_SETTINGS
    for node, purpose, items in blocks:
        out.append(f"      <{node}>")
        out.append(f"        <Purpose>{purpose}</Purpose>")
        for name, offset, size in items:
            out.append(f"        <Setting><Name>{escape(name)}</Name><ID>{offset}</ID><Size>{size}</Size></Setting>")
        out.append(f"      </{node}>")
    out.append("    </Bay>")


def mapping_file(entry, files):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- Written by {SOURCE} from desk_numbering.txt and the physical-desk templates; do not edit. -->",
           "<Desk>", "  <Bays>"]
    numberer = None
    unlock_ids = []
    for numbering in entry["bays"]:
        numbering.desk = entry["desk"]
        if numbering.shared and numberer is not None:
            numberer.carry(numbering)
            numberer.numbering.bay_type = numbering.bay_type
            numberer.numbering.template = numbering.template
            numberer.numbering.unlock = numbering.unlock
            numberer.numbering.desk = entry["desk"]
            current = numberer.numbering
        else:
            numberer = Numberer(numbering)
            current = numbering
        bay_node(out, current, numberer, files, entry["family"], unlock_ids)
    out += ["  </Bays>", "</Desk>", ""]
    return "\n".join(out), unlock_ids


def ignore_lock_file(groups):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- Written by {SOURCE}: the buttons of the control bay that act while the desk is locked. -->",
           "<RizeDuzuvu>", "  <IgnoreLock>", "    <Bays>"]
    for products, bay_id, buttons in groups:
        out.append(f'      <Bay ProductName="{products}">')
        out.append(f"        <ID>{bay_id}</ID>")
        out.append("        <Buttons>" + "".join(f"<ID>{b}</ID>" for b in buttons) + "</Buttons>")
        out.append("      </Bay>")
    out += ["    </Bays>", "  </IgnoreLock>", "</RizeDuzuvu>", ""]
    return "\n".join(out)


def generate():
    files, _ = physical_templates()
    written = {}
    unlock = {}
    for entry in read_numbering():
        text, unlock_ids = mapping_file(entry, files)
        written[entry["name"]] = text
        unlock[entry["desk"]] = unlock_ids
    groups = []
    for products, bay_id in CONTROL_BAY_IDS:
        desk = "Ke1" if products == "Ke1" else "Mirak"
        groups.append((products, bay_id, unlock[desk]))
    # "Ke1k,De2d" contains "Ke1": the Ke1 reads a file of its own.
    written["RizeDuzuvu.xml"] = ignore_lock_file([g for g in groups if g[0] != "Ke1"])
    written["RizeDuzuvu_Ke1.xml"] = ignore_lock_file([g for g in groups if g[0] == "Ke1"])
    return written


def main(arguments):
    descriptions.main_for(generate, __doc__.strip().splitlines()[-1], arguments)
