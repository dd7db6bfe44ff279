#!/usr/bin/env python3
"""Assembles a system area that several sources fill.

    assemble_system_area.py AREA_FOLDER PART_FOLDER...

Empties the area folder and copies every file of every part folder into it.
File names are looked up without regard to case at run time, so two parts
that give the same name in any case are refused rather than one silently
replacing the other.
"""

import os
import shutil
import sys


def main(arguments):
    if len(arguments) < 2:
        raise SystemExit(__doc__)
    area, parts = arguments[0], arguments[1:]
    owners = {}
    faults = []
    for part in parts:
        for folder, _, files in os.walk(part):
            for name in files:
                relative = os.path.relpath(os.path.join(folder, name), part)
                owner = owners.setdefault(relative.lower(), (part, relative))
                if owner[0] != part:
                    faults.append(f"{area}: '{relative}' comes from both {owner[0]} and {part}")
    if faults:
        raise SystemExit("\n".join(faults))
    shutil.rmtree(area, ignore_errors=True)
    os.makedirs(area)
    for part, relative in owners.values():
        target = os.path.join(area, relative)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(part, relative), target)


if __name__ == "__main__":
    main(sys.argv[1:])
