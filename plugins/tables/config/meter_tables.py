"""The value tables of the meters: the scales the meter links turn a reading
in dB into a number of LEDs or a position with, and the peak hold times the
console offers. content/tables.py writes them into MeterTables.xml.

Each scale is a list of entries in dB, index 0 first; a meter shows the index
of the last entry not above the reading (the dynamic-EQ scales read the
negated value, see the meter link kinds). A scale's entries are numbers and
runs Steps(first, last, step): first, first + step, ... up to last.
"""

from collections import namedtuple

Steps = namedtuple("Steps", "first last step")

FLOOR = -130.0  # below every reading: an unlit meter

# name -> (rule, entries)
SCALES = {
    "Meter19Elements6HeadRoom": ("Channel and desk meters: the floor, then -54 dB to 0 dB in steps of 3 dB.",
                                 [FLOOR, Steps(-54, 0, 3)]),
    "Meter10Elements3HeadRoom": ("Small desk meters: the floor, then -57 dB to -3 dB in steps of 6 dB.",
                                 [FLOOR, Steps(-57, -3, 6)]),
    "Meter256Elements": ("Meter bridge: -63.5 dB to 0 dB in steps of 0.5 dB.", [Steps(-63.5, 0, 0.5)]),
    "MeterGrm9Elems": ("Gain reduction in dB, nine LEDs.", [FLOOR, 1, 2, 3, 4.5, 6, 8, 10, 15, 20]),
    "MeterGrm4Elems": ("Gain reduction in dB, four LEDs.", [FLOOR, 0.1, 2.1, 5.1, 10.1]),
    "MeterGrm5Elems": ("De-esser gain reduction in dB, five LEDs.", [FLOOR, 0.001, 4, 8, 12, 16]),
    "MeterOvl1Elem": ("Overload lamp: lit from 0 dB.", [FLOOR, 0]),
    "MeterDynamicEQOverview13Elems": ("Dynamic-EQ overview in dB: -16, -12.5, then 2.5 dB steps to 12.5, then 16.",
                                      [-16, Steps(-12.5, 12.5, 2.5), 16]),
    "MeterDynamicEQCompExp17Elems": ("Dynamic-EQ compression and expansion: -16 dB to 16 dB in steps of 2 dB.",
                                     [Steps(-16, 16, 2)]),
    "MeterDynamicEQRelMeter6Elems": ("Dynamic-EQ relative level in dB.", [-12, -6, -3, 0, 3, 6, 12, 18]),
    # The metering self-test's reference scales: its expected indices rest on them.
    "SelfTestMeter20Elements": ("Metering self-test: the floor, then -36 dB to 18 dB in steps of 3 dB.",
                                [FLOOR, Steps(-36, 18, 3)]),
    "SelfTestMeterOvl6dB": ("Metering self-test: an overload lamp lit from 6 dB.", [FLOOR, 6]),
}

# "Meter Peak Hold Time" counts in units of 96 ms: the choices 0 to 5 s in
# half seconds, each the nearest unit count at or below a fifth of a unit
# above the time (0, 5, 10, 15, 21, 26, 31 ... for 0, 0.5, 1.0 ... 3.0 s).
PEAK_HOLD_SECONDS = [i / 2 for i in range(11)]
PEAK_HOLD_UNIT_MS = 96
