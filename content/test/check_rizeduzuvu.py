"""Checks the surface driver's area against the physical desk.

    python3 -m content.test.check_rizeduzuvu RIZEDUZUVU_FOLDER PHYSICALDESK_FOLDER

- every Name of a mapping is an item of its bay or strip template, in the
  collection of its kind, and every Setting an item of the bay's Settings;
- element numbers are within the driver's ranges and unique per table of one
  bay object (the Ke1's two Bay nodes are one bay object);
- every model's bays without hardware find their Bay node in the mapping of
  the model's desk type, and RizeDuzuvu.xml names the model's control bay.
Prints one line per finding; exit status 1 when there is one.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from content import descriptions

MODELS = {"Ke1": ("Ke1", 1), "Ke1k": ("Mirak1", 2), "De2d": ("Mirak1", 2), "Ke3k": ("Mirak1", 3),
          "Zo4": ("Mirak", 3), "Ze4v": ("Mirak", 3), "Ke5k": ("Mirak1", 3), "Ta2": ("Mirak", 4),
          "Ru2r": ("Mirak", 4), "Di6": ("Mirak", 4), "Ta6r": ("Mirak", 4), "Ke7k": ("Mirak1", 4)}
KINDS = {"Ke1": ["DazedazoKe1", "RovudivadoKe1"]}
PHYSICAL = {"Buttons": "Buttons", "Touches": "Touches", "Knobs": "Knobs", "TactronixKnobs": "Knobs",
            "Faders": "Faders", "Leds": "Leds", "LedRings": "LedRings", "FaderHalos": "FaderHalos",
            "Motors": "Motors", "Meters": "Meters", "Displays": "Displays"}


def family_of(desk):
    if desk in ("Mirak", "Mirak1"):
        return "mirak"
    if desk == "Ke1":
        return "ke1"
    return "orlan" if "ORLAN" in desk.upper() else "other"


class Table:
    """The numbers one bay object uses, per table."""

    def __init__(self, family):
        self.family = family
        self.ids = {"buttons": set(), "faders": set(), "encoders": set(), "leds": set(), "rings": set()}


def check(area, physical):
    findings = []
    bays = descriptions.read_description(os.path.join(physical, "Bays.xml"), "Bays", "Bay")
    strips = descriptions.read_description(os.path.join(physical, "Strips.xml"), "Strips", "Strip")

    def names(template, collection):
        return {name for name, _ in template.entries(collection)} if template else set()

    files = {}
    for name in sorted(os.listdir(area)):
        if name.endswith("DeskMapping.xml"):
            files[name[: -len("DeskMapping.xml")]] = ElementTree.parse(os.path.join(area, name)).getroot()

    for desk, root in files.items():
        family = family_of(desk)
        led_limit = {"mirak": 1280, "ke1": 1504, "orlan": 2048}.get(family, 0)
        table = None
        for bay in root.iter("Bay"):
            bay_type = bay.findtext("Type", "")
            where = f"{desk}DeskMapping.xml {bay_type}"
            template = bays.get(bay_type)
            if template is None:
                findings.append(f"{where}: no bay template {bay_type}")
                continue
            if table is None or family != "ke1":
                table = Table(family)

            def use(kind, number, entry, limit):
                if not 0 <= number <= limit:
                    findings.append(f"{where}: {entry} number {number} is out of range 0..{limit}")
                if number in table.ids[kind]:
                    findings.append(f"{where}: {entry} number {number} is used twice")
                table.ids[kind].add(number)

            def number(entry, text):
                try:
                    return int(text)
                except (TypeError, ValueError):
                    findings.append(f"{where}: {entry} has no number")
                    return -1

            def element(collection, entry_tag, name, value):
                kind = {"Buttons": "buttons", "Touches": "buttons", "Faders": "faders", "Knobs": "encoders",
                        "TactronixKnobs": "encoders", "Leds": "leds"}.get(collection)
                entry = f"{entry_tag} {name}"
                if kind == "buttons":
                    use(kind, value, entry, 8191 if family == "ke1" else 4095)
                elif kind == "faders":
                    use(kind, value, entry, 63 if family == "ke1" else 15)
                elif kind == "encoders":
                    use(kind, value, entry, 255)
                elif kind == "leds":
                    use(kind, value, entry, led_limit - 1)
                elif collection == "LedRings":
                    use("rings", value, entry, 27 if family == "ke1" else 22)
                elif collection == "Displays" and not 0 <= value <= 7:
                    findings.append(f"{where}: {entry} display {value} is out of range 0..7")

            for collection in bay:
                if collection.tag in PHYSICAL:
                    known = names(template, PHYSICAL[collection.tag])
                    for entry in collection:
                        name = entry.findtext("Name", "")
                        if name not in known:
                            findings.append(f"{where}: {entry.tag} '{name}' is no item of the bay")
                        elif collection.tag != "Touches":
                            element(collection.tag, entry.tag, name, number(entry.tag, entry.findtext("ID")))
                elif collection.tag in ("Settings", "FaderCalibration"):
                    known = names(template, "Settings")
                    for setting in collection.iter("Setting"):
                        if setting.findtext("Name", "") not in known:
                            findings.append(f"{where}: setting '{setting.findtext('Name')}' is no item of the bay")

            for group in bay.iter("Strips"):
                strip_type = group.findtext("Type", "")
                members = [strips.get(t) for _, t in template.entries("Strips")]
                members = [m for m in members if m is not None and m.attribute("Type")[2] == strip_type]
                if not members:
                    findings.append(f"{where}: no strip of type {strip_type}")
                    continue
                for collection in group:
                    if collection.tag not in PHYSICAL:
                        continue
                    for entry in collection:
                        name = entry.findtext("Name", "")
                        numbers = [int(s.text) for s in entry.findall("Strip")]
                        for s in numbers:
                            if not 1 <= s <= len(members):
                                findings.append(f"{where}: {entry.tag} '{name}' strip {s} is out of range")
                            elif name not in names(members[s - 1], PHYSICAL[collection.tag]):
                                findings.append(f"{where}: {entry.tag} '{name}' is no item of strip {s}")
                        if collection.tag == "FaderHalos":
                            for colour in ("IDRed", "IDGreen", "IDBlue", "IDDimGreen"):
                                values = [int(v.text) for v in entry.findall(colour)]
                                if len(values) != len(numbers):
                                    findings.append(f"{where}: {entry.tag} '{name}' has {colour} for "
                                                    f"{len(values)} of {len(numbers)} strips")
                                for value in values:
                                    use("leds", value, f"{entry.tag} {name}", led_limit - 1)
                            continue
                        ids = [number(entry.tag, v.text) for v in entry.findall("ID")]
                        if len(ids) != len(numbers):
                            findings.append(f"{where}: {entry.tag} '{name}' has {len(ids)} IDs for "
                                            f"{len(numbers)} strips")
                        if collection.tag in ("Motors", "Meters"):
                            continue
                        for value in ids:
                            element(collection.tag, entry.tag, name, value)
            # Ring blocks and plain LEDs do not meet.
            base = 19 if family == "ke1" else 16
            for ring in table.ids["rings"]:
                for led in table.ids["leds"]:
                    if (ring + base) * 32 <= led < (ring + base + 1) * 32:
                        findings.append(f"{where}: LED {led} lies in the block of ring {ring}")

    def ignore_lock(path, model):
        root = ElementTree.parse(path).getroot()
        ids = []
        for entry in root.iter("Bay"):
            products = entry.get("ProductName")
            if products is None or model in products:
                ids.append(int(entry.findtext("ID", "-1")))
        return ids

    for model, (desk, control) in MODELS.items():
        root = files.get(desk)
        if root is None:
            findings.append(f"{model}: no {desk}DeskMapping.xml")
            continue
        present = [bay.findtext("Type", "") for bay in root.iter("Bay")]
        for kind in KINDS.get(model, ["Rovudivado", "Dazedazo"]):
            if kind not in present:
                findings.append(f"{model}: {desk}DeskMapping.xml has no Bay of type {kind}")
        variant = os.path.join(area, f"RizeDuzuvu_{model}.xml")
        path = variant if os.path.exists(variant) else os.path.join(area, "RizeDuzuvu.xml")
        if ignore_lock(path, model) != [control]:
            findings.append(f"{model}: {os.path.basename(path)} gives the bays {ignore_lock(path, model)}, "
                            f"expected the control bay {control}")
    return findings


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.strip().splitlines()[2].strip())
    findings = check(sys.argv[1], sys.argv[2])
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
