#!/usr/bin/env python3
"""Writes the physical-desk descriptions (system/PhysicalDesk) from
physicaldesk.txt.

    generate_physicaldesk.py OUTPUT_FOLDER          write the files
    generate_physicaldesk.py --check OUTPUT_FOLDER  fail when they differ
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing of ours is written into the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "treefactory", "config"))
import descriptions  # noqa: E402

SOURCE = "plugins/physicaldesk/config/generate_physicaldesk.py"
LIST_ORDER = ("Strips", "Buttons", "Leds", "LedRings", "Knobs", "Faders", "Motors", "Touches", "FaderHalos",
              "Meters", "Displays", "Settings")


def collections():
    files = descriptions.read_tables(os.path.join(HERE, "physicaldesk.txt"))
    files.pop("", None)
    return files


def generate():
    return {name: descriptions.document(collection, SOURCE, LIST_ORDER) for name, collection in collections().items()}


if __name__ == "__main__":
    descriptions.main_for(generate, __doc__)
