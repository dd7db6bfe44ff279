"""Writes the I/O area of the configuration tree, the definitions the plug-in
"IO" builds every card from: "IOControls.xml" (the kinds of port control and
their attributes), "IOPorts.xml" (the kinds of port with their attributes and
controls) and "IOCards.xml" (the card types with the port kinds they carry).
The tables below are the whole shipped content.

One card type is ours: the I/O system reports the card code of "LUMNET LINK",
which the card table otherwise lacks (it has "LMT LINK" and "STAGEBOX LMT
LINK"). "LUMNET LINK" carries the ports of "LMT LINK", so every type the I/O
system can report has a definition.

Usage: python3 -m content io [--check] OUT_FOLDER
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
    ("Label", [("AudioValue", "string")]),
]

# The wireless-receiver controls every input port ends with: (name, control definition).
WIRELESS = [
    ("Corvel Patched", "Long"), ("Corvel Available", "Long"), ("Corvel Gain", "Double"),
    ("Corvel Audio Output Metering", "Long"), ("Corvel RF Level", "Long"), ("Corvel RF Level 2", "Long"),
    ("Corvel RF Diversity 1", "Long"), ("Corvel RF Diversity 2", "Long"), ("Corvel RF Link Quality", "Long"),
    ("Corvel Frequency", "Label"), ("Corvel Active Warning", "Label"), ("Corvel Battery Level", "Long"),
    ("Corvel RPT", "Label"), ("Corvel RPT VALID", "Long"), ("Corvel Clip", "Long"), ("Corvel Mute", "Long"),
    ("Corvel TX Off", "Long"), ("Corvel Label", "Label"), ("Corvel Locate", "Long"), ("Wireless Vendor", "Label"),
    ("Wireless Gain Selector", "Long"),
]

L, D = "Long", "Double"
GAIN = [("Gain", D)]

# Port definition: (name, Type, TypeLabel, Direction, Width, controls). Every
# Source port gets the wireless controls after its own.
PORTS = [
    ("STAGEBOX MIC", "MIC", "MIC", "Source", 1, [("48V", L), ("Pad", L), ("HPF", L), ("Mic Gain", D)]),
    ("MIC", "MIC LOCAL", "MIC", "Source", 1,
     [("48V", L), ("HPF", L), ("Insert", L), ("Limiter", L), ("Mic Gain", D)]),
    ("KE1 MIC", "MIC KE1", "MIC", "Source", 1, [("48V", L), ("Mic Gain", D)]),
    ("KE3K HQ MIC", "MIC", "MIC", "Source", 1, [("48V", L), ("HPF", L), ("Mic Gain", D), ("Pad", L)]),
    ("KE3K MIC", "MIC", "MIC", "Source", 1, [("48V", L), ("HPF", L), ("Mic Gain", D)]),
    ("MICLINE", "MIC LINE", "MICLINE", "Source", 1,
     [("48V", L), ("Pad", L), ("HPF", L), ("Mic Gain", D), ("Line Gain", D), ("Mic/Line", L)]),
    ("FULL RANGE MIC", "MIC FULL RANGE", "MIC", "Source", 1, [("48V", L)]),
    ("LINE IN", "LINE", "LINE", "Source", 1, [("Line Gain", D)]),
    ("LINE OUT", "LINE", "LINE", "Target", 1, GAIN),
    ("USB IN", "USB", "USB", "Source", 1, [("Line Gain", D)]),
    ("USB OUT", "USB", "USB", "Target", 1, GAIN),
    ("AES IN", "AES", "AES", "Source", 2, GAIN),
    ("AES OUT", "AES", "AES", "Target", 2, GAIN),
    ("MADI IN", "MADI", "MADI", "Source", 1, GAIN),
    ("MADI OUT", "MADI", "MADI", "Target", 1, GAIN),
    ("ADAT IN", "ADAT", "ADAT", "Source", 1, GAIN),
    ("ADAT OUT", "ADAT", "ADAT", "Target", 1, GAIN),
    ("TDIF IN", "TDIF", "TDIF", "Source", 1, GAIN),
    ("TDIF OUT", "TDIF", "TDIF", "Target", 1, GAIN),
    ("SDI IN", "SDI", "SDI", "Source", 1, GAIN),
    ("SDI OUT", "SDI", "SDI", "Target", 1, GAIN),
    ("ETHERSOUND IN", "ETHERSOUND", "ES", "Source", 1, GAIN),
    ("ETHERSOUND OUT", "ETHERSOUND", "ES", "Target", 1, GAIN),
    ("TDIF ADAT IN", "TDIF", "TDIF", "Source", 1, [("Gain", D), ("ADAT", L)]),
    ("TDIF ADAT OUT", "TDIF", "TDIF", "Target", 1, [("Gain", D), ("ADAT", L)]),
    ("COBRANET IN", "COBR", "COBR", "Source", 1, GAIN),
    ("COBRANET OUT", "COBR", "COBR", "Target", 1, GAIN),
    ("ANX PRO16 IN", "ANX PRO16", "AV", "Source", 1, GAIN),
    ("ANX PRO16 OUT", "ANX PRO16", "AV", "Target", 1, GAIN),
    ("LMT LINK IN", "LMT LINK", "LMT", "Source", 1, GAIN),
    ("LMT LINK OUT", "LMT LINK", "LMT", "Target", 1, GAIN),
    ("DOLBY E IN", "DOLBY E", "DOLBY E", "Source", 1, GAIN),
    ("DOLBY E OUT", "DOLBY E", "DOLBY E", "Target", 1, GAIN),
    ("AVB IN", "AVB", "AVB", "Source", 1, GAIN),
    ("AVB OUT", "AVB", "AVB", "Target", 1, GAIN),
    ("PLKX IN", "PLKX", "PLK", "Source", 1, GAIN),
    ("PLKX OUT", "PLKX", "PLK", "Target", 1, GAIN),
    ("DANTE IN", "DANTE", "DANTE", "Source", 1, GAIN),
    ("DANTE OUT", "DANTE", "DANTE", "Target", 1, GAIN),
    ("DANTE MADI IN", "DANTE MADI", "DANTE MADI", "Source", 1, GAIN),
    ("DANTE MADI OUT", "DANTE MADI", "DANTE MADI", "Target", 1, GAIN),
]

# Card type: (Type, TypeLabel, inputs, outputs); each list holds (count, port
# definition), count 0 for every remaining channel.
def one(port):
    return [(0, port)] if port else []


CARDS = [
    ("EMPTY SLOT", "EMPTY SLOT", [], []),
    ("ANALOG LINE OUT", "LINE OUT", [], one("LINE OUT")),
    ("ANALOG LINE IN", "LINE IN", one("LINE IN"), []),
    ("AES", "AES", one("AES IN"), one("AES OUT")),
    ("AES SFC IN", "AES SFC IN", one("AES IN"), one("AES OUT")),
    ("AES SFC IN OUT", "AES SFC IN OUT", one("AES IN"), one("AES OUT")),
    ("ADAT 8", "ADAT", one("ADAT IN"), one("ADAT OUT")),
    ("ADAT 16", "ADAT", one("ADAT IN"), one("ADAT OUT")),
    ("TDIF 8", "TDIF", one("TDIF IN"), one("TDIF OUT")),
    ("TDIF 16", "TDIF", one("TDIF IN"), one("TDIF OUT")),
    ("SDI", "SDI", one("SDI IN"), one("SDI OUT")),
    ("ETHERSOUND", "ETHERSOUND", one("ETHERSOUND IN"), one("ETHERSOUND OUT")),
    ("MIC EVEN INSERT", "MIC", one("MIC"), []),
    ("MIC ODD INSERT", "MIC", one("MIC"), []),
    ("MIC EVEN COMP", "MIC", one("MIC"), []),
    ("MIC ODD COMP", "MIC", one("MIC"), []),
    ("MIC EVEN", "MIC", one("MIC"), []),
    ("MIC ODD", "MIC", one("MIC"), []),
    ("MIC LINE OUT EVEN", "MIC", one("MIC"), one("LINE OUT")),
    ("MADI", "MADI", one("MADI IN"), one("MADI OUT")),
    ("COBRANET", "COBRA", one("COBRANET IN"), one("COBRANET OUT")),
    ("STAGEBOX MIC", "MIC", one("STAGEBOX MIC"), []),
    ("STAGEBOX LINE OUT", "LINE OUT", [], one("LINE OUT")),
    ("STAGEBOX AES OUT", "AES OUT", [], one("AES OUT")),
    ("STAGEBOX AES IN", "AES IN", one("AES IN"), []),
    ("STAGEBOX COBRANET", "COBRA", one("COBRANET IN"), one("COBRANET OUT")),
    ("ANX PRO16", "AVIOM", one("ANX PRO16 IN"), one("ANX PRO16 OUT")),
    ("LMT LINK", "LMT", one("LMT LINK IN"), one("LMT LINK OUT")),
    ("STAGEBOX ANX PRO16", "AVIOM", one("ANX PRO16 IN"), one("ANX PRO16 OUT")),
    ("STAGEBOX LMT LINK", "LMT", one("LMT LINK IN"), one("LMT LINK OUT")),
    ("DOLBY E SINGLE MODULE", "DOLBY E", one("DOLBY E IN"), one("DOLBY E OUT")),
    ("DOLBY E DOUBLE MODULE", "DOLBY E", one("DOLBY E IN"), one("DOLBY E OUT")),
    ("SDI DEEMBEDDER", "SDI", one("SDI IN"), []),
    ("SDI 3G DEEMBEDDER", "SDI", one("SDI IN"), []),
    ("STAGEBOX ETHERSOUND", "ETHERSOUND", one("ETHERSOUND IN"), one("ETHERSOUND OUT")),
    ("AVB", "AVB", one("AVB IN"), one("AVB OUT")),
    ("KE1 MIC", "MIC", one("KE1 MIC"), []),
    ("HQ MIC", "MIC", one("KE3K HQ MIC"), []),
    ("KE3K HQ MIC", "MIC", one("KE3K HQ MIC"), []),
    ("KE3K MIC", "MIC", one("KE1 MIC"), []),
    ("FULL RANGE MIC", "MIC", one("FULL RANGE MIC"), []),
    ("KE3K LINE OUT", "LINE OUT", [], one("LINE OUT")),
    ("KE1 LINE OUT", "LINE OUT", [], one("LINE OUT")),
    ("KE1 LOCAL", "AES SPDIF TB HP", one("LINE IN"), one("LINE OUT")),
    ("KE1 LINE OUT AES", "LINE OUT AES", [], [(8, "LINE OUT"), (8, "AES OUT")]),
    ("SDI 3G", "SDI", one("SDI IN"), one("SDI OUT")),
    ("DANTE", "DANTE", one("DANTE IN"), one("DANTE OUT")),
    ("PLKX", "PLK LINK", one("PLKX IN"), one("PLKX OUT")),
    ("PLKX ABB", "AES/LINE I/O", one("PLKX IN"), one("PLKX OUT")),
    ("STAGEBOX PLKX", "PLK LINK", one("PLKX IN"), one("PLKX OUT")),
    ("KE3K LOCAL", "AES USB TB HP", one("LINE IN"), one("LINE OUT")),
    ("KE3K DANTE MADI", "DANTE MADI", one("DANTE MADI IN"), one("DANTE MADI OUT")),
    ("KE3K AES SFC IN", "AES SFC IN", one("AES IN"), one("AES OUT")),
    ("KE3K LINE OUT AES", "LINE OUT AES", [], [(8, "LINE OUT"), (8, "AES OUT")]),
    # Ours (see the header): the I/O system's card code for the link card.
    ("LUMNET LINK", "LMT", one("LMT LINK IN"), one("LMT LINK OUT")),
]

HEADER = descriptions.definitions_header("plugins/io/config/generate_io.py")
LUMNET_NOTE = ('<!-- "LUMNET LINK" is the I/O system\'s name of the link card; it carries the ports of "LMT LINK"'
               ' so that every card the I/O system reports has a definition. -->\n')


def e(text):
    return escape(str(text))


def controls_xml():
    return descriptions.controls_xml(HEADER, CONTROLS)


def ports_xml():
    lines = [HEADER, "<Ports>\n"]
    for name, type_name, label, direction, width, controls in PORTS:
        if direction == "Source":
            controls = controls + WIRELESS
        lines.append(descriptions.port_xml(name, type_name, label, direction, controls, width))
    lines.append("</Ports>\n")
    return "".join(lines)


def cards_xml():
    lines = [HEADER, LUMNET_NOTE, "<Cards>\n"]
    for type_name, label, inputs, outputs in CARDS:
        lines.append(f"  <Card>\n    <Type>{e(type_name)}</Type>\n    <TypeLabel>{e(label)}</TypeLabel>\n")
        if not inputs and not outputs:
            lines.append("    <Ports/>\n  </Card>\n")
            continue
        lines.append("    <Ports>\n")
        for element, entries in (("Input", inputs), ("Output", outputs)):
            for count, port in entries:
                lines.append(f"      <{element}>\n")
                if count:
                    lines.append(f"        <Count>{count}</Count>\n")
                lines.append(f"        <Name>{e(port)}</Name>\n      </{element}>\n")
        lines.append("    </Ports>\n  </Card>\n")
    lines.append("</Cards>\n")
    return "".join(lines)


def files():
    return {"IOControls.xml": controls_xml(), "IOPorts.xml": ports_xml(), "IOCards.xml": cards_xml()}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
