"""The meter-bridge part of the content lint (system/meterbridge, against
system/Mixer, system/VirtualDesk and system/status).

Every Path of MeterBridgeAttributes.xml finds channels or virtual strips on
each model; every SubItem names one of the six categories and resolves, with
each of its attributes, on every item its Path finds (or, for a row of
meter_map.tsv marked "some", on at least one item of some model), and each
attribute is a long, as the bridge reads it; and the status attributes the
bridge reads and writes exist with their types in both status files.
"""

import os
import re
import xml.etree.ElementTree as ElementTree

from content import meterbridge as generate_meterbridge

MAP_FILE = os.path.join("meterbridge", "MeterBridgeAttributes.xml")
ROOT = re.compile(r"^(Mixer\\Channels|VirtualDesk\\Strips)\\\*\\Attributes\\Type=(.+)$")
# (category, parameter, attribute, type) of every status attribute the bridge uses.
STATUS = (("Meterbridge", "Status", "Enabled", "Long"),
          ("Meterbridge", "Status", "Status", "Long"),
          ("Meterbridge", "Status", "MeterCount", "Long"),
          ("Meterbridge", "Status", "Networkaddress", "String"),
          ("Lumnet", "Enabled", "Value", "Long"),
          ("Lumnet", "Address", "SetPressed", "Long"),
          ("System Information", "Lumnet", "IP address", "String"),
          ("Mirroring", "Status", "Mode", "Long"),
          ("Mirroring", "Status", "Meter Mode", "Long"),
          ("Mirroring", "Status", "Enabled", "Long"))


class MeterBridgeLint:
    def __init__(self, lint):
        self.lint = lint
        self.where = MAP_FILE.replace(os.sep, "/")

    def items(self, model, root):
        """[(name, resolver)] of what the root finds on the model, None for a root the lint cannot follow."""
        match = ROOT.match(root)
        if not match:
            return None
        collection, kind = match.groups()
        found = []
        for name, type_name in model.entries("Channels"):
            if collection == "Mixer\\Channels":
                template = self.lint.channels.get(type_name)
                resolve = self.channel_attribute
            else:
                template = self.lint.vstrips.get(type_name)
                resolve = self.strip_attribute
            kind_of = template.attribute("Type") if template else None
            if kind_of is not None and kind_of[2] == kind:
                found.append((name, lambda path, attribute, t=template, r=resolve: r(t, path, attribute)))
        return found

    @staticmethod
    def entry_type(template, list_element, name):
        for entry, type_name in template.entries(list_element) if template else []:
            if entry == name:
                return type_name
        return None

    def channel_attribute(self, channel, path, attribute):
        parts = path.split("\\")
        if len(parts) != 4 or parts[0] != "Functions" or parts[2] != "Parameters":
            return None
        function = self.lint.functions.get(self.entry_type(channel, "Functions", parts[1]) or "")
        parameter = self.lint.parameters.get(self.entry_type(function, "Parameters", parts[3]) or "")
        found = parameter.attribute(attribute) if parameter else None
        return found[1] if found else None

    def strip_attribute(self, strip, path, attribute):
        parts = path.split("\\")
        if len(parts) != 2 or parts[0] != "Meters":
            return None
        meter = self.lint.vcontrols["Meters"].get(self.entry_type(strip, "Meters", parts[1]) or "")
        found = meter.attribute(attribute) if meter else None
        return found[1] if found else None

    def meter_map(self):
        path = os.path.join(self.lint.system, MAP_FILE)
        try:
            paths = ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{self.where}: cannot be read: {error}")
            return
        presence = {(row.root, row.sub_item, row.attribute): row.presence for row in generate_meterbridge.read_rows()}
        resolved_somewhere = {}
        for path_element in paths.findall("Path"):
            root = path_element.findtext("Root", "")
            for model in self.lint.mixers.templates:
                found = self.items(model, root)
                if found is None:
                    self.lint.fail(f"{self.where}: the root '{root}' is no search of mixer channels or virtual "
                                   "strips by type")
                    break
                if not found:
                    self.lint.fail(f"{self.where}: the root '{root}' finds nothing on {model.name}")
                    continue
                for sub_item in path_element.findall("SubItem"):
                    self.sub_item(model, root, found, sub_item, presence, resolved_somewhere)
        for (root, sub, attribute), count in resolved_somewhere.items():
            if count == 0:
                self.lint.fail(f"{self.where}: '{sub}' '{attribute}' below '{root}' resolves on no model")

    def sub_item(self, model, root, found, element, presence, resolved_somewhere):
        sub = element.findtext("Root", "")
        category = element.get("Category")
        if category not in generate_meterbridge.CATEGORIES:
            self.lint.fail(f"{self.where}: '{sub}' below '{root}' has the category '{category}'")
        for attribute_element in element.findall("Attribute"):
            attribute = attribute_element.text or ""
            key = (root, sub, attribute)
            words = [(name, resolve(sub, attribute)) for name, resolve in found]
            missing = [name for name, word in words if word is None]
            resolved_somewhere[key] = resolved_somewhere.get(key, 0) + len(words) - len(missing)
            if missing and presence.get(key, "all") == "all":
                self.lint.fail(f"{self.where}: '{sub}' '{attribute}' below '{root}' does not resolve on "
                               f"{model.name} '{missing[0]}' ({len(missing)} of {len(words)})")
            for name, word in words:
                if word is not None and word.lower() != "long":
                    self.lint.fail(f"{self.where}: '{sub}' '{attribute}' of {model.name} '{name}' is a "
                                   f"{word}, not a long")
                    break

    def status(self):
        for name in ("Status.xml", "Status_Ke1.xml"):
            path = os.path.join(self.lint.system, "status", name)
            try:
                root = ElementTree.parse(path).getroot()
            except (OSError, ElementTree.ParseError) as error:
                self.lint.fail(f"status/{name}: cannot be read: {error}")
                continue
            have = {}
            for category in root.findall("Categories/Category"):
                for parameter in category.findall("Parameters/Parameter"):
                    for attribute in parameter.findall("Attributes/Attribute"):
                        key = (category.findtext("Name"), parameter.findtext("Name"), attribute.findtext("Name"))
                        have.setdefault(key, attribute.findtext("Type"))
            for category, parameter, attribute, word in STATUS:
                if have.get((category, parameter, attribute)) != word:
                    self.lint.fail(f"status/{name}: the meter bridge's {category}\\{parameter}\\{attribute} "
                                   f"({word}) is missing or of the type {have.get((category, parameter, attribute))}")


def meterbridge(lint):
    check = MeterBridgeLint(lint)
    check.meter_map()
    check.status()
