"""Writes the physical-desk descriptions (system/PhysicalDesk) from
plugins/physicaldesk/config/physicaldesk.txt.

    python3 -m content physicaldesk OUTPUT_FOLDER          write the files
    python3 -m content physicaldesk --check OUTPUT_FOLDER  fail when they differ
"""

from content import descriptions

SOURCE = "plugins/physicaldesk/config/generate_physicaldesk.py"
LIST_ORDER = ("Strips", "Buttons", "Leds", "LedRings", "Knobs", "Faders", "Motors", "Touches", "FaderHalos",
              "Meters", "Displays", "Settings")


def collections():
    files = descriptions.read_tables(descriptions.config("physicaldesk", "physicaldesk.txt"))
    files.pop("", None)
    return files


def generate():
    return {name: descriptions.document(collection, SOURCE, LIST_ORDER) for name, collection in collections().items()}


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
