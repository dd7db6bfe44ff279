"""The user-button part of the content lint: what the plug-in
"UserButtonSetup" reads of the shipped tree by name.

Every status file declares the row setup ("Tactronic User Setup" / "SETUP
Controls": the position, label, select, show select, knob and user values of
rows 1 and 2) and the user-key setup ("Encoder Mode User Setup" / "SETUP
Controls": the label, display label, select, show select and assigned
parameter of keys 1 and 2) with their types, the product name, "EQ Unit
Selection" and the upper row's "User Mode Values" (the lower row's is
optional: the Ke1 has none). Both physical control-bay templates have the
setup keys "SETUP TACTRONIX" and "SETUP encoder mode"; every bus of every
model has "Labels" / "Short User" / "Text", "Bus" / "Type" / "AudioValue"
and "Link Type".
"""

import glob
import os

from content.test.lint_labels import parameter_attribute_type, status_declares
from content.test.lint_selection import bus_types

ROW = [("", "Long"), (" Label", "String"), (" Select", "Long"), (" Show Select", "Long"), (" TACT Knob", "Long"),
       (" User Mode Values", "StringArray")]
KEY = [(" Label", "String"), (" Display Label", "String"), (" Select", "Long"), (" Show Select", "Long"),
       (" Assigned", "String")]
STATUS = ([(("Tactronic User Setup", "SETUP Controls", f"ASSIGN ROW {r}{name}"), word) for r in (1, 2)
           for name, word in ROW] +
          [(("Encoder Mode User Setup", "SETUP Controls", f"ASSIGN USER {k}{name}"), word) for k in (1, 2)
           for name, word in KEY] +
          [(("System Information", "Product Information", "Name"), "String"),
           (("Settings", "EQ Unit Selection", "Value"), "Long"),
           (("Desk", "Upper TCX Encoder Assign", "User Mode Values"), "StringArray")])
CONTROL_BAYS = ("Rovudivado", "RovudivadoKe1")
SETUP_KEYS = ("SETUP TACTRONIX", "SETUP encoder mode")
BUS_READ = [("Labels", "Short User", "Text", "string"), ("Bus", "Type", "AudioValue", "long")]


def userbuttonsetup(lint):
    """Runs the user-button checks on a Lint (after lint.mixer() and lint.desks())."""
    for path in sorted(glob.glob(os.path.join(lint.system, "status", "Status*.xml"))):
        for names, word in STATUS:
            if not status_declares(path, names, word):
                lint.fail(f"status/{os.path.basename(path)}: lacks the {word} '{'/'.join(names)}' the user-button "
                          "setup uses")
    for bay_type in CONTROL_BAYS:
        bay = lint.pbays.get(bay_type)
        have = {name for name, _ in bay.entries("Buttons")} if bay else set()
        for key in SETUP_KEYS:
            if key not in have:
                lint.fail(f"PhysicalDesk/Bays.xml: '{bay_type}' lacks the button '{key}' of the user-button setup")
    for model, name, type_name, channel in bus_types(lint):
        where = f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}')"
        for function, parameter, attribute, word in BUS_READ:
            if parameter_attribute_type(lint, channel, function, parameter, attribute) != word:
                lint.fail(f"{where} lacks the {word} '{function}/{parameter}/{attribute}' the user-button "
                          "setup reads")
        link = channel.attribute("Link Type")
        if link is None or link[1].lower() != "long":
            lint.fail(f"{where} lacks the long attribute 'Link Type' the user-button setup reads")
