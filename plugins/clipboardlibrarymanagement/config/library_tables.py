"""The clipboard libraries' configuration as data: content/clipboardlibrarymanagement.py
writes system/clipboardlibrarymanagement from it, content/test/check_clipboardlibrarymanagement.py
checks the written files against every model's mixer.

COLLECTIONS: where libraries are kept ("Local" in the data folder, the sticks'
"Libraries" folder for "USB"). DEFAULT_LIBRARIES: the libraries listed whether
or not their folder exists. TYPES: the library types in display order, each
with how its flat default entry "_FLAT <type>" is made; PRESETS: the default
entries of some types for instruments and voices, each the type's flat entry
with the values named here set instead.

A flat entry holds what a copy of a fresh channel or effect gives of it:
- ChannelDefaults: every copyable value of a channel of the type ("Type" of a
  mixer channel), as the clipboard's "InputChannelDefaultValues" is made;
- ChannelFunctions: the copyable parameters of the functions named whose
  names match the pattern (a regular expression, matched whole);
- EffectFunction: the function the effect's "Algorithm" names (or, without
  one, the function named), and the "Algorithm" itself.
"""

from collections import namedtuple

Collection = namedtuple("Collection", "name directory is_removable create_default_library")

COLLECTIONS = (
    Collection("Local", "Libraries", "false", "true"),
    Collection("USB", "Libraries", "true", "false"),
)

DefaultLibrary = namedtuple("DefaultLibrary", "name is_default")

DEFAULT_LIBRARIES = (DefaultLibrary("DEFAULT LIBRARY", "true"),)

ChannelDefaults = namedtuple("ChannelDefaults", "channel_type")
ChannelFunctions = namedtuple("ChannelFunctions", "channel_type functions parameter_pattern")
EffectFunction = namedtuple("EffectFunction", "effect_template function")

LibraryType = namedtuple("LibraryType", "name flat")

TYPES = (
    LibraryType("InputChannel", ChannelDefaults("Input")),
    LibraryType("EQ", ChannelFunctions("Input", ("Equalizer",), r".*")),
    LibraryType("Dynamics", ChannelFunctions("Input", ("Dynamics",), r".*")),
    LibraryType("Gate", ChannelFunctions("Input", ("Dynamics",), r"Gate .*")),
    LibraryType("Deesser", ChannelFunctions("Input", ("Dynamics",), r"Deesser .*")),
    LibraryType("Compressor", ChannelFunctions("Input", ("Compressor/Limiter",),
                                               r"Compressor .*|Makeup Gain|Auto Makeup On/Off")),
    LibraryType("Limiter", ChannelFunctions("Input", ("Compressor/Limiter",), r"Limiter .*")),
    LibraryType("GEQ", EffectFunction("GraphicEQ", None)),
    LibraryType("FX", EffectFunction("Quorvane", None)),
    LibraryType("DEQ", EffectFunction("DynamicEQ", "DynamicEQ")),
    LibraryType("Misc", ChannelFunctions("Input", ("Filters", "Delay", "Pan"), r".*")),
    LibraryType("OutputChannel", ChannelDefaults("Bus")),
    LibraryType("LRC Master", ChannelDefaults("Master")),
)

# The flat entry's name: "_FLAT " and the type.
FLAT_PREFIX = "_FLAT "

# (parameter, attribute, text): a value the preset sets in the type's flat entry.
Preset = namedtuple("Preset", "type name values")

PRESETS = (
    Preset("EQ", "_Kick", (("On/Off", "AudioValue", "1"), ("LF On/Off", "AudioValue", "1"),
                           ("LF Gain", "AudioValue", "4"), ("LF Frequency", "AudioValue", "60"),
                           ("LMF On/Off", "AudioValue", "1"), ("LMF Gain", "AudioValue", "-6"),
                           ("LMF Frequency", "AudioValue", "350"), ("LMF Q", "AudioValue", "2"),
                           ("HMF On/Off", "AudioValue", "1"), ("HMF Gain", "AudioValue", "3"),
                           ("HMF Frequency", "AudioValue", "4000"))),
    Preset("EQ", "_Snare", (("On/Off", "AudioValue", "1"), ("LF On/Off", "AudioValue", "1"),
                            ("LF Gain", "AudioValue", "2"), ("LF Frequency", "AudioValue", "200"),
                            ("LMF On/Off", "AudioValue", "1"), ("LMF Gain", "AudioValue", "-3"),
                            ("LMF Frequency", "AudioValue", "500"), ("HMF On/Off", "AudioValue", "1"),
                            ("HMF Gain", "AudioValue", "4"), ("HMF Frequency", "AudioValue", "5000"))),
    Preset("EQ", "_Vocal", (("On/Off", "AudioValue", "1"), ("LMF On/Off", "AudioValue", "1"),
                            ("LMF Gain", "AudioValue", "-3"), ("LMF Frequency", "AudioValue", "300"),
                            ("HMF On/Off", "AudioValue", "1"), ("HMF Gain", "AudioValue", "3"),
                            ("HMF Frequency", "AudioValue", "3000"), ("HF On/Off", "AudioValue", "1"),
                            ("HF Gain", "AudioValue", "2"), ("HF Frequency", "AudioValue", "10000"))),
    Preset("EQ", "_Acoustic Guitar", (("On/Off", "AudioValue", "1"), ("LF On/Off", "AudioValue", "1"),
                                      ("LF Gain", "AudioValue", "-4"), ("LF Frequency", "AudioValue", "100"),
                                      ("LMF On/Off", "AudioValue", "1"), ("LMF Gain", "AudioValue", "-2"),
                                      ("LMF Frequency", "AudioValue", "250"), ("HF On/Off", "AudioValue", "1"),
                                      ("HF Gain", "AudioValue", "3"), ("HF Frequency", "AudioValue", "12000"))),
    Preset("Compressor", "_Kick", (("Compressor On/Off", "AudioValue", "1"), ("Compressor Ratio", "AudioValue", "4"),
                                   ("Compressor Threshold", "AudioValue", "-18"),
                                   ("Compressor Attack", "AudioValue", "10"),
                                   ("Compressor Release", "AudioValue", "100"), ("Makeup Gain", "AudioValue", "3"))),
    Preset("Compressor", "_Snare", (("Compressor On/Off", "AudioValue", "1"), ("Compressor Ratio", "AudioValue", "3"),
                                    ("Compressor Threshold", "AudioValue", "-15"),
                                    ("Compressor Attack", "AudioValue", "5"),
                                    ("Compressor Release", "AudioValue", "80"), ("Makeup Gain", "AudioValue", "2"))),
    Preset("Compressor", "_Vocal", (("Compressor On/Off", "AudioValue", "1"), ("Compressor Ratio", "AudioValue", "3"),
                                    ("Compressor Threshold", "AudioValue", "-20"),
                                    ("Compressor Attack", "AudioValue", "8"),
                                    ("Compressor Release", "AudioValue", "150"), ("Makeup Gain", "AudioValue", "4"))),
    Preset("Compressor", "_Acoustic Guitar", (("Compressor On/Off", "AudioValue", "1"),
                                              ("Compressor Ratio", "AudioValue", "2.5"),
                                              ("Compressor Threshold", "AudioValue", "-16"),
                                              ("Compressor Attack", "AudioValue", "15"),
                                              ("Compressor Release", "AudioValue", "120"),
                                              ("Makeup Gain", "AudioValue", "2"))),
    Preset("Gate", "_Kick", (("Gate On/Off", "AudioValue", "1"), ("Gate Threshold", "AudioValue", "-30"),
                             ("Gate Range", "AudioValue", "-40"), ("Gate Attack", "AudioValue", "0.5"),
                             ("Gate Hold", "AudioValue", "50"), ("Gate Release", "AudioValue", "150"))),
    Preset("Gate", "_Snare", (("Gate On/Off", "AudioValue", "1"), ("Gate Threshold", "AudioValue", "-25"),
                              ("Gate Range", "AudioValue", "-30"), ("Gate Attack", "AudioValue", "0.5"),
                              ("Gate Hold", "AudioValue", "30"), ("Gate Release", "AudioValue", "120"))),
    Preset("Gate", "_Vocal", (("Gate On/Off", "AudioValue", "1"), ("Gate Threshold", "AudioValue", "-45"),
                              ("Gate Range", "AudioValue", "-15"), ("Gate Attack", "AudioValue", "2"),
                              ("Gate Hold", "AudioValue", "100"), ("Gate Release", "AudioValue", "300"))),
    Preset("Gate", "_Acoustic Guitar", (("Gate On/Off", "AudioValue", "1"), ("Gate Threshold", "AudioValue", "-50"),
                                        ("Gate Range", "AudioValue", "-12"), ("Gate Attack", "AudioValue", "2"),
                                        ("Gate Hold", "AudioValue", "120"), ("Gate Release", "AudioValue", "400"))),
)
