"""The I/O part of the content lint (system/io and system/gpio, and the two
value tables of system/tables they rely on).

Every control definition a port names and every port definition a card or
virtual GPIO names is defined; every Target port has the control "Gain";
control attribute types are the exact lower-case words the readers know (a
capitalised "Double" would give an item reference); GPIO port directions are
exactly "Input" or "Output"; every card type the I/O system can report has an
IO or a GPIO definition; "CoreGain" has 1102 entries with 0 dB at index 901,
and both assignable-pin tables hold 80 entries.
"""

import os
import xml.etree.ElementTree as ElementTree

# The card types the I/O system reports, by the name of its card-type table
# (codes 0, 80 and 81 have no card object and never reach the models).
REPORTED_CARD_TYPES = (
    "ANALOG LINE OUT", "ANALOG LINE IN", "AES", "AES SFC IN", "AES SFC IN OUT", "GPIO", "GPIO WITH SLAVE",
    "ADAT 8", "ADAT 16", "TDIF 8", "TDIF 16", "SDI", "ETHERSOUND", "GPIO STAGEBOX", "MIC EVEN INSERT",
    "MIC ODD INSERT", "DOLBY E SINGLE MODULE", "DOLBY E DOUBLE MODULE", "MIC EVEN COMP", "MIC ODD COMP", "MIC EVEN",
    "MIC ODD", "MADI", "COBRANET", "STAGEBOX MIC", "STAGEBOX LINE OUT", "STAGEBOX AES OUT", "STAGEBOX AES IN",
    "STAGEBOX COBRANET", "ANX PRO16", "LUMNET LINK", "STAGEBOX ANX PRO16", "SDI 3G DEEMBEDDER", "SDI DEEMBEDDER",
    "STAGEBOX ETHERSOUND", "MIC LINE OUT EVEN", "AVB", "KE1 MIC", "KE1 LINE OUT", "KE1 LOCAL", "SDI 3G",
    "KE1 LINE OUT AES", "STAGEBOX PLKX", "PLKX", "HQ MIC", "DANTE", "KE3K LOCAL", "KE3K DANTE MADI",
    "KE3K AES SFC IN", "PLKX ABB", "FULL RANGE MIC", "KE3K MIC", "KE3K LINE OUT", "KE3K LINE OUT AES", "KE3K HQ MIC")
CONTROL_TYPE_WORDS = ("double", "long", "string")
ASSIGNABLE_TABLES = ("Signaling Assignable GPI Parameters", "Signaling Assignable GPO Parameters")


class IOLint:
    def __init__(self, lint):
        self.lint = lint
        self.system = lint.system

    def root(self, area, name):
        path = os.path.join(self.system, area, name)
        try:
            return ElementTree.parse(path).getroot()
        except (OSError, ElementTree.ParseError) as error:
            self.lint.fail(f"{area}/{name}: cannot be read: {error}")
            return ElementTree.Element("none")

    def controls(self, area, name):
        defined = set()
        for control in self.root(area, name).findall("Control"):
            defined.add(control.findtext("Name"))
            for attribute in control.findall("Attributes/Attribute"):
                word = attribute.findtext("Type")
                if word not in CONTROL_TYPE_WORDS:
                    self.lint.fail(f"{area}/{name}: '{control.findtext('Name')}' attribute "
                                   f"'{attribute.findtext('Name')}' has the type word '{word}'")
        return defined

    def ports(self, area, name, controls, controls_file):
        ports = {}
        for port in self.root(area, name).findall("Port"):
            port_name = port.findtext("Name")
            ports[port_name] = port
            used = [control.findtext("Name") for control in port.findall("Controls/Control")]
            for control in port.findall("Controls/Control"):
                if control.findtext("Type") not in controls:
                    self.lint.fail(f"{area}/{name}: '{port_name}' uses the control definition "
                                   f"'{control.findtext('Type')}' that {controls_file} lacks")
            if area == "io" and port.findtext("Direction") == "Target" and "Gain" not in used:
                self.lint.fail(f"{area}/{name}: the Target port '{port_name}' has no control 'Gain'")
            if area == "gpio" and port.findtext("Direction") not in ("Input", "Output"):
                self.lint.fail(f"{area}/{name}: '{port_name}' has the direction '{port.findtext('Direction')}'")
        return ports

    def refer(self, area, name, item, element, ports, ports_file):
        types = set()
        for card in self.root(area, name).findall(item):
            types.add(card.findtext("Type"))
            for entry in card.findall(element):
                if entry.findtext("Name") not in ports:
                    self.lint.fail(f"{area}/{name}: '{card.findtext('Type')}' uses the port definition "
                                   f"'{entry.findtext('Name')}' that {ports_file} lacks")
        return types

    def tables(self):
        tables = self.lint.read_tables()
        gain = tables.get("CoreGain", [])
        try:
            zero_at_901 = float(gain[901][0]) == 0.0
        except (IndexError, TypeError, ValueError):
            zero_at_901 = False
        if len(gain) != 1102 or not zero_at_901:
            self.lint.fail("tables: 'CoreGain' must have 1102 entries with 0 dB at index 901")
        for table in ASSIGNABLE_TABLES:
            if len(tables.get(table, [])) != 80:
                self.lint.fail(f"tables: '{table}' must hold 80 entries, not {len(tables.get(table, []))}")

    def run(self):
        io_controls = self.controls("io", "IOControls.xml")
        io_ports = self.ports("io", "IOPorts.xml", io_controls, "IOControls.xml")
        io_cards = self.refer("io", "IOCards.xml", "Card", "Ports/*", io_ports, "IOPorts.xml")
        gpio_controls = self.controls("gpio", "GPIOControls.xml")
        gpio_ports = self.ports("gpio", "GPIOPorts.xml", gpio_controls, "GPIOControls.xml")
        gpio_cards = self.refer("gpio", "GPIOCards.xml", "Card", "Ports/*", gpio_ports, "GPIOPorts.xml")
        self.refer("gpio", "GPIOVirtuals.xml", "Virtual", "Ports/*", gpio_ports, "GPIOPorts.xml")
        for card_type in REPORTED_CARD_TYPES:
            if card_type not in io_cards and card_type not in gpio_cards:
                self.lint.fail(f"io: the I/O system's card type '{card_type}' has no IO or GPIO definition")
        self.tables()


def io(lint):
    """Runs the I/O checks on a Lint."""
    IOLint(lint).run()
