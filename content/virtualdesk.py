"""Writes the virtual-desk descriptions (system/VirtualDesk) from
plugins/virtualdesk/config/virtualdesk.txt.

    python3 -m content virtualdesk OUTPUT_FOLDER          write the files
    python3 -m content virtualdesk --check OUTPUT_FOLDER  fail when they differ
"""

from content import descriptions

SOURCE = "plugins/virtualdesk/config/generate_virtualdesk.py"
LIST_ORDER = ("Strips", "Buttons", "Leds", "LedRings", "Knobs", "Faders", "Motors", "Touches", "FaderHalos",
              "Meters", "Displays")


def collections():
    files = descriptions.read_tables(descriptions.config("virtualdesk", "virtualdesk.txt"))
    files.pop("", None)
    return files


def generate():
    return {name: descriptions.document(collection, SOURCE, LIST_ORDER) for name, collection in collections().items()}


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
