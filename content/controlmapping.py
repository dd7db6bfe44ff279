"""Writes the control-mapping descriptions (system/ControlMapping) from
plugins/controlmapping/config/controlmapping.txt.

    python3 -m content controlmapping OUTPUT_FOLDER          write the files
    python3 -m content controlmapping --check OUTPUT_FOLDER  fail when they differ
"""

from content import descriptions

SOURCE = "plugins/controlmapping/config/generate_controlmapping.py"
LIST_ORDER = ("Bays", "Strips", "MappingGroups", "MappingModes", "Buttons", "Knobs", "Leds", "Faders", "Meters",
              "Motors", "Touches", "Displays", "LedRings", "FaderHalos")


def collections():
    files = descriptions.read_tables(descriptions.config("controlmapping", "controlmapping.txt"))
    files.pop("", None)
    return files


def generate():
    return {name: descriptions.document(collection, SOURCE, LIST_ORDER) for name, collection in collections().items()}


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
