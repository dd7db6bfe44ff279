"""Writes the virtual-desk descriptions (system/VirtualDesk) from
plugins/virtualdesk/config/virtualdesk.txt.

    python3 -m content virtualdesk OUTPUT_FOLDER          write the files
    python3 -m content virtualdesk --check OUTPUT_FOLDER  fail when they differ
"""

from content import descriptions

SOURCE = "plugins/virtualdesk/config/generate_virtualdesk.py"
AREA = descriptions.TableArea("virtualdesk", "virtualdesk.txt", SOURCE, ("Strips",) + descriptions.CONTROL_LISTS)
collections, generate = AREA.collections, AREA.generate


def main(arguments):
    descriptions.main_for(generate, __doc__, arguments)
