#!/usr/bin/env python3
"""Writes the control-mapping descriptions (system/ControlMapping) from
controlmapping.txt.

    generate_controlmapping.py OUTPUT_FOLDER          write the files
    generate_controlmapping.py --check OUTPUT_FOLDER  fail when they differ
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing of ours is written into the source tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "treefactory", "config"))
import descriptions  # noqa: E402

SOURCE = "plugins/controlmapping/config/generate_controlmapping.py"
LIST_ORDER = ("Bays", "Strips", "MappingGroups", "MappingModes", "Buttons", "Knobs", "Leds", "Faders", "Meters",
              "Motors", "Touches", "Displays", "LedRings", "FaderHalos")


def collections():
    files = descriptions.read_tables(os.path.join(HERE, "controlmapping.txt"))
    files.pop("", None)
    return files


def generate():
    return {name: descriptions.document(collection, SOURCE, LIST_ORDER) for name, collection in collections().items()}


if __name__ == "__main__":
    descriptions.main_for(generate, __doc__)
