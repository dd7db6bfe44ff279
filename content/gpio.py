"""Writes the GPIO area of the configuration tree, the definitions the plug-in
"GPIO" builds its cards and virtual GPIOs from: "GPIOControls.xml" (the kinds
of port control), "GPIOPorts.xml" (the kinds of port with their controls),
"GPIOCards.xml" (the card types and their port kinds) and "GPIOVirtuals.xml"
(the virtual GPIO types, their port kinds and the attributes their ports
follow and drive). The tables below are the whole shipped content. The number
of ports of a card is not here: the I/O system reports it with each card.

Usage: python3 -m content gpio [--check] OUT_FOLDER
  --check compares the folder with what would be written and fails on any
  difference, writing nothing.
"""
from xml.sax.saxutils import escape

from content import descriptions  # the shared command line and file writer

# Control definition -> its attributes (name, type word).
CONTROLS = [
    ("Long", [("AudioValue", "long")]),
    ("Double", [("AudioValue", "double")]),
    ("String", [("Text", "string")]),
]

# The controls every port carries after "Port Type": (name, control definition).
PORT_CONTROLS = [("On/Off", "Long"), ("Function", "Long"), ("Parameter", "Long"), ("Polarity", "Long"),
                 ("Time", "Long"), ("Edge", "Long")]

# Port definition: (name, Type, TypeLabel, Direction).
PORTS = [
    ("GPIO IN", "GPI", "GPI", "Input"),
    ("GPIO OUT", "GPO", "GPO", "Output"),
    ("VGPIO IN", "VGPI", "VGPI", "Input"),
    ("VGPIO OUT", "VGPO", "VGPO", "Output"),
]

# Card type: (Type, TypeLabel, input port definition, output port definition).
CARDS = [
    ("GPIO", "GPIO", "GPIO IN", "GPIO OUT"),
    ("GPIO WITH SLAVE", "GPIO", "GPIO IN", "GPIO OUT"),
    ("GPIO STAGEBOX", "GPIO", "GPIO IN", "GPIO OUT"),
]

TAP = "Mixer\\Effects\\*\\Functions\\Tap Tempo\\Parameters\\{}\\Attributes\\AudioValue"
# Virtual type: (Type, TypeLabel, (input port definition, path), (output port definition, path)).
VIRTUALS = [
    ("FX Tap", "VGPIO", ("VGPIO IN", TAP.format("Tap Indication")), ("VGPIO OUT", TAP.format("Tap"))),
]

HEADER = descriptions.definitions_header("plugins/gpio/config/generate_gpio.py")


def e(text):
    return escape(str(text))


def controls_xml():
    return descriptions.controls_xml(HEADER, CONTROLS)


def ports_xml():
    lines = [HEADER, "<Ports>\n"]
    for name, type_name, label, direction in PORTS:
        lines.append(descriptions.port_xml(name, type_name, label, direction, PORT_CONTROLS))
    lines.append("</Ports>\n")
    return "".join(lines)


def cards_xml():
    lines = [HEADER, "<Cards>\n"]
    for type_name, label, inputs, outputs in CARDS:
        lines.append(f"  <Card>\n    <Type>{e(type_name)}</Type>\n    <TypeLabel>{e(label)}</TypeLabel>\n"
                     f"    <Ports>\n      <Input>\n        <Name>{e(inputs)}</Name>\n      </Input>\n"
                     f"      <Output>\n        <Name>{e(outputs)}</Name>\n      </Output>\n    </Ports>\n"
                     "  </Card>\n")
    lines.append("</Cards>\n")
    return "".join(lines)


def virtuals_xml():
    lines = [HEADER, "<Virtuals>\n"]
    for type_name, label, inputs, outputs in VIRTUALS:
        lines.append(f"  <Virtual>\n    <Type>{e(type_name)}</Type>\n    <TypeLabel>{e(label)}</TypeLabel>\n"
                     "    <Ports>\n")
        for element, (port, path) in (("Input", inputs), ("Output", outputs)):
            lines.append(f"      <{element}>\n        <Name>{e(port)}</Name>\n"
                         f"        <VirtualContact>{e(path)}</VirtualContact>\n      </{element}>\n")
        lines.append("    </Ports>\n  </Virtual>\n")
    lines.append("</Virtuals>\n")
    return "".join(lines)


def files():
    return {"GPIOControls.xml": controls_xml(), "GPIOPorts.xml": ports_xml(), "GPIOCards.xml": cards_xml(),
            "GPIOVirtuals.xml": virtuals_xml()}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
