"""Writes the control-mapping descriptions (system/ControlMapping) from the
tables of plugins/controlmapping/config/controlmapping_content.py.

    python3 -m content controlmapping OUTPUT_FOLDER          write the files
    python3 -m content controlmapping --check OUTPUT_FOLDER  fail when they differ

Template names: a mapping template is named by its attributes ("To Level",
"To Nothing" for an empty "To", "Ignore" without one); a strip template by its
bay and strip type ("Dazedazo Input"). Mode, control and group templates are
written once for every distinct content and named by the mode, control or
group, numbered on where one name has several contents ("SOLO SEL (2)").
"""

from content import descriptions

content = descriptions.table_module("controlmapping", "controlmapping_content")

SOURCE = "plugins/controlmapping/config/generate_controlmapping.py"
LIST_ORDER = ("Bays", "Strips", "MappingGroups", "MappingModes") + content.KINDS


def mapping_name(attributes):
    if not attributes or attributes[0][0] != "To":
        head = "Ignore"
    else:
        head = f"To {attributes[0][2]}" if attributes[0][2] else "To Nothing"
        attributes = attributes[1:]
    return "; ".join([head] + [f"{name} {value}" for name, _, value in attributes])


class Writer:
    def __init__(self):
        self.files = {}
        self.modes = self.collection("mappingmodes.xml", "MappingModes", "MappingMode")
        self.mappings, self.controls = {}, {}
        for kind in content.KINDS:
            element = content.ELEMENT[kind]
            self.mappings[kind] = self.collection(f"{element.lower()}mappings.xml", f"{element}Mappings",
                                                  f"{element}Mapping")
        for kind in content.KINDS:
            self.controls[kind] = self.collection(f"{kind.lower()}.xml", kind, content.ELEMENT[kind])
        self.groups = self.collection("mappinggroups.xml", "MappingGroups", "MappingGroup")
        self.strips = self.collection("strips.xml", "Strips", "Strip")
        self.bays = self.collection("bays.xml", "Bays", "Bay")
        self.models = self.collection("controlmappings.xml", "ControlMappings", "ControlMapping")
        self.named = {}  # (collection file, content) -> template name
        self.groups.chosen = list(content.CHOSEN)

    def collection(self, name, element, template):
        collection = descriptions.Collection(element, template)
        self.files[name] = collection
        return collection

    def mapping(self, kind, mapping):
        attributes = mapping.attributes()
        name = mapping_name(attributes)
        if self.mappings[kind].get(name) is None:
            self.mappings[kind].add(name).attributes = attributes
        return name

    def once(self, collection, name, content_key, fill):
        """The template of that content in the collection, added (and filled) on first use."""
        key = (id(collection), content_key)
        if key not in self.named:
            taken = set(collection.names())
            number, unique = 1, name
            while unique in taken:
                number += 1
                unique = f"{name} ({number})"
            self.named[key] = unique
            fill(collection.add(unique))
        return self.named[key]

    def mode(self, mode):
        attributes = mode.attributes()

        def fill(template):
            template.attributes = attributes
        return self.once(self.modes, mode.name, (mode.name, tuple(attributes)), fill)

    def control(self, kind, control, keyed):
        element = content.ELEMENT[kind]
        mappings = [(key, self.mapping(kind, mapping)) for key, mapping in keyed]

        def fill(template):
            template.add_list(f"{element}Mappings", f"{element}Mapping").extend(mappings)
        return self.once(self.controls[kind], control, (control, tuple(mappings)), fill)

    def group(self, group):
        modes = [(mode.name, self.mode(mode)) for mode in group.modes]
        lists = [(kind, [(control, self.control(kind, control, keyed)) for control, keyed in group.controls[kind]])
                 for kind in content.KINDS if group.controls[kind]]
        attributes = group.attributes()

        def fill(template):
            template.add_list("MappingModes", "MappingMode").extend(modes)
            for kind, entries in lists:
                template.add_list(kind, content.ELEMENT[kind]).extend(entries)
            template.attributes = attributes
        content_key = (group.name, tuple(modes), tuple((kind, tuple(entries)) for kind, entries in lists), tuple(attributes))
        return self.once(self.groups, group.name, content_key, fill)

    def bay(self, bay):
        template = self.bays.add(bay.name)
        strips = template.add_list("Strips", "Strip")
        for kind, groups in bay.strips:
            strip = self.strips.add(f"{bay.name} {kind}")
            entries = strip.add_list("MappingGroups", "MappingGroup")
            entries += [(group.name, self.group(group)) for group in groups]
            strips.append((kind, strip.name))
        if bay.groups:
            entries = template.add_list("MappingGroups", "MappingGroup")
            entries += [(group.name, self.group(group)) for group in bay.groups]


def collections():
    writer = Writer()
    for bay in content.bays():
        writer.bay(bay)
    for model in content.MODELS:
        entries = writer.models.add(model).add_list("Bays", "Bay")
        entries += [(bay, bay) for bay in content.model_bays(model)]
    return writer.files


def generate():
    return descriptions.documents(collections(), SOURCE, LIST_ORDER)


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
