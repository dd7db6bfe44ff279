#!/usr/bin/env python3
"""The screens scripts/gallery shows, from the screen table and the screen modes:

    scripts/lib/gallery_plan.py

One line per screen and bay type of plugins/graphicalui/config/screens.tsv,
in the table's order by bay type: the bay type, a tab, the area that shows
the screen on that type (that of the first screen mode of
system/ScreenLogic listing the screen for the type), a tab, the screen.
A screen no mode lists for the type (one a state table or a page of its
own shows) goes where a mode of another type shows it, the control bays'
"TouchTopLeft" being the fader bays' "Touch", else in the type's main
touch area; a fourth column "unlisted" says so.
"""

import csv
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT))

from content import descriptions  # noqa: E402


def table():
    """[(screen, [bay types])] of the screen table, in its order."""
    rows = []
    with open(ROOT / "plugins" / "graphicalui" / "config" / "screens.tsv", newline="") as file:
        lines = [line for line in file if not line.startswith("#")]
    for row in csv.DictReader(lines, delimiter="\t"):
        rows.append((row["Screen"], row["BayTypes"].split("|")))
    return rows


def plan():
    content = descriptions.table_module("screenlogic", "screenlogic_content")
    modes = content.MODES
    main_area = {t: ("TouchTopLeft" if t in content.CONTROL_BAY_TYPES else "Touch") for t in content.ALL_BAY_TYPES}
    across = {"TouchTopLeft": "Touch", "Touch": "TouchTopLeft"}
    rows = table()
    types = []
    for _, bay_types in rows:
        types += [t for t in bay_types if t not in types]
    lines = []
    for bay_type in types:
        for screen, bay_types in rows:
            if bay_type not in bay_types:
                continue
            area = next((m.area for m in modes if screen in m.screens and bay_type in m.bay_types), "")
            if area:
                lines.append(f"{bay_type}\t{area}\t{screen}")
                continue
            areas = content.BAY_AREAS[bay_type]
            elsewhere = [m.area for m in modes if screen in m.screens]
            elsewhere += [across[a] for a in elsewhere if a in across]
            area = next((a for a in elsewhere if a in areas), main_area[bay_type])
            lines.append(f"{bay_type}\t{area}\t{screen}\tunlisted")
    return lines


if __name__ == "__main__":
    print("\n".join(plan()))
