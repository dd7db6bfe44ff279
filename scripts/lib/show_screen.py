#!/usr/bin/env python3
"""What makes a touch screen show a screen, for scripts/screenshot --show:

    scripts/lib/show_screen.py SCREEN < BAYS

BAYS: the model's bays in bay order (the bays of the touch screens, "Bay 1"
first), a line each: its type, a tab, its name. The screen modes of system/ScreenLogic
(plugins/screenlogic/config/screenlogic_content.py) say which bay shows the
screen: the first bay of a type of the first mode listing the screen whose
conditions compare a bay's touch mode, else of the first mode listing it. The
output is that bay's index (0 for "Bay 1") on the first line, then the lines
the live probe takes: "set PATH = VALUE" for each of the mode's conditions
when it compares a touch mode, else for the "Visible Screens" of the mode's
area. Exit code 1, with the reason on standard error, when no mode of those
bay types lists the screen.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2]))

from content import descriptions  # noqa: E402

TOUCH_MODES = ("TouchTopLeftMode", "TouchMode")


def compares_touch_mode(mode):
    return any(path.rsplit("\\", 1)[-1] in TOUCH_MODES for path, _ in mode.conditions)


def show(screen, bays):
    """(bay index, probe lines) of the screen on the bays [(type, name)], or None when no mode shows it there."""
    bay_types = [bay_type for bay_type, _ in bays]
    modes = descriptions.table_module("screenlogic", "screenlogic_content").MODES
    listing = [m for m in modes if screen in m.screens and any(t in m.bay_types for t in bay_types)]
    if not listing:
        return None
    mode = next((m for m in listing if compares_touch_mode(m)), listing[0])
    index = next(i for i, t in enumerate(bay_types) if t in mode.bay_types)
    bay_name = bays[index][1]

    def placed(path):
        return path.replace("%bayname%", bay_name).replace("%bay%", str(index + 1)).replace("%strip%", "1")

    if compares_touch_mode(mode):
        lines = [f"set {placed(path)} = {value}" for path, value in mode.conditions]
    else:
        lines = [f"set GraphicalUI\\Bays\\Bay {index + 1}\\Areas\\{mode.area}\\Attributes\\Visible Screens = {screen}"]
    return index, lines


def main(argv):
    if len(argv) != 2:
        print("usage: scripts/lib/show_screen.py SCREEN < BAYS", file=sys.stderr)
        return 64
    bays = [tuple(line.rstrip("\n").split("\t", 1)) for line in sys.stdin if "\t" in line]
    found = show(argv[1], bays)
    if found is None:
        types = ", ".join(sorted({bay_type for bay_type, _ in bays}))
        print(f'no screen mode shows "{argv[1]}" on the bay types {types}', file=sys.stderr)
        return 1
    index, lines = found
    print(index)
    for line in lines:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
