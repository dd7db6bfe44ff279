"""Writes the value tables the core model, its buses and its effect engines read.

    python3 -m content tables OUTPUT_FOLDER

The tables folder: plugins/tables/config/tables.xml, the hand-written tables (the fader table
"Gain", the pan law "panDb" and the others defined there), copied as it
stands, and three generated files: CoreTables.xml, the conversion tables the core
parameter types name (the table index is the value the DSP receives, the
entry the value of the mixer parameter in the mixer's own unit), and
FxTables.xml, the effect engines' tables: the effect identifiers, the engines'
fixed parameters, one slot table per algorithm and the slot conversion tables
those name. The slot tables follow the parameter lists of the mixer's effect
functions (functions.txt and effects.txt, the mixer's own template tables),
since slot i of an algorithm follows parameter i of its function. MeterTables.xml holds
the meters' scales and peak hold times (plugins/tables/config/meter_tables.py),
FunctionKeyTables.xml the functions the function keys can be given
(plugins/functionkeysetup/config/functionkeys_content.py), SignalingTables.xml the
functions, edges, polarities, pulse times and parameters of the GPIO ports
(plugins/signaling/config/signaling_content.py), GuiTables.xml the conversion tables of the touch screens'
controls (the bus overview's bars, the overview column's fields, the bus sends' knob, the
desk emulation's monitoring rings, the effect-unit fields' abbreviations of the algorithms).

Nothing here repeats a table of tables.xml.

Where the DSP's own scale is not given, each table below says the rule that
builds it, in the physical unit a sound engineer reads on the console.
"""

import math
import os
import shutil
from xml.sax.saxutils import escape, quoteattr

from content import descriptions


def number(value, digits=6):
    """A value with at most `digits` significant digits, without a needless point."""
    if value == 0:
        return "0"
    text = f"{value:.{digits}g}"
    if "e" in text:
        text = f"{value:.{max(0, digits - 1 - int(math.floor(math.log10(abs(value)))))}f}"
    return text


def grid(first_index, zero_index, step, count):
    """count values on a linear grid: entry zero_index is 0, neighbours differ by step."""
    return [round((i - zero_index) * step, 6) + 0.0 for i in range(first_index, first_index + count)]


def logarithmic(low, high, count, digits=4):
    """count values from low to high, each the same ratio above the one before."""
    return [float(number(low * (high / low) ** (i / (count - 1)), digits)) for i in range(count)]


def rule_comment(rule):
    """A table's rule as one XML comment, a line of the rule a line of the comment."""
    lines = [f"  <!-- {line} -->" if i == 0 else f"       {line}" for i, line in enumerate(rule)]
    if len(lines) > 1:
        lines[-1] += " -->"
        lines[0] = lines[0][:-4]
    return lines


class Table:
    def __init__(self, name, rule, doubles=None, longs=None, texts=None, operation=None, generated=None,
                 images=None, mapped=None):
        self.name, self.rule, self.doubles, self.longs = name, rule, doubles, longs
        self.texts, self.operation, self.generated = texts or {}, operation, generated
        self.images, self.mapped = images or {}, mapped or {}

    def count(self):
        if self.generated:
            first, last, step = self.generated
            return (last - first) // step + 1
        return len(self.doubles if self.doubles is not None else self.longs)

    def xml(self):
        lines = rule_comment(self.rule)
        lines.append(f"  <Table Name={quoteattr(self.name)}>")
        if self.operation:
            lines.append(f"    <Operation>{self.operation}</Operation>")
        if self.generated:
            first, last, step = self.generated
            lines += ["    <ValueType>Long</ValueType>",
                      f"    <From><Value>{first}</Value><ImageIndex>0</ImageIndex></From>",
                      f"    <To><Value>{last}</Value><ImageIndex>0</ImageIndex></To>",
                      f"    <Step>{step}</Step>"]
        else:
            kind, values = ("ValueDouble", self.doubles) if self.doubles is not None else ("ValueLong", self.longs)
            for index, value in enumerate(values):
                text = self.texts.get(index)
                shown = number(value) if kind == "ValueDouble" else str(value)
                extra = f"<StringValue>{escape(text)}</StringValue>" if text is not None else ""
                if index in self.mapped:
                    extra += f"<MappedValueDouble>{number(self.mapped[index])}</MappedValueDouble>"
                if index in self.images:
                    extra += f"<ImageIndex>{self.images[index]}</ImageIndex>"
                lines.append(f"    <Entry><{kind}>{shown}</{kind}>{extra}</Entry>")
        lines.append("  </Table>")
        return "\n".join(lines)


class StringTable:
    """Key texts mapped to value texts (the tables service's string table, for a key-to-string conversion)."""

    def __init__(self, name, rule, values):
        self.name, self.rule, self.values = name, rule, values

    def xml(self):
        lines = rule_comment(self.rule)
        lines.append(f"  <StringTable Name={quoteattr(self.name)}>")
        lines += [f"    <Entry><Key>{escape(key)}</Key><Value>{escape(value)}</Value></Entry>"
                  for key, value in self.values.items()]
        lines.append("  </StringTable>")
        return "\n".join(lines)


def write(folder, name, heading, tables):
    text = ['<?xml version="1.0" encoding="utf-8"?>',
            f"<!-- {heading} Generated by plugins/tables/config/generate_tables.py; do not edit. -->",
            '<Tables Version="1.0.0">']
    text += [table.xml() for table in tables]
    text.append("</Tables>")
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(text) + "\n")


# ---- Conversion tables of the core parameter types ---------------------------------------------------------------
# Each table has exactly as many entries as its parameter type's maximum core value + 1.

def core_tables():
    t = []
    t.append(Table("CoreGain", ["Core gain stages in dB: 0.1 dB steps with 0 dB at index 901, so -90.1 dB at 0,",
                                "+10 dB at 1001, +12 dB at 1021, +18 dB at 1081 and +20 dB at 1101 (the maxima",
                                "of the gain parameter types)."],
                   doubles=grid(0, 901, 0.1, 1102)))
    t.append(Table("GeneratorGain", ["Signal generator level in dB: 0.1 dB steps up to 0 dBFS at index 901 (the",
                                     "generator never drives above full scale); -90.1 dB at 0."],
                   doubles=grid(0, 901, 0.1, 902)))
    t.append(Table("Frequency", ["Filter and equaliser frequency in Hz: 40 steps per decade (about 1/12 octave)",
                                 "from 10^1.3 = 19.95 Hz at 0 to 10^4.3 = 19952.6 Hz at 120; 200 Hz at 40, 2 kHz",
                                 "at 80."],
                   doubles=frequency_steps()))
    t.append(Table("Selectivity", ["Graphic equaliser band selectivity as the bands' Q: doubling per step,",
                                   "Q 0.5 at 0, 1 at 1 (the mixer's default), up to 8 at 4."],
                   doubles=[2.0 ** (i - 1) for i in range(5)]))
    t.append(Table("Sensitivity", ["De-esser sensitivity in 1 dB steps: 0 dB (least sensitive) at 0 to 21 dB at 21."],
                   doubles=[float(i) for i in range(22)]))
    t.append(Table("GateRange", ["Gate range, the attenuation of the closed gate in dB: 1 dB steps from 0 dB",
                                 "(gate has no effect) at 0 to 117 dB at 117."],
                   doubles=[float(i) for i in range(118)]))
    t.append(Table("DeesserRange", ["De-esser range, the most it attenuates, in dB: 0.5 dB steps from 0 to 18 dB."],
                   doubles=grid(0, 0, 0.5, 37)))
    q_rule = "5 steps per doubling with Q 1 (the mixer's default) at index 8"
    t.append(Table("Q", [f"Parametric equaliser Q: {q_rule}: Q 0.33 at 0 to 18.4 at 29."],
                   doubles=[float(number(2 ** ((i - 8) / 5), 3)) for i in range(30)]))
    t.append(Table("DEQ Q", [f"Dynamic equaliser band Q: as \"Q\" ({q_rule}), Q 0.33 at 0 to 12.1 at 26."],
                   doubles=[float(number(2 ** ((i - 8) / 5), 3)) for i in range(27)]))
    times = (("GateAttack", "Gate attack", 0.01, 100), ("GateHold", "Gate hold", 0.1, 2000),
             ("GateRelease", "Gate release", 2, 5000), ("CompAttack", "Compressor attack", 0.1, 200),
             ("CompRelease", "Compressor release", 5, 5000), ("LimiterAttack", "Limiter attack", 0.02, 20),
             ("LimiterRelease", "Limiter release", 5, 5000))
    for name, what, low, high in times:
        t.append(Table(name, [f"{what} time in ms: 128 steps on a logarithmic scale from {number(low)} ms at 0 to",
                              f"{number(high)} ms at 127 (four significant digits)."],
                       doubles=logarithmic(low, high, 128)))
    t.append(Table("Threshold", ["Dynamics threshold in dBFS: 1 dB steps from -96 dB at 0 to +20 dB at 116;",
                                 "0 dBFS at 96."],
                   doubles=grid(0, 96, 1.0, 117)))
    ratio_rule = ["Compression ratio (n:1): 8 steps per doubling from 1:1 at 0, 2:1 at 8, 4:1 at 16 up to",
                  "{top} at {last}; the last entry, 1000:1, is the limiter's infinite ratio."]
    for name, count in (("CompressorRatio", 55), ("DEQ Ratio", 59)):
        values = ratio_steps(count)
        rule = [ratio_rule[0], ratio_rule[1].format(top=f"{number(values[-2], 4)}:1", last=count - 2)]
        t.append(Table(name, rule, doubles=values))
    t.append(Table("EQGain", ["Equaliser band gain in dB: 0.5 dB steps from -18 dB at 0 to +18 dB at 72; 0 dB at",
                              "36."],
                   doubles=grid(0, 36, 0.5, 73)))
    t.append(Table("CompressorGain", ["Compressor make-up gain in dB: 0.25 dB steps from 0 dB at 0 to +20 dB at 80."],
                   doubles=grid(0, 0, 0.25, 81)))
    t.append(Table("TrimGain", ["Trim in dB: 0.1 dB steps from -18 dB at 0 to +18 dB at 360; 0 dB at 180."],
                   doubles=grid(0, 180, 0.1, 361)))
    t.append(Table("ExtTrimGain", ["Input trim of the input selector in dB: 0.1 dB steps with 0 dB at 271, from",
                                   "-27.1 dB at 0 to +27 dB at 541."],
                   doubles=grid(0, 271, 0.1, 542)))
    t.append(Table("EQHighBellShelfSwitch", ["High band type: the mixer's value passes unchanged (0 bell, 1 shelf);",
                                             "2 and 3 are the two further kinds the two-bit field can carry."],
                   longs=list(range(4)), texts={0: "Bell", 1: "Shelf"}))
    t.append(Table("GEQ Gain", ["Graphic equaliser band gain in dB: 0.125 dB steps with 0 dB at 128, -16 dB at 0",
                                "to +15.875 dB at 255 (the +15/-15 dB range with room at both ends)."],
                   doubles=grid(0, 128, 0.125, 256)))
    t.append(Table("zAzo ResponseTime", ["Automatic mixer response time in ms: 59 steps on a logarithmic scale from",
                                         "5 ms at 0 to 5000 ms at 58."],
                   doubles=logarithmic(5, 5000, 59)))
    t.append(Table("zAzo Cal Weight", ["Automatic mixer channel weight and calibration in dB: 0.5 dB steps from",
                                       "-12 dB at 0 to +12 dB at 48; 0 dB at 24."],
                   doubles=grid(0, 24, 0.5, 49)))
    return t


# ---- Effect engines ---------------------------------------------------------------------------------------------

# DSP addresses of an engine's registers: the fixed ones, then the twelve algorithm slots.
MODE_ADDRESS, EFFECT_ID_ADDRESS, BYPASS_ADDRESS, MIX_ADDRESS, FIRST_SLOT_ADDRESS = 0x00, 0x01, 0x02, 0x03, 0x10
RUN_MODE = 1  # the engine processes its input (0 would hold it)
SLOTS = 12
# Effect identifiers of the effect kinds that are not algorithms of an effects unit.
EFFECT_KINDS = ("Graphic EQ +15/-15", "DynamicEQ", "ZAZO Group")
TAP_TEMPO = "Tap Tempo"  # a function of every effects unit, never its algorithm

# Reverb time: the mixer value is the decay per metre of room size (ms/m); the screens show it times the
# size of the algorithm's room through the table's operation.
REVERB_TIME = {"FX Hall": "RT60HallSize_8_20m", "FX Plate": "RT60PlateSize_1_4m", "FX Room": "RT60RoomSize_2_8m",
               "FX Ambience": "RT60RoomSize_2_8m", "FX Gate/Reverse": "RT60RoomSize_2_8m",
               "FX Spring": "RT60RoomSize_2_8m"}
# Tempo and delay times in ms, by the longest delay the algorithm holds.
TEMPO = {"Studio Delay": 5000, "Mono Delay": 5000, "Pong Delay": 5000, "Tape Delay": 5000,
         "Reverse Delay": 5000, "2-Tap Delay": 2500, "Modulated Delay": 1000}
DELAYS = {"Delay", "Delay Left", "Delay Right", "Delay 1", "Delay 2"}
# Slot conversion table by the mixer parameter's name (delays and reverb times by algorithm, above).
BY_PARAMETER = {
    "Pre Delay": "FxTime_0_200ms", "ER Time": "FxTime_0_200ms",
    "Size": "FxPercent", "Shape": "FxPercent", "Spread": "FxPercent", "Diffusion": "FxPercent",
    "ER Level": "FxPercent", "Depth": "FxPercent", "Density": "FxPercent", "Tension": "FxPercent",
    "Drive": "FxPercent", "Balance": "FxPercent", "Feedback": "FxPercent", "Feedback Left": "FxPercent",
    "Feedback Right": "FxPercent",
    "RT HC": "Frequency", "High Cut": "Frequency", "Low Cut": "Frequency", "Bass Freq": "Frequency",
    "Bass Bst": "FxBassMultiplier", "Rate": "FxRate", "Waveform": "Waveform", "Dly Type": "Dly Type",
    "Tap Swap": "Tap Swap", "Stages": "FxPhaserStages", "Speed": "FxRotarySpeed",
    "Pitch Left": "FxPitchSemitones", "Pitch Right": "FxPitchSemitones", "Fine Left": "FxPitchCents",
    "Fine Right": "FxPitchCents",
}
# The delay fractions of the tempo a delay can follow, with the note value shown for each.
DELAY_FRACTIONS = ((1 / 16, "1/16"), (1 / 8, "1/8"), (1 / 6, "1/6"), (3 / 16, "3/16"), (1 / 4, "1/4"),
                   (1 / 3, "1/3"), (3 / 8, "3/8"), (1 / 2, "1/2"), (2 / 3, "2/3"), (3 / 4, "3/4"), (1.0, "1"))


def read_sections(path):
    """The template tables of the mixer: {template: [(name, type)]} of each template's list rows."""
    sections, current = {}, None
    with open(path, encoding="utf-8") as file:
        for line in file:
            line = line.rstrip("\n")
            if line.startswith("= "):
                current = sections.setdefault(line[2:].strip(), [])
            elif current is not None and line and line[0] not in "#@>:!=" and "  " in line:
                name, kind = line.split("  ", 1)
                current.append((name.strip(), kind.strip()))
    return sections


def algorithms(functions_path, effects_path):
    """(algorithm, function type, parameter names) of every algorithm of the effects unit, in its order."""
    functions = read_sections(functions_path)
    unit = read_sections(effects_path)["Quorvane"]
    found = []
    for name, kind in unit:
        if kind.startswith("FX ") and name != TAP_TEMPO:
            found.append((name, kind, [parameter for parameter, _ in functions[kind]]))
    return found


def slot_table(algorithm, kind, parameter):
    if parameter in ("Mid RT", "Decay"):
        return REVERB_TIME[kind]
    if parameter == "Tempo" or (parameter in DELAYS and algorithm in TEMPO):
        return f"DelayTempo60000_12bpm_{TEMPO[algorithm]}"
    if parameter in DELAYS:
        return "FxTime_0_200ms"
    if parameter not in BY_PARAMETER:
        raise SystemExit(f"the effect parameter '{parameter}' of '{algorithm}' has no slot table: add it here")
    return BY_PARAMETER[parameter]


def fx_tables(found):
    t = []
    names = list(EFFECT_KINDS) + [name for name, _, _ in found] + [TAP_TEMPO]
    t.append(Table("Effect Types", ["Effect identifier of every effect kind and algorithm, by its name: the",
                                    "equalisers and ZAZO groups first, then the algorithms of the effects unit",
                                    "in its order, then the unit's tap tempo."],
                   longs=list(range(len(names))), texts=dict(enumerate(names))))
    fixed = (("Mode Address", MODE_ADDRESS), ("Effect ID Address", EFFECT_ID_ADDRESS),
             ("Effect Bypass Address", BYPASS_ADDRESS), ("Mix Address", MIX_ADDRESS), ("Mode", RUN_MODE))
    t.append(Table("Effect Parameter", ["Fixed values of an engine's own parameters: the DSP addresses of its mode,",
                                        "effect identifier, bypass and mix registers (the algorithm slots follow",
                                        f"from address {FIRST_SLOT_ADDRESS}), and the mode it runs in."],
                   longs=[value for _, value in fixed], texts={i: name for i, (name, _) in enumerate(fixed)}))
    t.append(Table("Effect Bypass", ["Bypass of an engine from the effect's On/Off: index 0 (not bypassed) holds",
                                     "On/Off 1, index 1 (bypassed) holds On/Off 0."],
                   longs=[1, 0]))
    t.append(Table("Mix Wet", ["Wet share of an engine's mix from the effect's Mix/Wet, in percent: index =",
                               "percentage, 0 (dry) to 100 (wet)."],
                   generated=(0, 100, 1)))
    used = set()
    for algorithm, kind, parameters in found:
        slots = [p for p in parameters if p != "Effect ID"]
        if len(slots) > SLOTS:
            raise SystemExit(f"'{algorithm}' has {len(slots)} parameters for {SLOTS} slots")
        tables = [slot_table(algorithm, kind, p) for p in slots]
        used.update(tables)
        t.append(Table(algorithm, [f"Slots of the algorithm \"{algorithm}\": entry i is parameter i of its function",
                                   f"({', '.join(slots)}): the slot's DSP address and its conversion table."],
                       longs=[FIRST_SLOT_ADDRESS + i for i in range(len(slots))],
                       texts=dict(enumerate(tables))))
    conversions = []
    for size, low, high in (("HallSize_8_20m", 8, 20), ("PlateSize_1_4m", 1, 4), ("RoomSize_2_8m", 2, 8)):
        conversions.append(Table(f"RT60{size}", [
            f"Reverb time per metre of a {low} to {high} m room in ms/m: 64 steps on a logarithmic scale from 20",
            "to 1000; the screens show it times the room size as the reverb time (operation RT60_MidRT)."],
            doubles=logarithmic(20, 1000, 64), operation="RT60_MidRT"))
    for longest in (5000, 2500, 1000):
        conversions.append(Table(f"DelayTempo60000_12bpm_{longest}", [
            f"Delay time and tempo in ms: index = time, 0 to {longest} ms (60000 / time = beats per minute,",
            f"so {number(60000 / longest)} bpm at the longest); a tapped tempo starts at the longest."],
            generated=(0, longest, 1)))
    conversions.append(Table("DelayCoefficient", [
        "Delay as a fraction of the tempo, with its note value: the screens show the fraction times the",
        "tempo as a time (operation Delay_Coefficient_To_Time)."],
        doubles=[float(number(f, 4)) for f, _ in DELAY_FRACTIONS],
        texts={i: text for i, (_, text) in enumerate(DELAY_FRACTIONS)}, operation="Delay_Coefficient_To_Time"))
    conversions.append(Table("FxTime_0_200ms", ["Pre-delay, early-reflection and modulation delay times in ms:",
                                                "index = time, 0 to 200 ms."], generated=(0, 200, 1)))
    conversions.append(Table("FxPercent", ["Amounts of an effect (size, shape, spread, diffusion, depth, feedback,",
                                           "levels) in percent: index = percentage, 0 to 100."],
                             generated=(0, 100, 1)))
    conversions.append(Table("FxBassMultiplier", ["Bass reverb time as a multiple of the mid reverb time: steps of",
                                                  "0.1 from 0.5 to 2.0; 1.0 at 5."],
                             doubles=[round(0.5 + i / 10, 1) for i in range(16)]))
    conversions.append(Table("FxRate", ["Modulation rate in Hz: 64 steps on a logarithmic scale from 0.05 Hz to",
                                        "10 Hz (four significant digits)."],
                             doubles=logarithmic(0.05, 10, 64)))
    conversions.append(Table("Waveform", ["Modulation waveform: the mixer's value passes unchanged."],
                             longs=[0, 1, 2], texts={0: "Sine", 1: "Triangle", 2: "Square"}))
    conversions.append(Table("Dly Type", ["Delay time source: the mixer's value passes unchanged; 0 a time in ms,",
                                          "1 the tempo times a note value."],
                             longs=[0, 1], texts={0: "Time", 1: "Tempo"}))
    conversions.append(Table("Tap Swap", ["Left and right taps swapped: the mixer's value passes unchanged."],
                             longs=[0, 1], texts={0: "Off", 1: "On"}))
    conversions.append(Table("FxPhaserStages", ["Phaser stages: 2 to 12 in steps of 2."],
                             longs=list(range(2, 13, 2))))
    conversions.append(Table("FxRotarySpeed", ["Rotary speaker speed: the mixer's value passes unchanged."],
                             longs=[0, 1], texts={0: "Slow", 1: "Fast"}))
    conversions.append(Table("FxPitchSemitones", ["Pitch shift in semitones: -12 to +12; no shift at 12."],
                             longs=list(range(-12, 13))))
    conversions.append(Table("FxPitchCents", ["Fine pitch in cents: -50 to +50; no shift at 50."],
                             longs=list(range(-50, 51))))
    named = {table.name for table in conversions} | {"Frequency"}
    missing = sorted(used - named)
    if missing:
        raise SystemExit(f"slot tables named but not built: {missing}")
    return t + conversions


def steps(first, last, step):
    """first, first + step, ... up to last (inclusive), free of float drift."""
    count = round((last - first) / step) + 1
    return [round(first + i * step, 6) for i in range(count)]


def scale_values(entries, meters):
    """A meter scale's values: its numbers, each run of steps (meters.Steps) spelled out."""
    values = []
    for entry in entries:
        values += steps(*entry) if isinstance(entry, meters.Steps) else [entry]
    return values


def meter_tables():
    """The meter scales and the peak hold times of plugins/tables/config/meter_tables.py; a hold time counts
    in units of 96 ms, the nearest unit count at or below a fifth of a unit above the time."""
    meters = descriptions.table_module("tables", "meter_tables")
    t = [Table(name, [rule], doubles=[float(v) for v in scale_values(entries, meters)])
         for name, (rule, entries) in meters.SCALES.items()]
    hold = meters.PEAK_HOLD_SECONDS
    t.append(Table("MeterPeakHoldTime", ["Meter peak hold time in units of 96 ms, offered in half seconds."],
                   longs=[int(s * 1000 / meters.PEAK_HOLD_UNIT_MS + 0.2) for s in hold],
                   texts={i: f"{s:.1f} s" for i, s in enumerate(hold)}))
    return t


def function_key_tables():
    """The functions the function-key setup screen offers: "Not Assigned", then the functions of
    plugins/functionkeysetup/config/functionkeys_content.py in their order."""
    keys = descriptions.table_module("functionkeysetup", "functionkeys_content")
    names = [keys.NOT_ASSIGNED] + [function.name for function in keys.FUNCTIONS]
    return [Table(keys.TABLE, ["The functions a function key can be given, by index."],
                  longs=list(range(len(names))), texts=dict(enumerate(names)))]


def signaling_tables():
    """The tables of the GPIO screen and the signaling functions' parameter table."""
    signaling = descriptions.table_module("signaling", "signaling_content")
    t = []
    for name, (rule, entries) in signaling.TABLES.items():
        texts = {i: text for i, (_, text) in enumerate(entries) if text is not None}
        t.append(Table(name, [rule], longs=[v for v, _ in entries], texts=texts))
    return t


# ---- Conversion tables of the touch screens' controls -----------------------------------------------------------

# The bus overview's bars: cell 0 is an empty bar, cells 1 to BUS_LEVEL_CELLS light one segment more each.
BUS_LEVEL_CELLS = 28
BUS_LEVEL_STEP_DB = 2.5  # dB a cell of the bar stands for
BUS_LEVEL_TOP_DB = 10.0  # the send level's maximum, the full bar
BUS_SEND_MUTE_DB = -90.0  # the send level's bottom, the mute position of the fader table "Gain"
BUS_PAN_RANGE = 50  # a send pan runs from -50 (hard left) to +50 (hard right) in steps of 2, as "PanLR"


def bus_pan_cells(pan):
    """The cells a bar of a stereo pair's left bus loses at that send pan: none from the centre to hard
    left, then linearly more to the whole bar at hard right."""
    return round(BUS_LEVEL_CELLS * max(pan, 0) / BUS_PAN_RANGE)


# The overview column's bars: (table, what it converts, lowest value, highest value, cells), the value of
# each cell on a linear scale from the lowest (cell 0) to the highest (the last cell).
OVERVIEW_BARS = (
    ("GUIGainLevel", "Digital gain in dB", -18.0, 18.0, 26),
    ("GUIMicGainLevel", "Mic gain in dB", 0.0, 60.0, 26),
    ("GUILocalMicGainLevel", "Mic gain of the local inputs in dB", 0.0, 60.0, 26),
    ("GUIKe1MicGainLevel", "Mic gain of the Ke1 inputs in dB", 0.0, 60.0, 26),
    ("GUILineGainLevel", "Line gain in dB", -18.0, 18.0, 26),
    ("GUITrimLevel", "Trim in dB", -18.0, 18.0, 24),
    ("CorvelWirelessGainLevel", "Gain of a Corvel receiver in dB", 0.0, 60.0, 26),
    ("WirelessMicGainLevel", "Gain of a Shure or Sennheiser receiver in dB", 0.0, 60.0, 26),
    ("CorvelWirelessBatteryLevel", "Battery of a Corvel transmitter in percent", 0.0, 100.0, 9),
    ("CorvelWirelessRFLevel", "RF level of a Corvel receiver in dBm", -100.0, -40.0, 3),
    ("ZAZOGainMeter25Elems", "Gain of a ZAZO channel in dB", -48.0, 0.0, 25),
)
PAN_CELLS = 55  # the pan bar's cells, the centre in the middle


def overview_tables():
    """The tables of the overview column's input and pan sections."""
    tables = [Table(name, [f"{what} as the cell of the overview column's bar (index = cell): {number(low)} in cell 0",
                           f"to {number(high)} in cell {cells - 1}, in steps of {number((high - low) / (cells - 1))}."],
                    doubles=[round(low + (high - low) * cell / (cells - 1), 6) + 0.0 for cell in range(cells)])
              for name, what, low, high, cells in OVERVIEW_BARS]
    pans = list(range(-BUS_PAN_RANGE, BUS_PAN_RANGE + 1, 2))
    centre = PAN_CELLS // 2
    tables.append(Table("GUIPanControl", [f"Pan or balance (-50 left to +50 right) as the cell of the pan bar: 0 hard "
                                          f"left, {centre} the centre,",
                                          f"{PAN_CELLS - 1} hard right; the image index of each entry."],
                        longs=pans, images={i: centre + round(centre * pan / BUS_PAN_RANGE) for i, pan in enumerate(pans)}))
    return tables


# The bus-send field's knob picture ("AUX Level"): cell 0 at the mute position, then one cell a step of
# BUS_SEND_KNOB_STEP_DB from BUS_SEND_KNOB_LOW_DB up to the send level's maximum.
BUS_SEND_KNOB_LOW_DB = -60.0
BUS_SEND_KNOB_STEP_DB = 2.5


def bus_send_tables():
    """The table the encoder rows' bus-send fields convert their send level with."""
    steps = round((BUS_LEVEL_TOP_DB - BUS_SEND_KNOB_LOW_DB) / BUS_SEND_KNOB_STEP_DB)
    levels = [BUS_SEND_MUTE_DB] + [BUS_SEND_KNOB_LOW_DB + BUS_SEND_KNOB_STEP_DB * step for step in range(steps + 1)]
    return [Table("GUIBusSendLevel", [f"Bus send level in dB as the cell of the send knob's picture: cell 0 at the "
                                      f"mute position ({number(BUS_SEND_MUTE_DB)} dB),",
                                      f"then {number(BUS_SEND_KNOB_STEP_DB)} dB a cell from "
                                      f"{number(BUS_SEND_KNOB_LOW_DB)} dB in cell 1 to {number(BUS_LEVEL_TOP_DB)} dB "
                                      f"in cell {steps + 1}; the image index of each entry."],
                  doubles=levels, images={cell: cell for cell in range(len(levels))})]


# The parameter fields' pictures (the frequency, ratio and width fields): a frequency, ratio or width as
# the cell of its field's picture, the picture with fewer cells than the parameter has steps.
FREQUENCY_CELLS = 31  # a third of an octave a cell: four of the core's 121 steps
RATIO_CELLS = 28  # two of the ratio's 55 steps a cell
WIDTH_RANGE = 100  # a stereo channel's width in per cent, 0 mono
WIDTH_STEP = 4


def frequency_steps():
    """The core's filter and equaliser frequencies ("Frequency" of CoreTables.xml)."""
    return [float(number(10 ** (1.3 + i / 40), 9)) for i in range(121)]


def ratio_steps(count=55):
    """The core's compression ratios ("CompressorRatio" of CoreTables.xml; "DEQ Ratio" has 59), eight steps per
    doubling from 1:1, the last 1000:1, the limiter's infinite one."""
    return [float(number(2 ** (i / 8), 4)) for i in range(count - 1)] + [1000.0]


def ratio_text(ratio):
    """A ratio as the ratio field shows it: "2.0:1", "16:1" from 10 on, "INF:1" for the infinite one."""
    if ratio >= 1000:
        return "INF:1"
    return f"{ratio:.1f}:1" if ratio < 10 else f"{round(ratio)}:1"


def spread(count, cells):
    """The cell of each of count entries on a picture of cells cells, the ends on its ends."""
    return {i: round(i * (cells - 1) / (count - 1)) for i in range(count)}


def parameter_field_tables():
    """The tables the frequency, ratio and pan fields convert their values with, and the one the bitmap
    fields of the on-screen surface's Tactronix keys and rotaries take their cell from."""
    frequencies, ratios = frequency_steps(), ratio_steps()
    widths = list(range(0, WIDTH_RANGE + 1, WIDTH_STEP))
    return [
        Table("GUIFrequency", [f"Filter, equaliser, de-esser and oscillator frequency in Hz (the core's {len(frequencies)} "
                               "steps) as the cell of the frequency",
                               f"fields' picture: {FREQUENCY_CELLS} cells, a third of an octave each, 19.95 Hz in cell "
                               f"0, 19952.6 Hz in cell {FREQUENCY_CELLS - 1}; the image index of each entry."],
              doubles=frequencies, images=spread(len(frequencies), FREQUENCY_CELLS)),
        Table("GUICompressorRatio", [f"Compression ratio (n:1, the core's {len(ratios)} steps) as the ratio field's text "
                                     "(\"4.0:1\", \"16:1\", \"INF:1\" for the",
                                     f"limiter's 1000:1) and the cell of its picture: {RATIO_CELLS} cells, 1:1 in cell 0."],
              doubles=ratios, texts={i: ratio_text(r) for i, r in enumerate(ratios)},
              images=spread(len(ratios), RATIO_CELLS)),
        Table("GUIWidthControl", [f"Stereo width in per cent (0 mono, {WIDTH_RANGE} full width) as the width field's text "
                                  f"and the cell of its picture, {WIDTH_STEP} %",
                                  "a cell."],
              longs=widths, texts={i: f"{w}%" for i, w in enumerate(widths)}, images={i: i for i in range(len(widths))}),
        Table("TactronixEmulationButton", ["An emulated Tactronix key's or rotary touch's value as the cell of its "
                                           "picture: 0 released or untouched,",
                                           "1 pressed or touched."],
              longs=[0, 1], images={0: 0, 1: 1}),
    ]


# The dynamic equaliser's band fields (plugins/guicontrols/config/deq_controls.py): the threshold's scale picture
# (DEQ Threshold), the Q's knob (EQ Q) and the comp/exp amount's centre-zero bar (DEQ COMP/EXP, the centre cell
# no change), with as many cells as controls/library/config/deq_lists.py gives them.
DEQ_THRESHOLD_CELLS = 25
DEQ_Q_CELLS = 31
DEQ_COMP_EXP_CELLS = 21


def octaves_of_q(q):
    """A band's width in octaves between its -3 dB points for its Q."""
    return 2 / math.log(2) * math.asinh(1 / (2 * q))


def deq_field_tables():
    """The tables the dynamic-EQ band fields convert their threshold, Q and comp/exp amount with (their
    frequency takes "GUIFrequency")."""
    thresholds = grid(0, 96, 1.0, 117)
    qs = [float(number(2 ** ((i - 8) / 5), 3)) for i in range(27)]
    ratios = ratio_steps(59)
    centre = DEQ_COMP_EXP_CELLS // 2
    return [
        Table("GUIThreshold", ["Dynamic equaliser band threshold in dBFS (the core's 1 dB steps from -96 to +20 dB) as "
                               f"the cell of the threshold field's picture: {DEQ_THRESHOLD_CELLS} cells,",
                               f"-96 dB in cell 0, +20 dB in cell {DEQ_THRESHOLD_CELLS - 1}; the image index of each "
                               "entry."],
              doubles=thresholds, images=spread(len(thresholds), DEQ_THRESHOLD_CELLS)),
        Table("GUIDEQ Q", [f"Dynamic equaliser band Q (the core's {len(qs)} steps, 0.33 to 12.1) as the cell of the Q "
                           f"field's knob: {DEQ_Q_CELLS} cells, the widest",
                           "band (the smallest Q) in cell 0; the image index of each entry."],
              doubles=qs, images=spread(len(qs), DEQ_Q_CELLS)),
        Table("DEQ Q as BwOct", ["Dynamic equaliser band Q as the width in octaves the bandwidth field shows (between "
                                 "the band's -3 dB points:",
                                 "2 / ln 2 x asinh(1 / 2Q); Q 1.41 is one octave) and the cell of its knob, as "
                                 "\"GUIDEQ Q\"."],
              doubles=qs, mapped={i: round(octaves_of_q(q), 2) for i, q in enumerate(qs)},
              images=spread(len(qs), DEQ_Q_CELLS)),
        Table("DynamicEQ CompExp", ["Dynamic equaliser band comp/exp amount (the core's ratio, \"DEQ Ratio\") as the "
                                    "field's text (\"2.0:1\", \"INF:1\") and the cell",
                                    f"of its bar: 1:1 (no change) in the centre cell {centre}, the most in cell "
                                    f"{DEQ_COMP_EXP_CELLS - 1}."],
              doubles=ratios, texts={i: ratio_text(r) for i, r in enumerate(ratios)},
              images={i: centre + cell for i, cell in spread(len(ratios), DEQ_COMP_EXP_CELLS - centre).items()}),
    ]


# The effects unit's algorithm pages (plugins/guicontrols/config/fx_controls.py): each picture of a parameter has
# FX_PICTURE_CELLS cells (controls/library/config/image_lists.py), cell 0 the least, the last the most.
FX_PICTURE_CELLS = 25


def fx_field_tables():
    """The tables the algorithm pages' fields take their picture cells, room sizes and texts from."""
    fx = descriptions.table_module("guicontrols", "fx_controls")
    cells = FX_PICTURE_CELLS
    last = cells - 1

    def linear(name, low, high, what):
        values = sorted({round(low + i * (high - low) / last) for i in range(cells)})
        return Table(name, [f"{what} as the cell of its picture: {cells} cells from {low} (cell 0) to {high} (cell "
                            f"{last}), the nearest entry's image index."],
                     longs=values, images=spread(len(values), cells))

    def logarithmic_cells(name, low, high, what):
        values = logarithmic(low, high, cells)
        return Table(name, [f"{what} as the cell of its picture: {cells} cells on a logarithmic scale from {low} "
                            f"(cell 0) to {high} (cell {last}), the nearest entry's image index."],
                     doubles=values, images={i: i for i in range(cells)})

    boosts = [round(0.5 + i / 10, 1) for i in range(16)]
    stages = list(range(2, 13, 2))
    t = [linear(fx.PERCENT, 0, 100, "An effect's amount in percent (size, shape, spread, diffusion, depth, feedback, "
                                    "levels, the mix)"),
         linear(fx.TIME_200, 0, 200, "A pre-delay, early-reflection or modulation delay time in ms"),
         *(linear(fx.DELAY_TABLES[longest], 0, longest, f"A delay time or tempo in ms of an algorithm holding up to "
                                                       f"{longest} ms") for longest in sorted(set(TEMPO.values()))),
         logarithmic_cells(fx.FREQUENCY, 20, 20000, "An effect's filter or bass frequency in Hz"),
         logarithmic_cells(fx.RATE, 0.05, 10, "A modulation rate in Hz"),
         logarithmic_cells(fx.REVERB_TIME, 20, 1000, "A reverb time per metre of room size in ms/m"),
         linear(fx.PITCH, -12, 12, "A pitch shift in semitones"),
         linear(fx.FINE, -50, 50, "A fine pitch in cents"),
         Table(fx.STAGES, [f"The phaser's stages (2 to 12) as the cell of its picture, the ends on cells 0 and {last}."],
               longs=stages, images=spread(len(stages), cells)),
         Table(fx.SPEED, [f"The rotary speaker's speed (0 slow, 1 fast) as the cell of its picture: 0 and {last}."],
               longs=[0, 1], images={0: 0, 1: last}),
         Table(fx.BASS_BOOST, ["The bass reverb time as a multiple of the mid reverb time (the mixer's steps of 0.1 "
                               "from 0.5 to 2.0) as the ratio",
                               f"field's text (\"1.5x\") and the cell of its picture, the ends on cells 0 and {last}."],
               doubles=[float(b) for b in boosts], texts={i: f"{b:.1f}x" for i, b in enumerate(boosts)},
               images=spread(len(boosts), cells))]
    for name, low, high in sorted(set(fx.ROOM_SIZES.values())):
        t.append(Table(name, [f"A room size in percent (0 to 100) as the size field shows it, in metres from {low} to "
                              f"{high} (the mapped value), and the cell",
                              f"of its picture, 0 % in cell 0, 100 % in cell {last}."],
                       longs=list(range(101)), mapped={p: round(low + (high - low) * p / 100, 1) for p in range(101)},
                       images=spread(101, cells)))
    return t


# The graphic equaliser's band gain as the boost value shows it: +-12 dB in 0.5 dB steps.
GEQ_BOOST_RANGE_DB = 12
GEQ_BOOST_STEP_DB = 0.5


def setting_field_tables():
    """The tables the boost value converts a band's gain with, and the selector pictures of the gate/de-esser,
    input-select and delay-unit fields take their cell from."""
    steps = round(2 * GEQ_BOOST_RANGE_DB / GEQ_BOOST_STEP_DB)
    gains = [-GEQ_BOOST_RANGE_DB + GEQ_BOOST_STEP_DB * step for step in range(steps + 1)]
    return [
        Table("GEQGain12", [f"Graphic equaliser band gain in dB as the boost value's text, {number(GEQ_BOOST_STEP_DB)} "
                            f"dB steps from -{GEQ_BOOST_RANGE_DB} to +{GEQ_BOOST_RANGE_DB} dB",
                            "(\"3\", \"-12.5\": the field adds the decimal and the padding)."],
              doubles=gains, texts={i: number(gain) for i, gain in enumerate(gains)}),
        Table("GUIGateDeesser", ["The dynamics' gate/de-esser choice as the cell of the \"MODE\" field's picture: "
                                 "0 gate, 1 de-esser."],
              longs=[0, 1], images={0: 0, 1: 1}),
        Table("GUIInputSelect", ["The channel's input choice as the cell of the \"INPUT\" field's picture: 0 input 1, "
                                 "1 input 2."],
              longs=[0, 1], images={0: 0, 1: 1}),
        Table("GUIDelayUnit", ["The console's delay unit as the cell of its selection field's picture: 0 time, 1 metres, "
                               "2 feet."],
              longs=[0, 1, 2], images={0: 0, 1: 1, 2: 2}),
    ]


# The algorithms' abbreviations the effect-unit fields show in their box: (algorithm, small field's, large
# field's). The small box is about 30 pixels wide and breaks at words, the large one takes the name.
EFFECT_ABBREVIATIONS = (
    ("Small Hall", "S Hall", "Small Hall"), ("Large Hall", "L Hall", "Large Hall"),
    ("Drum Hall", "D Hall", "Drum Hall"), ("Vocal Hall", "V Hall", "Vocal Hall"),
    ("Small Plate", "S Plt", "Small Plate"), ("Large Plate", "L Plt", "Large Plate"),
    ("Drum Plate", "D Plt", "Drum Plate"), ("Vocal Plate", "V Plt", "Vocal Plate"),
    ("Chamber", "Chmb", "Chamber"), ("Room", "Room", "Room"), ("Ambience", "Amb", "Ambience"),
    ("Gated", "Gate", "Gated"), ("Reverse", "Rev", "Reverse"), ("Spring", "Spr", "Spring"),
    ("Studio Delay", "St Dly", "Studio Delay"), ("Mono Delay", "M Dly", "Mono Delay"),
    ("Pong Delay", "P Dly", "Pong Delay"), ("2-Tap Delay", "2T Dly", "2-Tap Delay"),
    ("Modulated Delay", "Mod Dly", "Mod Delay"), ("Tape Delay", "T Dly", "Tape Delay"),
    ("Reverse Delay", "R Dly", "Rev Delay"), ("Chorus", "Chor", "Chorus"), ("Flanger", "Flng", "Flanger"),
    ("Phaser", "Phsr", "Phaser"), ("Tremolo / Pan", "Trem", "Tremolo / Pan"), ("Rotary", "Rot", "Rotary"),
    ("Vibrato", "Vib", "Vibrato"), ("Pitch Shift", "Pitch", "Pitch Shift"), ("Detune", "Dtn", "Detune"),
)


# The rack page's abbreviations, shown in capitals in a box of 81 pixels: the large field's, but where that is
# too wide in capitals.
EFFECT_OVERVIEW_ABBREVIATIONS = {"Tremolo / Pan": "Trem / Pan", "Pitch Shift": "Pitch"}


def effect_abbreviation_tables(found):
    """The effect-unit fields' abbreviations of every algorithm of the effects unit (found: algorithms()), keyed by
    the algorithm's name as the effect's "Algorithm" holds it; an empty name (no algorithm yet) shows nothing."""
    given = {name: (small, large) for name, small, large in EFFECT_ABBREVIATIONS}
    missing = [name for name, _, _ in found if name not in given]
    if missing:
        raise SystemExit(f"algorithms without an abbreviation: {missing}")
    return [StringTable(f"Effects Abbreviation {size}",
                        [f"The algorithm of an effects unit as the {size.lower()} effect-unit field shows it, by its",
                         "name; the empty name of a unit without algorithm shows nothing."],
                        {"": "", **{name: given[name][column] for name, _, _ in found}})
            for column, size in enumerate(("Small", "Large"))] + [
        StringTable("Effects Abbreviation Overview",
                    ["The algorithm of an effects unit as the rack page shows it (in capitals), by its name; the",
                     "empty name of a unit without algorithm shows nothing."],
                    {"": "", **{name: EFFECT_OVERVIEW_ABBREVIATIONS.get(name, given[name][1]) for name, _, _ in found}})]


# The desk emulation's monitoring rotaries: a physical LED ring's value is the pattern of its 21 LEDs, bit i
# lighting LED i counted clockwise from the bottom left; its picture has a cell per lit state.
RING_LEDS = 21
RING_CENTRE = RING_LEDS // 2


def ring_tables():
    """The tables the master section's emulation turns its rings' LED patterns into picture cells with."""
    filled = [(1 << lit) - 1 for lit in range(RING_LEDS + 1)]
    # The trim ring lights from its centre LED to the left or the right: cell 0 dark, then from the whole left
    # half over the centre LED alone (cell RING_CENTRE + 1) to the whole right half. Entries ascend by pattern,
    # each naming its cell.
    spread = [0] + [sum(1 << led for led in range(min(end, RING_CENTRE), max(end, RING_CENTRE) + 1))
                    for end in range(RING_LEDS)]
    ordered = sorted(range(len(spread)), key=lambda cell: spread[cell])
    return [
        Table("Solo Blend Ledring", ["LED pattern of a ring that fills from its first LED (solo blend, phones) as the",
                                     f"cell of the ring's picture (index = cell): 0 dark, k the first k of the "
                                     f"{RING_LEDS} LEDs lit."],
              longs=filled),
        Table("Solo Trim Ledring", ["LED pattern of a ring lit from its centre LED (solo trim) as the cell of the",
                                    f"ring's picture: 0 dark, 1 the whole left half, {RING_CENTRE + 1} the centre LED "
                                    f"alone, {RING_LEDS} the whole right",
                                    "half; entries ascend by pattern, the image index of each is its cell."],
              longs=[spread[cell] for cell in ordered], images={i: cell for i, cell in enumerate(ordered)}),
    ]


def gui_tables(found=None):
    """The tables the bus overview converts its send levels and pans with, then those of the overview column's
    other fields, of the encoder rows' bus sends and the effect-unit fields' abbreviations of the algorithms
    (found: algorithms(), read from the mixer's tables when not given)."""
    if found is None:
        found = algorithms(descriptions.config("mixer", "functions.txt"), descriptions.config("mixer", "effects.txt"))
    top = BUS_LEVEL_CELLS
    levels = [BUS_SEND_MUTE_DB] + [BUS_LEVEL_TOP_DB - BUS_LEVEL_STEP_DB * (top - cell) for cell in range(1, top + 1)]
    pans = list(range(-BUS_PAN_RANGE, BUS_PAN_RANGE + 1, 2))
    return [
        Table("LevelBusses", [f"Bus send level in dB as the cell of the bus overview's bar (index = cell): 0 the",
                              f"empty bar at the mute position ({number(BUS_SEND_MUTE_DB)} dB), then "
                              f"{number(BUS_LEVEL_STEP_DB)} dB a cell up to the full",
                              f"bar at {number(BUS_LEVEL_TOP_DB)} dB in cell {top}; 0 dB in cell "
                              f"{top - round(BUS_LEVEL_TOP_DB / BUS_LEVEL_STEP_DB)}."],
              doubles=levels),
        Table("PanBusses", ["Send pan (-50 hard left to +50 hard right) as the cells the bar of a stereo pair's left",
                            f"(odd) bus loses: none from hard left to the centre, then linearly up to {top} (the",
                            "whole bar) at hard right; the image index of each entry."],
              longs=pans, images={i: bus_pan_cells(pan) for i, pan in enumerate(pans)}),
        Table("InvPanBusses", ["Send pan as the cells the bar of a stereo pair's right (even) bus loses: \"PanBusses\"",
                               "mirrored, none from the centre to hard right, the whole bar at hard left."],
              longs=pans, images={i: bus_pan_cells(-pan) for i, pan in enumerate(pans)}),
    ] + overview_tables() + bus_send_tables() + parameter_field_tables() + deq_field_tables() + fx_field_tables() + setting_field_tables() + ring_tables() + effect_abbreviation_tables(
        found)


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    folder = arguments[0]
    tables_path = descriptions.config("tables", "tables.xml")
    functions_path = descriptions.config("mixer", "functions.txt")
    effects_path = descriptions.config("mixer", "effects.txt")
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(tables_path, os.path.join(folder, "tables.xml"))
    write(folder, "CoreTables.xml", "Conversion tables of the core parameter types.", core_tables())
    write(folder, "MeterTables.xml", "Scales of the meters and their peak hold times.", meter_tables())
    write(folder, "FunctionKeyTables.xml", "The functions of the function keys.", function_key_tables())
    write(folder, "SignalingTables.xml", "Tables of the GPIO ports and their functions.", signaling_tables())
    found = algorithms(functions_path, effects_path)
    write(folder, "GuiTables.xml", "Conversion tables of the touch screens' controls.", gui_tables(found))
    write(folder, "FxTables.xml", "Tables of the effect engines.", fx_tables(found))
