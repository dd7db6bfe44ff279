"""Writes the physical-desk descriptions (system/PhysicalDesk) from
plugins/physicaldesk/config/physicaldesk.txt.

    python3 -m content physicaldesk OUTPUT_FOLDER          write the files
    python3 -m content physicaldesk --check OUTPUT_FOLDER  fail when they differ
"""

from content import descriptions

SOURCE = "plugins/physicaldesk/config/generate_physicaldesk.py"
AREA = descriptions.TableArea("physicaldesk", "physicaldesk.txt", SOURCE,
                              ("Strips",) + descriptions.CONTROL_LISTS + ("Settings",))
collections, generate = AREA.collections, AREA.generate


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
