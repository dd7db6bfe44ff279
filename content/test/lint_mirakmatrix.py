"""The matrix part of the content lint: what the plug-in "MirakMatrix" reads of
the shipped tree by name.

On every model, every matrix channel has the attributes "Assigned Bus Channel"
(item reference), "Assigned Bus Channel Name" (string) and "Width" (long); its
function "Matrix" has the sources "Source 1" to the model's source count, each
with the item reference "Value", the longs "Connected Type", "Connected Format"
and "Config" and the string "Connected Device Name", and the "Talkback
Source" and "Oscillator Source" with a double "Level" and a long "Mute"; its
function "Talkback/Osc" has the long "AudioValue" of "Talkback On/Off" and "Osc
On/Off". Every bus has "Bus" / "Type" (long "AudioValue"), the same two
switches, "Matrix Contributions", a long "Width" and the item references "Last
Attached Channel" and "Next Attached Channel". Every fader bay template has
the bay attributes the matrix source keys use and the button "Configure Matrix
Solo Change". Every status file declares the status values the pool and the
active matrix solo read and write. The patch declares the point types it
patches ("Bus Input", "Bus Matrix Send", "Matrix Input") and the oscillator and
talkback points of its default sources.
"""

import glob
import os
import xml.etree.ElementTree as ElementTree

from content.test.lint_labels import check_status_values, parameter_attribute_type
from content.test.lint_selection import channel_kind

# Sources per matrix by model (what the plug-in patches at start).
SOURCES = {"Ta2": 32, "Ru2r": 32, "Di6": 32, "Ta6r": 32, "Ke7k": 32, "Zo4": 24, "Ze4v": 24, "Ke5k": 24,
           "Ke3k": 24, "De2d": 16, "Ke1k": 8, "Ke1": 16}
SOURCE_ATTRIBUTES = [("Value", "itemreference"), ("Connected Type", "long"), ("Connected Format", "long"),
                     ("Config", "long"), ("Connected Device Name", "string")]
SWITCHES = [("Talkback/Osc", "Talkback On/Off", "AudioValue", "long"),
            ("Talkback/Osc", "Osc On/Off", "AudioValue", "long")]
MATRIX_READ = SWITCHES + [("Matrix", source, attribute, word) for source in ("Talkback Source", "Oscillator Source")
                          for attribute, word in (("Level", "double"), ("Mute", "long"))]
MATRIX_ATTRIBUTES = [("Assigned Bus Channel", "itemreference"), ("Assigned Bus Channel Name", "string"),
                     ("Width", "long")]
BUS_READ = SWITCHES + [("Bus", "Type", "AudioValue", "long")]
BUS_ATTRIBUTES = [("Width", "long"), ("Last Attached Channel", "itemreference"),
                  ("Next Attached Channel", "itemreference")]
FADER_BAYS = ("Dazedazo", "DazedazoKe1")
BAY_ATTRIBUTES = [("FollowMatrixSolo", "string"), ("TouchMode", "string"), ("SelectedMatrixSourcePatch", "string"),
                  ("SelectedPatchPoint L", "itemreference"), ("SelectedPatchPoint R", "itemreference")]
STATUS = [(("Solo", "Active Output Solo", "Value"), "String"), (("Solo", "Active Output Solo Type", "Value"), "Long"),
          (("Solo", "Changing Matrix Mode", "Value"), "Long"), (("Solo", "Active Matrix Solo", "Value"), "String"),
          (("Solo", "Active Matrix Label", "Value"), "String"),
          (("Solo", "Active Matrix Label Background Colour", "Value"), "String"),
          (("Snapshot", "Snapshot Being Recalled", "Value"), "Long"), (("Show", "Current Show", "IsLoading"), "Long"),
          (("System Information", "Core", "Expanded Stereo Busses Mode"), "Long")]
PATCH_TYPES = ("Bus Input", "Bus Matrix Send", "Matrix Input")
PATCH_POINTS = (("Generator L", "Generator Output"), ("Talkback Out", "Talkback Output"))


def check_channel(lint, where, channel, read, attributes):
    for function, parameter, attribute, word in read:
        if parameter_attribute_type(lint, channel, function, parameter, attribute) != word:
            lint.fail(f"{where} lacks the {word} '{function}/{parameter}/{attribute}' the matrix pool reads")
    for attribute, word in attributes:
        found = channel.attribute(attribute)
        if found is None or found[1].lower() != word:
            lint.fail(f"{where} lacks the {word} attribute '{attribute}' the matrix pool reads")


def function_of(lint, channel, function):
    for name, type_name in channel.entries("Functions"):
        if name == function:
            return lint.functions.get(type_name)
    return None


def check_channels(lint):
    checked = set()
    for model in lint.mixers.templates:
        for name, type_name in model.entries("Channels"):
            kind = channel_kind(lint, type_name)
            channel = lint.channels.get(type_name)
            if kind not in ("Matrix", "Bus") or channel is None or (type_name, model.name) in checked:
                continue
            checked.add((type_name, model.name))
            where = f"Mixer/Channels.xml: '{type_name}' ('{model.name}' channel '{name}')"
            if kind == "Bus":
                check_channel(lint, where, channel, BUS_READ, BUS_ATTRIBUTES)
                if function_of(lint, channel, "Matrix Contributions") is None:
                    lint.fail(f"{where} lacks the function 'Matrix Contributions' a lent matrix ties to")
                continue
            sources = [("Matrix", f"Source {k}", attribute, word)
                       for k in range(1, SOURCES.get(model.name, 0) + 1) for attribute, word in SOURCE_ATTRIBUTES]
            check_channel(lint, where, channel, MATRIX_READ + sources, MATRIX_ATTRIBUTES)


def check_bays(lint):
    for bay_type in FADER_BAYS:
        bay = lint.vbays.get(bay_type)
        if bay is None:
            lint.fail(f"VirtualDesk/Bays.xml: no fader bay template '{bay_type}' for the matrix source keys")
            continue
        for attribute, word in BAY_ATTRIBUTES:
            found = bay.attribute(attribute)
            if found is None or found[1].lower() != word:
                lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the {word} bay attribute '{attribute}' the "
                          "matrix source keys use")
        if "Configure Matrix Solo Change" not in {name for name, _ in bay.entries("Buttons")}:
            lint.fail(f"VirtualDesk/Bays.xml: '{bay_type}' lacks the button 'Configure Matrix Solo Change'")


def check_patch(lint):
    folder = os.path.join(lint.system, "patch")
    try:
        types = {patch.findtext("Name")
                 for patch in ElementTree.parse(os.path.join(folder, "ConsolePatch.xml")).getroot().iter("Patch")}
    except (OSError, ElementTree.ParseError) as error:
        lint.fail(f"patch/ConsolePatch.xml: cannot be read for the matrix pool: {error}")
        return
    for wanted in PATCH_TYPES:
        if wanted not in types:
            lint.fail(f"patch/ConsolePatch.xml: lacks the point type '{wanted}' the matrix pool patches")
    for path in sorted(glob.glob(os.path.join(folder, "ConsolePatches*.xml"))):
        points = {(patch.findtext("Name"), patch.findtext("Type"))
                  for patch in ElementTree.parse(path).getroot().iter("Patch")}
        for point in PATCH_POINTS:
            if point not in points:
                lint.fail(f"patch/{os.path.basename(path)}: lacks the point '{point[0]}' of the type '{point[1]}' "
                          "a matrix's default source takes")


def mirakmatrix(lint):
    """Runs the matrix checks on a Lint (after lint.mixer() and lint.desks())."""
    check_channels(lint)
    check_bays(lint)
    check_status_values(lint, STATUS, "the matrix pool")
    check_patch(lint)
